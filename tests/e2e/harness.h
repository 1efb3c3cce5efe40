// Runs the real kepstamp binary in a fresh temporary directory, with the
// clock set through libfaketime, and reads back what it left there.
#ifndef KEPSTAMP_TESTS_E2E_HARNESS_H_
#define KEPSTAMP_TESTS_E2E_HARNESS_H_

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kepstamp::e2e {

inline constexpr uid_t kNobody = 65534;

// A directory under /tmp, removed with everything in it at the end. Its name
// carries this build's tag, so that a check after the suite can tell what
// this suite left from what other programs keep there.
class TempDir {
 public:
  TempDir();
  // With a size: a tmpfs of that many bytes is mounted on the directory, so
  // that a test can fill it. mounted() says whether that was allowed.
  explicit TempDir(std::size_t tmpfs_bytes);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  bool mounted() const { return mounted_; }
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
  bool mounted_ = false;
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
// The same in the order the directory lists them: the order of a run's
// members.
std::vector<std::string> NamesInListingOrder(const TempDir& dir);

// Which of its standard descriptors a run is started without, as a
// careless scheduler or a daemon's child may start it.
enum class StartClosed { kNothing, kOutput, kInputOutputAndError };

// Where a run's standard output goes.
enum class OutputTo {
  kCapture,     // a pipe that the harness reads (RunResult::out)
  kClosedPipe,  // a pipe that nobody will ever read: its reader is gone
  kFullDevice,  // /dev/full, where every write fails for want of space
  kTerminal,    // the run's terminal (RunOptions::terminal)
};

// A pseudo-terminal that a run can have as its controlling terminal, its
// standard input and, if asked, its standard output: what a user at the
// keyboard would see and type. A terminal that cannot be made throws.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& name() const { return name_; }
  // The keys, as if typed at the keyboard.
  void Type(const std::string& keys);
  // Reads what the terminal shows until it holds the text or the time is
  // up (a hang guard, see HangGuard); false when it is up.
  bool ReadUntil(const std::string& text, int milliseconds);
  // All that the terminal has shown, as ReadUntil read it.
  const std::string& screen() const { return screen_; }
  // The terminal's mode as it is now.
  termios Mode() const;

 private:
  int master_ = -1;
  // Held open so that the terminal keeps its mode, and its screen stays
  // readable, when no run has it.
  int slave_ = -1;
  std::string name_;
  std::string screen_;
};

struct RunOptions {
  // libfaketime's absolute form; empty for the real clock.
  std::string fake_time = "1995-01-31 23:58:00";
  // Run as an unprivileged user (only possible as root; otherwise the
  // program already runs unprivileged), from copies of the program and its
  // preloaded libraries that this user can reach.
  bool unprivileged = false;
  // The unprivileged user's supplementary groups (none unless given).
  std::vector<gid_t> groups;
  std::vector<std::string> extra_environment;
  // Libraries preloaded before libfaketime, for fault injection.
  std::vector<std::string> preload;
  // A hang guard (see HangGuard): the run is killed after this long.
  int timeout_seconds = 60;
  StartClosed closed = StartClosed::kNothing;
  // The stack size limit the program starts with, in bytes; 0 for the
  // test's own.
  std::size_t stack_limit_bytes = 0;
  // The file size limit the program starts with, in bytes (it may not
  // raise it); 0 for none.
  std::size_t file_size_limit_bytes = 0;
  // The limit of its address space, in bytes (it may not raise it); 0 for
  // none. A sanitizer's or a wrapper's own reservations do not fit one.
  std::size_t address_space_limit_bytes = 0;
  // The number of files the program may have open at once (it may raise
  // it); 0 for the test's own.
  std::size_t open_files_limit = 0;
  OutputTo output = OutputTo::kCapture;
  // Standard error on /dev/full, where every line is lost; else captured
  // (RunResult::err).
  bool error_to_full_device = false;
  // The controlling terminal and standard input; none when null (standard
  // input is then /dev/null). The run starts a session of its own.
  const PseudoTerminal* terminal = nullptr;
};

struct RunResult {
  int exit_code = -1;  // -1 when killed or timed out
  int signal = 0;      // the signal that ended the run, if one did
  std::string out;
  std::string err;
  bool timed_out = false;
  // The most memory the process started held at once, in KiB: the
  // program's own, or its wrapper's.
  long peak_memory_kib = 0;
};

class SharedClock;

// Runs a tool of this machine (a shell, getfacl, chattr) from /, to set a
// scene or look at one: never under the wrapper, with the real clock, its
// output captured; as the unprivileged user when asked and the suite runs
// as root.
RunResult RunTool(const std::vector<std::string>& command,
                  bool unprivileged = false);

// A run that has been started and not yet waited for. Every run of the
// program, and of a tool, is started here as a shell would start it: the
// signals of a closed output and of a file-size limit at their defaults
// and none blocked, whatever this process has set, and no descriptor open
// but the standard ones. A run that cannot be started (the program not
// reachable as the user it is to run as, say) throws, naming what could
// not be done and why.
class StartedRun {
 public:
  // The program, under the wrapper when there is one.
  StartedRun(const TempDir& dir, const std::vector<std::string>& args,
             const RunOptions& options);
  ~StartedRun();
  StartedRun(const StartedRun&) = delete;
  StartedRun& operator=(const StartedRun&) = delete;

  pid_t pid() const { return pid_; }
  // True once the program has set the interrupt and quit keys to be
  // ignored, as the kernel shows it.
  bool IgnoresInterrupts() const;
  // True once the program has ended; Finish still reaps it.
  bool HasEnded() const;
  // Reads the output until the program ends, then reaps it; a run that
  // outlives its time is killed.
  RunResult Finish();

 private:
  friend RunResult RunTool(const std::vector<std::string>& command,
                           bool unprivileged);
  explicit StartedRun(int timeout_seconds);
  void Start(const std::string& directory, std::vector<std::string> command,
             std::vector<std::string> environment, const RunOptions& options,
             bool change_user);
  // Waits for the program to end, killing it at the deadline, and checks,
  // while its process id is still its own, that libfaketime left nothing
  // of this run in shared memory.
  void AwaitExitAndCheckSharedMemory(
      std::chrono::steady_clock::time_point deadline, RunResult* result);

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  int timeout_seconds_;
  bool finished_ = false;
  std::unique_ptr<SharedClock> clock_;
  timespec started_at_{};
};

RunResult RunKepstamp(const TempDir& dir, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// The options of a run with the clock at a time in libfaketime's form.
RunOptions At(const std::string& when);

// Seconds since the epoch of a UTC time (the tests run with TZ=UTC).
std::time_t Utc(int year, int month, int day, int hour = 0, int minute = 0,
                int second = 0);

// A line of the log, "NAME was Copied to BASE on WHEN" and its CR LF.
std::string LogLine(const std::string& name, const std::string& base,
                    const std::string& when);

// The text with the directory's path, as the program names it on either
// system (/tmp/x on POSIX, Z:\tmp\x under wine), written as DIR, so that
// one expectation serves both.
std::string WithDirectoryAsDir(std::string text, const TempDir& dir);

// Hands the directory and all in it to the unprivileged user, and answers
// the options that run the program as that user.
RunOptions AsNobody(const TempDir& dir, RunOptions options = {});

bool HaveFakeTime();
// True when the program runs under a wrapper such as valgrind
// (KEPSTAMP_TEST_WRAPPER); tests that signal it, time it, limit its stack
// or replace its allocator then skip.
bool UnderWrapper();
// The time a hang guard (a run's timeout, a wait for what a terminal shows)
// allows: counted on the monotonic clock, and ten times as long under a
// wrapper, which runs the program some twenty times slower. A guard only
// ends a run that hangs; no load on the machine comes near it.
std::chrono::milliseconds HangGuard(std::chrono::milliseconds time);
bool RunningAsRoot();

// The fixture of most tests: a fresh directory to run in, and a skip where
// the clock cannot be moved.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFakeTime()) GTEST_SKIP() << "libfaketime is not installed";
  }
  TempDir dir_;
};

// The same for a table of cases run one by one.
template <typename Case>
class RunTestWithParam : public RunTest,
                         public ::testing::WithParamInterface<Case> {};

}  // namespace kepstamp::e2e

#endif  // KEPSTAMP_TESTS_E2E_HARNESS_H_
