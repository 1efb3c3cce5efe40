// A library preloaded into kepstamp by tests: before the program starts,
// its current directory (which must be empty) is removed, as if another
// process had deleted it under a running job. A wrapper such as valgrind
// loads it first and removes the directory; the program then finds it gone.
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

__attribute__((constructor)) void RemoveCurrentDirectory() {
  char path[PATH_MAX];
  if (::getcwd(path, sizeof path) == nullptr) return;  // removed already
  if (::rmdir(path) != 0) std::abort();
}

}  // namespace
