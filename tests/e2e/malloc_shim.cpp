// A library preloaded into kepstamp by tests to inject a fault a real
// machine has: memory runs out. KEPSTAMP_TEST_MALLOC_LIMIT makes every
// allocation of more than that many bytes fail; KEPSTAMP_TEST_MALLOC_AFTER
// names a file, and once the program has begun to open a file of that name
// every allocation fails, so that memory runs out while that file is open.
// It replaces malloc, so it is not for builds whose allocator is replaced
// already.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "tests/e2e/open_hook.h"

extern "C" void* __libc_malloc(std::size_t size);

namespace {

bool memory_gone = false;

}  // namespace

void kepstamp_shim::BeforeOpen(const char* path) {
  const char* name = std::getenv("KEPSTAMP_TEST_MALLOC_AFTER");
  if (name != nullptr && std::strcmp(path, name) == 0) memory_gone = true;
}

extern "C" void* malloc(std::size_t size) {
  static const char* limit = std::getenv("KEPSTAMP_TEST_MALLOC_LIMIT");
  if (memory_gone ||
      (limit != nullptr && size > std::strtoul(limit, nullptr, 10)))
    return nullptr;
  return __libc_malloc(size);
}
