// Handles that are closed on every path out of the scope that opened them.
#ifndef KEPSTAMP_PLATFORM_WIN32_HANDLE_H_
#define KEPSTAMP_PLATFORM_WIN32_HANDLE_H_

#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// Owns a handle of a kind that CloseHandle or FindClose ends.
template <BOOL(WINAPI* CloseFunction)(HANDLE)>
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE)
      : handle_(handle) {}
  // A handle its owner did not close itself was only read from or is given
  // up: its close has nothing to lose. One that matters is closed with
  // Close(), which answers.
  ~OwnedHandle() { (void)Close(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.handle_) {
    other.handle_ = INVALID_HANDLE_VALUE;
  }
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      (void)Close();  // given up, as in the destructor
      handle_ = other.handle_;
      other.handle_ = INVALID_HANDLE_VALUE;
    }
    return *this;
  }

  HANDLE get() const { return handle_; }
  bool valid() const {
    return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr;
  }

  // Answers whether the close itself succeeded.
  bool Close() {
    if (!valid()) return true;
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseFunction(handle) != 0;
  }

 private:
  HANDLE handle_;
};

using UniqueHandle = OwnedHandle<&::CloseHandle>;
using UniqueFindHandle = OwnedHandle<&::FindClose>;

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_HANDLE_H_
