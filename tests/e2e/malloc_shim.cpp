// A library preloaded into kepstamp by tests to inject a fault a real
// machine has: KEPSTAMP_TEST_MALLOC_LIMIT makes every allocation of more
// than that many bytes fail, as when memory runs out. It replaces malloc,
// so it is not for builds whose allocator is replaced already.
#include <cstddef>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

extern "C" void* malloc(std::size_t size) {
  static const char* limit = std::getenv("KEPSTAMP_TEST_MALLOC_LIMIT");
  if (limit != nullptr && size > std::strtoul(limit, nullptr, 10))
    return nullptr;
  return __libc_malloc(size);
}
