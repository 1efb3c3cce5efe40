// A library preloaded into kepstamp by tests to play the hostile user who
// swaps a member for something else after the directory was listed:
// just before the program opens KEPSTAMP_TEST_SWAP_NAME, that file is
// replaced by a symbolic link to KEPSTAMP_TEST_SWAP_LINK or, when that is
// not set, by a FIFO.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tests/e2e/open_hook.h"

void kepstamp_shim::BeforeOpen(const char* path) {
  static bool swapped = false;
  const char* name = std::getenv("KEPSTAMP_TEST_SWAP_NAME");
  if (swapped || name == nullptr || std::strcmp(path, name) != 0) return;
  swapped = true;
  ::unlink(path);
  const char* link = std::getenv("KEPSTAMP_TEST_SWAP_LINK");
  if (link != nullptr) {
    if (::symlink(link, path) != 0) std::abort();
  } else if (::mkfifo(path, 0644) != 0) {
    std::abort();
  }
}
