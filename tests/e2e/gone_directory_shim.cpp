// A library preloaded into kepstamp by tests: before the program starts,
// its current directory (which must be empty) is removed, as if another
// process had deleted it under a running job.
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

__attribute__((constructor)) void RemoveCurrentDirectory() {
  char path[PATH_MAX];
  if (::getcwd(path, sizeof path) == nullptr || ::rmdir(path) != 0)
    std::abort();
}

}  // namespace
