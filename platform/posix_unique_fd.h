// A file descriptor that is closed when it goes out of scope.
#ifndef KEPSTAMP_PLATFORM_POSIX_UNIQUE_FD_H_
#define KEPSTAMP_PLATFORM_POSIX_UNIQUE_FD_H_

#include <unistd.h>

namespace kepstamp {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  // Takes another descriptor, closing the one held.
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  bool valid() const { return fd_ >= 0; }

  // Closes the descriptor and answers close's own result, which for a file
  // just written can carry a late write error.
  int Close() {
    int fd = fd_;
    fd_ = -1;
    return fd >= 0 ? ::close(fd) : 0;
  }

 private:
  int fd_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_UNIQUE_FD_H_
