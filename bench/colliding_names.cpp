// Makes, in the current directory, empty files of the names given by the
// first argument: "colliding" (built to collide in the standard library's
// string hash) or "random" (as many ordinary names of the same form).
//   colliding_names colliding|random COUNT
#include "tests/support/colliding_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: colliding_names colliding|random COUNT\n");
    return 2;
  }
  const int count = std::atoi(argv[2]);
  std::vector<std::string> names;
  if (std::strcmp(argv[1], "colliding") == 0) {
    names = kepstamp::testing::CollidingNames(count);
  } else {
    names = kepstamp::testing::OrdinaryNames(count);
  }
  for (const std::string& name : names) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || ::close(fd) != 0) {
      std::perror(name.c_str());
      return 1;
    }
  }
  return 0;
}
