// A library preloaded into kepstamp by tests to inject a fault a real
// machine has: KEPSTAMP_TEST_VANISH names a file that is removed just before
// the program opens it, as if another process had deleted it after the
// directory was listed.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tests/e2e/open_hook.h"

void kepstamp_shim::BeforeOpen(const char* path) {
  const char* vanish = std::getenv("KEPSTAMP_TEST_VANISH");
  if (vanish != nullptr && std::strcmp(path, vanish) == 0) ::unlink(path);
}
