// Runs the real kepstamp binary in a fresh temporary directory, with the
// clock set through libfaketime, and reads back what it left there.
#ifndef KEPSTAMP_TESTS_E2E_HARNESS_H_
#define KEPSTAMP_TESTS_E2E_HARNESS_H_

#include <sys/types.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace kepstamp::e2e {

inline constexpr uid_t kNobody = 65534;

// A directory under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const;

  void Write(const std::string& name, const std::string& content,
             mode_t mode = 0644) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Sets a file's modification time (and access time) to the given second.
  void SetModified(const std::string& name, std::time_t when) const;
  // Hands the directory and everything in it to the unprivileged user the
  // program is run as, so that only the modes decide what it may do.
  void GiveToNobody() const;

 private:
  std::string path_;
};

struct FileState {
  char kind = '?';  // 'f' file, 'd' directory, 'l' link, 'p' FIFO, 's' other
  std::string content;  // file content, or a link's target
  mode_t mode = 0;
  std::time_t mtime_seconds = 0;
  long mtime_nanoseconds = 0;
  bool operator==(const FileState& other) const;
};

using Snapshot = std::map<std::string, FileState>;

// Every entry of the directory, with its content, mode and times.
Snapshot TakeSnapshot(const TempDir& dir);

// The names of the directory's entries, sorted.
std::vector<std::string> Names(const TempDir& dir);

struct RunOptions {
  // libfaketime's absolute form; empty for the real clock.
  std::string fake_time = "1995-01-31 23:58:00";
  // Run as an unprivileged user (only possible as root; otherwise the
  // program already runs unprivileged).
  bool unprivileged = false;
  std::vector<std::string> extra_environment;
  int timeout_seconds = 30;
};

struct RunResult {
  int exit_code = -1;  // -1 when killed or timed out
  std::string out;
  std::string err;
  bool timed_out = false;
};

RunResult RunKepstamp(const TempDir& dir, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// The environment the binary gets: a fixed TZ, and libfaketime preloaded
// into the program itself when a fake time is asked for.
std::vector<std::string> ProgramEnvironment(const RunOptions& options);

bool HaveFakeTime();
bool RunningAsRoot();

}  // namespace kepstamp::e2e

#endif  // KEPSTAMP_TESTS_E2E_HARNESS_H_
