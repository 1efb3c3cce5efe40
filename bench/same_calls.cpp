// The least a day that copies nothing can do, as a plain program: read the
// clock in local time (which reads the time zone), then read the current
// directory once to its end, in one large buffer. The peer of kepstamp's
// no-op day: what is left between the two is kepstamp's own start and its
// checks.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

int main() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 1;
  const int directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return 1;
  constexpr std::size_t kBufferSize = 32 * 1024;
  char* buffer = static_cast<char*>(std::malloc(kBufferSize));
  if (buffer == nullptr) return 1;
  for (;;) {
    const ssize_t got = getdents64(directory, buffer, kBufferSize);
    if (got < 0) return 1;
    if (got == 0) break;
  }
  std::free(buffer);
  return close(directory) == 0 ? 0 : 1;
}
