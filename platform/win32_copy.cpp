// The copy of one member to its target on Windows: whole under the
// target's name or not there at all, only as the member was at one moment,
// and never any harm to the source.
//
// The data and the named streams go to a temporary file beside the
// target (win32_temporary_files.h), which gets the member's time, read-only
// attribute and access rules, is flushed to disk, and then takes the
// target's name (win32_rename.h).
#include <string>

#include "core/dos_name.h"
#include "core/failure_numbers.h"
#include "platform/win32_copy_data.h"
#include "platform/win32_errors.h"
#include "platform/win32_file_open.h"
#include "platform/win32_handle.h"
#include "platform/win32_paths.h"
#include "platform/win32_rename.h"
#include "platform/win32_security.h"
#include "platform/win32_services.h"
#include "platform/win32_temporary_files.h"
#include "platform/win32_text.h"
#include "platform/win32_windows.h"

namespace kepstamp::win32 {
namespace {

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

SystemResult Refused(int failure_number, std::string reason) {
  return FailedWith(failure_number, std::move(reason));
}

SystemResult Failed(int failure_number, DWORD error) {
  return Refused(failure_number, ErrorText(error));
}

// The member's last-write time and read-only attribute, as the DOS copy
// keeps the file's date. Answers 0 or the error.
DWORD CarryTimeAndAttributes(HANDLE out,
                             const BY_HANDLE_FILE_INFORMATION& source) {
  FILE_BASIC_INFO basic{};
  basic.LastWriteTime.LowPart = source.ftLastWriteTime.dwLowDateTime;
  basic.LastWriteTime.HighPart =
      static_cast<LONG>(source.ftLastWriteTime.dwHighDateTime);
  basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE |
                         (source.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
  if (::SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic) ==
      0)
    return ::GetLastError();
  return 0;
}

// Whether the target is the member itself, under its own name.
bool TargetIsTheMember(const std::wstring& target_path,
                       const BY_HANDLE_FILE_INFORMATION& source) {
  UniqueHandle target(::CreateFileW(
      target_path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
      nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  // One that cannot be looked at is left to the rename to meet.
  return target.valid() &&
         ::GetFileInformationByHandle(target.get(), &info) != 0 &&
         SameFile(info, source);
}

// The data of the member and its named streams into the temporary file,
// then the member's time, attributes and access rules. *changed is set
// when the member changed meanwhile. Answers 0 or the error.
DWORD FillCopy(const FileOpen& in, const std::wstring& source_path,
               const FileState& at_open, const TemporaryFile& out,
               bool* changed) {
  if (DWORD error = CopyData(in.file.get(), out.file.get(),
                             static_cast<std::uint64_t>(at_open.size), changed))
    return error;
  if (*changed) return 0;
  if (DWORD error = CopyNamedStreams(source_path, in.info, out.path, changed))
    return error;
  if (*changed) return 0;
  FileState now;
  if (DWORD error = ReadFileState(in.file.get(), &now)) return error;
  if (now != at_open) {
    *changed = true;
    return 0;
  }
  // The attribute first: where a file system keeps the read-only attribute
  // in the access rules themselves (wine), the copy then already has the
  // member's rules.
  if (DWORD error = CarryTimeAndAttributes(out.file.get(), in.info))
    return error;
  return CarryAccessRules(in.file.get(), out.file.get());
}

}  // namespace

SystemResult CopyMember(const std::string& source, const std::string& target,
                        const CopyConditions& conditions, CopyStatus* status) {
  const std::wstring directory = CurrentDirectoryPrefix();
  const std::wstring source_path = directory + Utf8ToUtf16<wchar_t>(source);
  const std::wstring target_path = directory + Utf8ToUtf16<wchar_t>(target);

  // Shared for reading, writing and deletion: an accounting program may
  // have the member open. A link is never followed.
  FileOpen in =
      OpenFileWithData(source_path, GENERIC_READ, kShareAll, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, DataUse::kReadOrWrite);
  if (in.not_a_file) return Refused(kPathFileAccessError, "not a regular file");
  if (!in.file.valid()) return Failed(FailureForOpen(in.error), in.error);
  FileState at_open;
  if (DWORD error = ReadFileState(in.file.get(), &at_open))
    return Failed(FailureForWrite(error), error);
  if (conditions.modified_before &&
      !(UnixSeconds(in.info.ftLastWriteTime) < *conditions.modified_before)) {
    *status = CopyStatus::kSourceChanged;
    return Refused(kPathFileAccessError, "changed after the period end");
  }
  // The member itself under its own name. Another name for the same file
  // (a hard link) is replaced by a real copy like any other target.
  if (SameDosName(source, target) && TargetIsTheMember(target_path, in.info)) {
    *status = CopyStatus::kSameFile;
    return Succeeded();
  }

  // Never a plain-text copy of an encrypted member.
  const bool encrypted = in.info.dwFileAttributes & FILE_ATTRIBUTE_ENCRYPTED;
  TemporaryFile out;
  if (DWORD error = CreateTemporaryFile(directory, encrypted, &out)) {
    if (error == kNotEncrypted)
      return Refused(kPathFileAccessError,
                     "the copy cannot be encrypted like its member");
    return Failed(FailureForOpen(error), error);
  }

  bool changed = false;
  DWORD error = FillCopy(in, source_path, at_open, out, &changed);
  if (error == 0 && changed) {
    *status = CopyStatus::kChangedWhileCopied;
    return RemoveTemporary(
        &out, Refused(kPathFileAccessError, "changed while it was copied"));
  }
  if (error == kRulesNotKept)
    return RemoveTemporary(
        &out, Refused(kPathFileAccessError,
                      "its access rules cannot be given to the copy"));
  // Done with the member: a target that is another name of the same file
  // (a hard link) cannot be replaced while the file is open.
  (void)in.file.Close();  // read only: nothing of it can be lost
  if (error == 0 && ::FlushFileBuffers(out.file.get()) == 0)
    error = ::GetLastError();
  if (error == 0) {
    error = GiveTargetName(out.file.get(), out.path, target_path,
                           conditions.replace_target);
    if (!conditions.replace_target &&
        (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
      *status = CopyStatus::kTargetExists;
      return RemoveTemporary(
          &out, Refused(kPathFileAccessError, "a file of that name exists"));
    }
  }
  if (error != 0)
    return RemoveTemporary(&out, Failed(FailureForWrite(error), error));
  // Under its final name now: the flush makes the new name durable with
  // the data, as the directory's flush does on POSIX.
  if (::FlushFileBuffers(out.file.get()) == 0 || !out.file.Close()) {
    error = ::GetLastError();
    return Failed(FailureForWrite(error), error);
  }
  *status = CopyStatus::kCopied;
  return Succeeded();
}

SystemResult LastWriteSeconds(const std::string& name, std::int64_t* seconds) {
  FileOpen file =
      OpenFileWithData(InCurrentDirectory(name), FILE_READ_ATTRIBUTES,
                       kShareAll, OPEN_EXISTING, 0, DataUse::kAttributesOnly);
  if (file.not_a_file)
    return Refused(kPathFileAccessError, "not a regular file");
  if (!file.file.valid()) return Failed(FailureForOpen(file.error), file.error);
  *seconds = UnixSeconds(file.info.ftLastWriteTime);
  return Succeeded();
}

}  // namespace kepstamp::win32
