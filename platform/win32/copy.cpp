// The copy of one member to its target on Windows: whole under the
// target's name or not there at all, only as the member was at one moment,
// and never any harm to the source.
//
// The data and the named streams go to a temporary file beside the
// target (win32/temporary_files.h), which gets the member's time, read-only
// attribute and access rules, is flushed to disk, and then takes the
// target's name (win32/rename.h), all in one step: no copy waits to be
// finished.
#include <string>

#include "core/dos_name.h"
#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/copy_data.h"
#include "platform/win32/directory_reader.h"
#include "platform/win32/errors.h"
#include "platform/win32/file_open.h"
#include "platform/win32/file_time.h"
#include "platform/win32/handle.h"
#include "platform/win32/paths.h"
#include "platform/win32/rename.h"
#include "platform/win32/security.h"
#include "platform/win32/temporary_files.h"
#include "platform/win32/text.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {
namespace {

// A copy not made for a reason of the program's own, not the system's.
CopyAnswer NotMade(const char* reason) {
  return CopyFailed(FailedWith(kPathFileAccessError, reason), CopyStep::kWhole);
}

CopyAnswer FailedWithCode(int failure_number, DWORD error, CopyStep step) {
  return CopyFailed(FailedWithError(failure_number, error), step);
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
// when the member changed meanwhile. Answers 0 or the error, and then in
// *failed the part that failed, where it can be told.
DWORD FillCopy(const FileOpen& in, const std::wstring& source_path,
               const FileState& at_open, const TemporaryFile& out,
               bool* changed, CopyStep* failed) {
  if (DWORD error =
          CopyData(in.file.get(), out.file.get(),
                   static_cast<std::uint64_t>(at_open.size), changed, failed))
    return error;
  if (*changed) return 0;
  // A stream opens and copies both files, as the access rules read one and
  // set the other.
  *failed = CopyStep::kWhole;
  if (DWORD error = CopyNamedStreams(source_path, in.info, out.path, changed))
    return error;
  if (*changed) return 0;
  FileState now;
  *failed = CopyStep::kReadMember;
  if (DWORD error = ReadFileState(in.file.get(), &now)) return error;
  if (now != at_open) {
    *changed = true;
    return 0;
  }
  // The attribute first: where a file system keeps the read-only attribute
  // in the access rules themselves (wine), the copy then already has the
  // member's rules.
  *failed = CopyStep::kMakeCopy;
  if (DWORD error = CarryTimeAndAttributes(out.file.get(), in.info))
    return error;
  *failed = CopyStep::kWhole;
  return CarryAccessRules(in.file.get(), out.file.get());
}

}  // namespace
}  // namespace kepstamp::win32

namespace kepstamp {

SystemResult HostCopier::TidyAbandonedCopies() {
  win32::DirectorySearch search;
  if (DWORD error = win32::StartDirectorySearch(&search))
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  if (DWORD error = win32::RemoveAbandonedTemporaryFiles(search))
    return win32::FailedWithError(win32::FailureForWrite(error), error);
  return Succeeded();
}

// Each copy is made whole at once: the copy of one member holds the
// member, the temporary file and the target's handle, and Windows gains
// nothing from flushing a batch of new files together.
std::size_t HostCopier::PendingCopiesAtOnce() { return 1; }

CopyAnswer HostCopier::PrepareCopy(const std::string& source,
                                   const std::string& target,
                                   const CopyConditions& conditions,
                                   std::unique_ptr<PendingCopy>* pending) {
  pending->reset();  // made whole here: nothing waits
  const std::wstring directory = win32::CurrentDirectoryPrefix();
  const std::wstring source_path =
      directory + win32::Utf8ToUtf16<wchar_t>(source);
  const std::wstring target_path =
      directory + win32::Utf8ToUtf16<wchar_t>(target);

  // Shared for reading, writing and deletion: an accounting program may
  // have the member open. A link is never followed.
  win32::FileOpen in = win32::OpenFileWithData(
      source_path, GENERIC_READ, win32::kShareAll, OPEN_EXISTING,
      FILE_FLAG_SEQUENTIAL_SCAN, win32::DataUse::kReadOrWrite);
  if (in.not_a_file) return CopyCameTo(CopyOutcome::kNotRegularFile);
  if (!in.file.valid())
    return win32::FailedWithCode(win32::FailureForOpen(in.error), in.error,
                                 CopyStep::kReadMember);
  win32::FileState at_open;
  if (DWORD error = win32::ReadFileState(in.file.get(), &at_open))
    return win32::FailedWithCode(win32::FailureForWrite(error), error,
                                 CopyStep::kReadMember);
  if (!conditions.AllowModified(win32::UnixSeconds(in.info.ftLastWriteTime)))
    return CopyCameTo(CopyOutcome::kModifiedAfter);
  // The member itself under its own name. Another name for the same file
  // (a hard link) is replaced by a real copy like any other target.
  if (SameDosName(source, target) &&
      win32::TargetIsTheMember(target_path, in.info))
    return CopyCameTo(CopyOutcome::kSameFile);

  // Never a plain-text copy of an encrypted member.
  const bool encrypted = in.info.dwFileAttributes & FILE_ATTRIBUTE_ENCRYPTED;
  win32::TemporaryFile out;
  if (DWORD error = win32::CreateTemporaryFile(directory, encrypted, &out)) {
    if (error == win32::kNotEncrypted)
      return win32::NotMade("the copy cannot be encrypted like its member");
    return win32::FailedWithCode(win32::FailureForOpen(error), error,
                                 CopyStep::kMakeCopy);
  }
  // The failure of a copy not made: its temporary file goes, and when it
  // cannot, the reason says so.
  auto discard = [&out](CopyAnswer answer) {
    answer.failure = win32::RemoveTemporary(&out, std::move(answer.failure));
    return answer;
  };
  // An outcome of a copy not made: a temporary file that will not go
  // changes nothing of it, and a later run tidies it.
  auto discard_for = [&out](CopyOutcome outcome) {
    (void)win32::RemoveTemporary(&out, Succeeded());
    return CopyCameTo(outcome);
  };

  bool changed = false;
  CopyStep failed = CopyStep::kWhole;
  DWORD error =
      win32::FillCopy(in, source_path, at_open, out, &changed, &failed);
  if (error == 0 && changed)
    return discard_for(CopyOutcome::kChangedWhileCopied);
  if (error == win32::kRulesNotKept)
    return discard(
        win32::NotMade("its access rules cannot be given to the copy"));
  // Done with the member: a target that is another name of the same file
  // (a hard link) cannot be replaced while the file is open.
  (void)in.file.Close();  // read only: nothing of it can be lost
  if (error == 0) failed = CopyStep::kMakeCopy;
  if (error == 0 && ::FlushFileBuffers(out.file.get()) == 0)
    error = ::GetLastError();
  if (error == 0) {
    error = win32::GiveTargetName(out.file.get(), out.path, target_path,
                                  conditions.replace_target);
    if (!conditions.replace_target &&
        (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
      return discard_for(CopyOutcome::kTargetExists);
  }
  if (error != 0)
    return discard(
        win32::FailedWithCode(win32::FailureForWrite(error), error, failed));
  // Under its final name now: the flush makes the new name durable with
  // the data, as the directory's flush does on POSIX.
  if (::FlushFileBuffers(out.file.get()) == 0 || !out.file.Close()) {
    error = ::GetLastError();
    return win32::FailedWithCode(win32::FailureForWrite(error), error,
                                 CopyStep::kMakeCopy);
  }
  return CopyCameTo(CopyOutcome::kCopied);
}

}  // namespace kepstamp
