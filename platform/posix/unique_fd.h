// A file descriptor that is closed when it goes out of scope.
#ifndef KEPSTAMP_PLATFORM_POSIX_UNIQUE_FD_H_
#define KEPSTAMP_PLATFORM_POSIX_UNIQUE_FD_H_

#include <unistd.h>

namespace kepstamp {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  // A descriptor still held here is one given up on a path that has already
  // answered; every file the run writes is closed by Close first, which
  // reports a late write error.
  ~UniqueFd() { Reset(-1); }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Takes another descriptor, giving up the one held (see the destructor).
  void Reset(int fd) {
    if (fd_ >= 0) (void)::close(fd_);
    fd_ = fd;
  }
  // Hands the descriptor over to the caller, who closes it.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

  // Closes the descriptor and answers close's own result, which for a file
  // just written can carry a late write error.
  int Close() {
    int fd = Release();
    return fd >= 0 ? ::close(fd) : 0;
  }

 private:
  int fd_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_UNIQUE_FD_H_
