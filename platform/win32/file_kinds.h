// What a directory entry or an open file is, on Windows, told from its
// attributes and reparse tag alone: pure rules, tested on their own since
// wine cannot make the files they are about.
#ifndef KEPSTAMP_PLATFORM_WIN32_FILE_KINDS_H_
#define KEPSTAMP_PLATFORM_WIN32_FILE_KINDS_H_

#include <string_view>

#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// The special files of the Windows Subsystem for Linux: a socket, a FIFO,
// a character and a block device. They hold no data, as on POSIX.
inline constexpr DWORD kWslSpecialFileTags[] = {
    0x80000023,  // IO_REPARSE_TAG_AF_UNIX
    0x80000024,  // IO_REPARSE_TAG_LX_FIFO
    0x80000025,  // IO_REPARSE_TAG_LX_CHR
    0x80000026,  // IO_REPARSE_TAG_LX_BLK
};

// Whether a file with these attributes and reparse tag (the tag counts only
// when FILE_ATTRIBUTE_REPARSE_POINT is set) is a file with data of its own,
// which may be a member, a record file or a temporary file of the program.
// A reparse point whose tag is a name surrogate (a symbolic link, a
// junction, a mount point) stands for another name and is never followed;
// any other reparse point is an ordinary file that a filter serves: a
// OneDrive or other cloud file, a deduplicated file, a compressed system
// file.
constexpr bool HoldsFileData(DWORD attributes, DWORD reparse_tag) {
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
    return false;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  if (IsReparseTagNameSurrogate(reparse_tag)) return false;
  for (DWORD special : kWslSpecialFileTags) {
    if (reparse_tag == special) return false;
  }
  return true;
}

// Whether a stream that FindFirstStreamW or FindNextStreamW names
// (":NAME:$DATA") is a named data stream, to be copied with the member;
// "::$DATA" is the file's own data.
constexpr bool IsNamedDataStream(std::wstring_view stream) {
  constexpr std::wstring_view kDataType = L":$DATA";
  return stream.size() > kDataType.size() + 1 && stream[0] == L':' &&
         stream.substr(stream.size() - kDataType.size()) == kDataType &&
         stream.find(L':', 1) == stream.size() - kDataType.size();
}

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_FILE_KINDS_H_
