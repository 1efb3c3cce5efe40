// The temporary files that copies are made in.
#include "platform/posix/temporary_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/posix/directory_reader.h"
#include "platform/posix/file_io.h"
#include "platform/posix/retry.h"
#include "platform/posix/unique_fd.h"

namespace kepstamp {
namespace {

// A file lost to a tidy-up is rare; losing this many in a row means
// something else is at work.
constexpr int kCreateTries = 100;
// On a file system without locks (NFS without lockd, some FUSE mounts) no
// run can show that it holds its temporary file; one this old is
// certainly abandoned, as no copy takes a day.
constexpr std::time_t kUnlockedFileAge = 24 * 60 * 60;

// The lock call failed because the file system has no locks at all.
bool NoLocksHere(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

// Whether the name in the directory still names the open file. Answers 0
// with *named set, or an errno.
int StillNamed(int dir, const char* name, int fd, bool* named) {
  struct stat opened {
  }, current{};
  if (::fstat(fd, &opened) != 0) return errno;
  if (::fstatat(dir, name, &current, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return errno;
    *named = false;
    return 0;
  }
  *named = SameFile(opened, current);
  return 0;
}

// Closes and removes a new, empty file that is given up, so that a failed
// creation leaves nothing behind, and answers the reason.
int GiveUp(UniqueFd& file, const std::string& name, int error) {
  (void)file.Close();  // empty: nothing written can be lost
  // Not removable now: a later run's tidy-up finds it.
  (void)::unlink(name.c_str());
  return error;
}

void RemoveIfAbandoned(int dir, const char* name, uid_t user) {
  // Judged on the entry itself first, so that nothing that is not a plain
  // file of the running user is ever opened.
  struct stat named {};
  if (::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(named.st_mode) || named.st_uid != user)
    return;
  UniqueFd file(::openat(
      dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) return;
  struct stat opened {};
  if (::fstat(file.get(), &opened) != 0 || !SameFile(opened, named)) return;
  // Held by a living run, or a lock that cannot be taken here: not ours to
  // judge. Without locks at all, only age tells.
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 &&
      !(NoLocksHere(errno) &&
        std::time(nullptr) - opened.st_mtim.tv_sec > kUnlockedFileAge))
    return;
  // The lock may have come free because its run renamed the file into
  // place; only the same file still under that name is removed.
  bool still_named = false;
  if (StillNamed(dir, name, file.get(), &still_named) != 0 || !still_named)
    return;
  if (::unlinkat(dir, name, 0) == 0 || errno != EBUSY) return;
  // A file server that refuses to remove an open file (SMB): closed first,
  // and removed only if the name still is that file. Opened to read
  // nothing: its close has nothing to lose.
  (void)file.Close();
  struct stat again {};
  if (::fstatat(dir, name, &again, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(again, opened))
    return;
  // A file that cannot be removed now is left for a later run.
  (void)::unlinkat(dir, name, 0);
}

}  // namespace

int CreateTemporaryFile(UniqueFd* file, std::string* name) {
  for (int tries = 0; tries < kCreateTries; ++tries) {
    std::string candidate = std::string(kTemporaryPrefix) +
                            std::string(kTemporaryRandomPart, 'X') +
                            std::string(kTemporarySuffix);
    UniqueFd made(::mkostemps(candidate.data(),
                              static_cast<int>(kTemporarySuffix.size()),
                              O_CLOEXEC));
    if (!made.valid()) return errno;
    const int fd = made.get();
    if (RetryOnInterrupt([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }) !=
        0) {
      // Without locks the file is used unlocked: the tidy-up then judges
      // such files by their age alone.
      if (NoLocksHere(errno)) {
        *name = std::move(candidate);
        file->Reset(made.Release());
        return 0;
      }
      if (errno != EWOULDBLOCK) return GiveUp(made, candidate, errno);
      // A tidy-up of another run holds it, and removes it; empty, its
      // close has nothing to lose.
      (void)made.Close();
      continue;
    }
    bool still_named = false;
    if (int error = StillNamed(AT_FDCWD, candidate.c_str(), fd, &still_named))
      return GiveUp(made, candidate, error);
    if (still_named) {
      *name = std::move(candidate);
      file->Reset(made.Release());
      return 0;
    }
    // Removed by a tidy-up before it was locked; empty, its close has
    // nothing to lose.
    (void)made.Close();
  }
  return EAGAIN;
}

int RemoveAbandonedTemporaryFiles() {
  UniqueFd directory;
  if (int error = OpenCurrentDirectory(&directory)) return error;
  const int dir = directory.get();
  const uid_t user = ::geteuid();
  return ForEachDirectoryEntry(
      dir, [dir, user](const char* name, unsigned char type) {
        if (!IsTemporaryName(name)) return;
        if (type != DT_REG && type != DT_UNKNOWN) return;
        RemoveIfAbandoned(dir, name, user);
      });
}

}  // namespace kepstamp
