// Runs the real kepstamp binary and reads back what it left.
#include "tests/e2e/harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace kepstamp::e2e {
namespace {

[[noreturn]] void Die(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  return ::remove(path);
}

int ChownEntry(const char* path, const struct stat*, int, struct FTW*) {
  return ::lchown(path, kNobody, kNobody);
}

// Removes a directory and everything in it.
void RemoveTree(const std::string& path) {
  ::nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Makes a directory under /tmp that every user can enter, named for this
// build so that what the suite leaves can be told from anything else.
std::string MakeTempDirectory(const std::string& purpose) {
  std::string pattern =
      "/tmp/kepstamp-" + purpose + "-" KEPSTAMP_TEST_TAG "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Die("mkdtemp " + pattern);
  if (::chmod(pattern.c_str(), 0755) != 0) Die("chmod " + pattern);
  return pattern;
}

void CopyFileTo(const std::string& from, const std::string& to, mode_t mode) {
  std::ifstream in(from, std::ios::binary);
  if (!in) Die("open " + from);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  out.close();
  if (!out) Die("write " + to);
  if (::chmod(to.c_str(), mode) != 0) Die("chmod " + to);
}

// Copies of the program and the libraries preloaded into it, in a directory
// that every user can reach: a checkout may sit where the unprivileged user
// cannot go (a home directory of mode 0700). Made once per test process
// and removed when it ends.
class ReachableCopies {
 public:
  ~ReachableCopies() {
    if (!directory_.empty()) RemoveTree(directory_);
  }

  const std::string& Of(const std::string& path) {
    auto found = copies_.find(path);
    if (found != copies_.end()) return found->second;
    if (directory_.empty()) directory_ = MakeTempDirectory("program");
    std::string copy = directory_ + "/" + std::to_string(copies_.size()) + "-" +
                       path.substr(path.rfind('/') + 1);
    CopyFileTo(path, copy, 0755);
    return copies_[path] = copy;
  }

 private:
  std::string directory_;
  std::map<std::string, std::string> copies_;
};

ReachableCopies& Reachable() {
  static ReachableCopies copies;
  return copies;
}

std::string SharedMemoryPath(const std::string& name) {
  return "/dev/shm/" + name;
}

void ReadAvailable(int fd, std::string* into, bool* open) {
  char buffer[4096];
  ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0)
    into->append(buffer, static_cast<std::size_t>(got));
  else if (got == 0 || errno != EINTR)
    *open = false;
}

}  // namespace

TempDir::TempDir() : path_(MakeTempDirectory("test")) {}

TempDir::TempDir(std::size_t tmpfs_bytes) : TempDir() {
  std::string options = "size=" + std::to_string(tmpfs_bytes) + ",mode=0755";
  mounted_ =
      ::mount("kepstamp-test", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TempDir::~TempDir() {
  // A test may have taken away the write bit; give it back to clean up.
  ::chmod(path_.c_str(), 0755);
  if (mounted_) {
    ::umount2(path_.c_str(), MNT_DETACH);
    ::rmdir(path_.c_str());
    return;
  }
  RemoveTree(path_);
}

std::string TempDir::PathOf(const std::string& name) const {
  return path_ + "/" + name;
}

void TempDir::Write(const std::string& name, const std::string& content,
                    mode_t mode) const {
  std::string path = PathOf(name);
  ::unlink(path.c_str());
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (fd < 0) Die("create " + path);
  if (::write(fd, content.data(), content.size()) !=
      static_cast<ssize_t>(content.size()))
    Die("write " + path);
  ::fchmod(fd, mode);
  ::close(fd);
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::Exists(const std::string& name) const {
  struct stat status {};
  return ::lstat(PathOf(name).c_str(), &status) == 0;
}

void TempDir::SetModified(const std::string& name, std::time_t when) const {
  const timespec times[2] = {{when, 0}, {when, 0}};
  if (::utimensat(AT_FDCWD, PathOf(name).c_str(), times, AT_SYMLINK_NOFOLLOW) !=
      0)
    Die("utimensat " + name);
}

void TempDir::GiveToNobody() const {
  if (!RunningAsRoot()) return;
  ::nftw(path_.c_str(), ChownEntry, 16, FTW_PHYS);
}

bool FileState::operator==(const FileState& other) const {
  return kind == other.kind && content == other.content && mode == other.mode &&
         mtime_seconds == other.mtime_seconds &&
         mtime_nanoseconds == other.mtime_nanoseconds;
}

Snapshot TakeSnapshot(const TempDir& dir) {
  Snapshot snapshot;
  for (const std::string& name : Names(dir)) {
    std::string path = dir.PathOf(name);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) continue;
    FileState state;
    state.mode = status.st_mode;
    state.mtime_seconds = status.st_mtim.tv_sec;
    state.mtime_nanoseconds = status.st_mtim.tv_nsec;
    if (S_ISREG(status.st_mode)) {
      state.kind = 'f';
      state.content = dir.Read(name);
    } else if (S_ISDIR(status.st_mode)) {
      state.kind = 'd';
    } else if (S_ISLNK(status.st_mode)) {
      state.kind = 'l';
      char target[4096];
      ssize_t length = ::readlink(path.c_str(), target, sizeof target);
      if (length > 0) state.content.assign(target, static_cast<size_t>(length));
    } else if (S_ISFIFO(status.st_mode)) {
      state.kind = 'p';
    } else {
      state.kind = 's';
    }
    snapshot[name] = state;
  }
  return snapshot;
}

std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names = NamesInListingOrder(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> NamesInListingOrder(const TempDir& dir) {
  std::vector<std::string> names;
  DIR* directory = ::opendir(dir.path().c_str());
  if (directory == nullptr) Die("opendir " + dir.path());
  while (const dirent* entry = ::readdir(directory)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  return names;
}

bool HaveFakeTime() { return std::strlen(KEPSTAMP_LIBFAKETIME) > 0; }

bool RunningAsRoot() { return ::geteuid() == 0; }

bool UnderWrapper() {
  const char* wrapper = std::getenv("KEPSTAMP_TEST_WRAPPER");
  return wrapper != nullptr && *wrapper != '\0';
}

std::chrono::milliseconds HangGuard(std::chrono::milliseconds time) {
  return UnderWrapper() ? 10 * time : time;
}

// The semaphore and shared memory in which libfaketime keeps the state it
// shares with the program's children, made by the harness for one run and
// removed after it. Without them the library makes its own pair, named by
// the program's process id, and removes it only when the program exits
// normally: each killed run would leave two entries in /dev/shm, and a
// later program that happened to get the same process id would fail to
// start. The pair belongs to the user the run is, so that the library can
// open it in the sticky /dev/shm.
class SharedClock {
 public:
  explicit SharedClock(uid_t owner) {
    static std::atomic<unsigned> serial{0};
    const std::string stem = "kepstamp-" KEPSTAMP_TEST_TAG "-" +
                             std::to_string(::getpid()) + "-" +
                             std::to_string(serial++);
    semaphore_ = "/faketime_sem_" + stem;
    memory_ = "/faketime_shm_" + stem;
    // A pair of this name can only be left by an earlier test process of
    // this build that had the same process id and was killed.
    Remove();
    sem_t* semaphore =
        ::sem_open(semaphore_.c_str(), O_CREAT | O_EXCL, 0600, 1);
    if (semaphore == SEM_FAILED) Die("sem_open " + semaphore_);
    ::sem_close(semaphore);
    int memory = ::shm_open(memory_.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
    if (memory < 0) Fail("shm_open " + memory_);
    // Larger than the library's state, which it maps from the start.
    if (::ftruncate(memory, 4096) != 0) Fail("ftruncate " + memory_);
    const std::string semaphore_file =
        SharedMemoryPath("sem." + semaphore_.substr(1));
    if (owner != ::geteuid() &&
        (::fchown(memory, owner, owner) != 0 ||
         ::chown(semaphore_file.c_str(), owner, owner) != 0))
      Fail("chown " + memory_);
    ::close(memory);
  }
  ~SharedClock() { Remove(); }
  SharedClock(const SharedClock&) = delete;
  SharedClock& operator=(const SharedClock&) = delete;

  std::string EnvironmentEntry() const {
    return "FAKETIME_SHARED=" + semaphore_ + " " + memory_;
  }

 private:
  void Remove() const {
    ::sem_unlink(semaphore_.c_str());
    ::shm_unlink(memory_.c_str());
  }
  [[noreturn]] void Fail(const std::string& what) const {
    int error = errno;
    Remove();
    errno = error;
    Die(what);
  }

  std::string semaphore_;
  std::string memory_;
};

namespace {

// What a child reports back when it could not become the run.
struct StartFailure {
  int step = 0;  // one of the steps below
  int error = 0;
};
enum StartStep {
  kEnterDirectory = 1,
  kChangeUser,
  kLimitStack,
  kLimitAddressSpace,
  kExecute,
  kTakeTerminal,
  kOpenStandardDescriptors,
  kLimitFileSize,
  kLimitOpenFiles,
};

[[noreturn]] void FailStart(int report, StartStep step) {
  StartFailure failure{step, errno};
  ssize_t ignored = ::write(report, &failure, sizeof failure);
  (void)ignored;  // the child ends either way; the parent sees a short report
  ::_exit(127);
}

// What a child needs to become the run, all made before the fork: the
// child calls nothing but the system.
struct ChildSetup {
  const char* directory = nullptr;
  const char* terminal = nullptr;  // its name, or null for none
  OutputTo output = OutputTo::kCapture;
  int out = -1;  // the pipe's end for kCapture and kClosedPipe
  int err = -1;
  bool error_to_full_device = false;
  int report = -1;
  StartClosed closed = StartClosed::kNothing;
  bool change_user = false;
  const std::vector<gid_t>* groups = nullptr;
  std::size_t stack_limit_bytes = 0;
  std::size_t file_size_limit_bytes = 0;
  std::size_t address_space_limit_bytes = 0;
  std::size_t open_files_limit = 0;
  char* const* argv = nullptr;
  char* const* envp = nullptr;
};

// Lowers a limit of this process to a number (of bytes, of open files); the
// hard limit too when asked, so that the program cannot raise it again.
bool LowerLimit(int resource, std::size_t value, bool hard) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0) return false;
  limit.rlim_cur = value;
  if (hard) limit.rlim_max = value;
  return ::setrlimit(resource, &limit) == 0;
}

// Runs in the child: makes it the run the setup describes, as a shell
// would start it, and executes the command.
[[noreturn]] void BecomeTheRun(const ChildSetup& setup) {
  // Whatever the test process has set or blocked, the program starts with
  // these signals as a shell leaves them: a closed output and a file that
  // grows past the limit end a program that does not see to them itself.
  // (None of these can fail with the arguments given.)
  (void)::signal(SIGPIPE, SIG_DFL);
  (void)::signal(SIGXFSZ, SIG_DFL);
  sigset_t none;
  (void)sigemptyset(&none);
  (void)::sigprocmask(SIG_SETMASK, &none, nullptr);

  int in = -1;
  if (setup.terminal != nullptr) {
    // A new session takes the first terminal it opens as its own.
    if (::setsid() < 0) FailStart(setup.report, kTakeTerminal);
    in = ::open(setup.terminal, O_RDWR);
    if (in < 0) FailStart(setup.report, kTakeTerminal);
  } else {
    in = ::open("/dev/null", O_RDONLY);
  }
  int out = setup.out;
  if (setup.output == OutputTo::kFullDevice)
    out = ::open("/dev/full", O_WRONLY);
  if (setup.output == OutputTo::kTerminal) out = in;
  int err = setup.err;
  if (setup.error_to_full_device) err = ::open("/dev/full", O_WRONLY);
  if (in < 0 || out < 0 || err < 0 || ::dup2(in, STDIN_FILENO) < 0 ||
      ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0)
    FailStart(setup.report, kOpenStandardDescriptors);
  // Every other descriptor closes on the exec: the originals of these, and
  // whatever this process holds, such as one it was itself started with.
  if (::close_range(STDERR_FILENO + 1, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
    // A kernel before 5.11: one descriptor at a time.
    const long most = ::sysconf(_SC_OPEN_MAX);
    for (long fd = STDERR_FILENO + 1; fd < most; ++fd)
      (void)::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);  // most: EBADF
  }
  if (setup.closed != StartClosed::kNothing) ::close(STDOUT_FILENO);
  if (setup.closed == StartClosed::kInputOutputAndError) {
    ::close(STDIN_FILENO);
    ::close(STDERR_FILENO);
  }

  if (::chdir(setup.directory) != 0) FailStart(setup.report, kEnterDirectory);
  if (setup.change_user &&
      (::setgroups(setup.groups->size(), setup.groups->data()) != 0 ||
       ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
    FailStart(setup.report, kChangeUser);
  if (setup.file_size_limit_bytes != 0 &&
      !LowerLimit(RLIMIT_FSIZE, setup.file_size_limit_bytes, true))
    FailStart(setup.report, kLimitFileSize);
  if (setup.address_space_limit_bytes != 0 &&
      !LowerLimit(RLIMIT_AS, setup.address_space_limit_bytes, true))
    FailStart(setup.report, kLimitAddressSpace);
  if (setup.open_files_limit != 0 &&
      !LowerLimit(RLIMIT_NOFILE, setup.open_files_limit, false))
    FailStart(setup.report, kLimitOpenFiles);
  // Set last: the stack this process has grown already stays its own.
  if (setup.stack_limit_bytes != 0 &&
      !LowerLimit(RLIMIT_STACK, setup.stack_limit_bytes, false))
    FailStart(setup.report, kLimitStack);
  // A wrapper or a tool is found on the test's own PATH.
  ::execvpe(setup.argv[0], setup.argv, setup.envp);
  FailStart(setup.report, kExecute);
}

std::vector<std::string> EnvironmentWith(const RunOptions& options,
                                         const std::string& libfaketime) {
  std::vector<std::string> environment = {
      "PATH=/usr/bin:/bin",
      "TZ=UTC",
      // The sanitizer build must accept libfaketime ahead of its runtime.
      "ASAN_OPTIONS=verify_asan_link_order=0",
  };
  std::string preload;
  for (const std::string& library : options.preload) preload += library + " ";
  if (!options.fake_time.empty()) preload += libfaketime;
  if (!preload.empty()) environment.push_back("LD_PRELOAD=" + preload);
  if (!options.fake_time.empty()) {
    environment.push_back("FAKETIME=" + options.fake_time);
    // File times are the files' own; only the clock is moved.
    environment.push_back("NO_FAKE_STAT=1");
    // The wait for a held file is measured on the monotonic clock, which
    // must go on running while the wall clock stands still
    // (FAKETIME_DONT_FAKE_MONOTONIC since libfaketime 0.9.8, the other name
    // before).
    environment.push_back("FAKETIME_DONT_FAKE_MONOTONIC=1");
    environment.push_back("DONT_FAKE_MONOTONIC=1");
  }
  // An extra entry replaces a default of the same name.
  for (const std::string& extra : options.extra_environment) {
    std::string key = extra.substr(0, extra.find('=') + 1);
    environment.erase(std::remove_if(environment.begin(), environment.end(),
                                     [&key](const std::string& entry) {
                                       return entry.compare(0, key.size(),
                                                            key) == 0;
                                     }),
                      environment.end());
    environment.push_back(extra);
  }
  return environment;
}

bool HasEndedWithoutReaping(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info,
                  WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) Die("posix_openpt");
  char name[256];
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
      ::ptsname_r(master_, name, sizeof name) != 0) {
    int error = errno;
    ::close(master_);
    errno = error;
    Die("open a pseudo-terminal");
  }
  name_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    int error = errno;
    ::close(master_);
    errno = error;
    Die("open " + name_);
  }
}

PseudoTerminal::~PseudoTerminal() {
  ::close(slave_);
  ::close(master_);
}

void PseudoTerminal::Type(const std::string& keys) {
  if (::write(master_, keys.data(), keys.size()) !=
      static_cast<ssize_t>(keys.size()))
    Die("type on " + name_);
}

bool PseudoTerminal::ReadUntil(const std::string& text, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        HangGuard(std::chrono::milliseconds(milliseconds));
  while (screen_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, 50) > 0) {
      char buffer[512];
      ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) return false;
      screen_.append(buffer, static_cast<std::size_t>(got));
    }
  }
  return true;
}

termios PseudoTerminal::Mode() const {
  termios mode{};
  if (::tcgetattr(slave_, &mode) != 0) Die("tcgetattr " + name_);
  return mode;
}

StartedRun::StartedRun(int timeout_seconds)
    : timeout_seconds_(timeout_seconds) {}

StartedRun::StartedRun(const TempDir& dir, const std::vector<std::string>& args,
                       const RunOptions& options)
    : StartedRun(options.timeout_seconds) {
  const bool change_user = options.unprivileged && RunningAsRoot();
  // The user a run changes to may not reach the build folder: it is
  // started from copies that it can reach.
  RunOptions reachable = options;
  std::string program = KEPSTAMP_BINARY;
  std::string libfaketime = KEPSTAMP_LIBFAKETIME;
  if (change_user) {
    program = Reachable().Of(program);
    for (std::string& library : reachable.preload)
      library = Reachable().Of(library);
    if (!options.fake_time.empty()) libfaketime = Reachable().Of(libfaketime);
  }
  std::vector<std::string> environment =
      EnvironmentWith(reachable, libfaketime);
  if (!options.fake_time.empty()) {
    clock_ = std::make_unique<SharedClock>(change_user ? kNobody : ::geteuid());
    environment.push_back(clock_->EnvironmentEntry());
  }
  std::vector<std::string> command;
  if (UnderWrapper()) {
    std::istringstream words(std::getenv("KEPSTAMP_TEST_WRAPPER"));
    for (std::string word; words >> word;) command.push_back(word);
  }
  command.push_back(program);
  command.insert(command.end(), args.begin(), args.end());
  Start(dir.path(), std::move(command), std::move(environment), options,
        change_user);
}

void StartedRun::Start(const std::string& directory,
                       std::vector<std::string> command,
                       std::vector<std::string> environment,
                       const RunOptions& options, bool change_user) {
  if (options.output == OutputTo::kTerminal && options.terminal == nullptr)
    throw std::logic_error("a run's output cannot go to a terminal it has not");
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // All close on the exec, but for the copies the child makes of them. The
  // report pipe so closes unread when the command starts.
  int out_pipe[2] = {-1, -1}, err_pipe[2], report_pipe[2];
  const bool output_to_pipe = options.output == OutputTo::kCapture ||
                              options.output == OutputTo::kClosedPipe;
  if ((output_to_pipe && ::pipe2(out_pipe, O_CLOEXEC) != 0) ||
      ::pipe2(err_pipe, O_CLOEXEC) != 0 || ::pipe2(report_pipe, O_CLOEXEC) != 0)
    Die("pipe");
  if (options.output == OutputTo::kClosedPipe) {
    ::close(out_pipe[0]);  // nobody will ever read
    out_pipe[0] = -1;
  }
  ChildSetup setup;
  setup.directory = directory.c_str();
  if (options.terminal != nullptr)
    setup.terminal = options.terminal->name().c_str();
  setup.output = options.output;
  setup.out = out_pipe[1];
  setup.err = err_pipe[1];
  setup.error_to_full_device = options.error_to_full_device;
  setup.report = report_pipe[1];
  setup.closed = options.closed;
  setup.change_user = change_user;
  setup.groups = &options.groups;
  setup.stack_limit_bytes = options.stack_limit_bytes;
  setup.file_size_limit_bytes = options.file_size_limit_bytes;
  setup.address_space_limit_bytes = options.address_space_limit_bytes;
  setup.open_files_limit = options.open_files_limit;
  setup.argv = argv.data();
  setup.envp = envp.data();

  ::clock_gettime(CLOCK_REALTIME, &started_at_);
  pid_ = ::fork();
  if (pid_ < 0) Die("fork");
  if (pid_ == 0) BecomeTheRun(setup);
  if (out_pipe[1] >= 0) ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  ::close(report_pipe[1]);
  out_ = out_pipe[0];
  err_ = err_pipe[0];
  StartFailure failure;
  ssize_t got;
  while ((got = ::read(report_pipe[0], &failure, sizeof failure)) < 0 &&
         errno == EINTR) {
  }
  ::close(report_pipe[0]);
  if (got <= 0) return;

  Finish();
  const std::string as_whom =
      change_user ? " as user " + std::to_string(kNobody) : "";
  std::string what = "start " + command.front() + as_whom;
  if (failure.step == kEnterDirectory) what = "enter " + directory + as_whom;
  if (failure.step == kChangeUser)
    what = "become user " + std::to_string(kNobody);
  if (failure.step == kLimitStack) what = "limit the stack";
  if (failure.step == kLimitAddressSpace) what = "limit the address space";
  if (failure.step == kLimitFileSize) what = "limit the file size";
  if (failure.step == kLimitOpenFiles) what = "limit the open files";
  if (failure.step == kTakeTerminal)
    what = "take " + options.terminal->name() + " as the controlling terminal";
  if (failure.step == kOpenStandardDescriptors)
    what = "give the run its standard input, output and error";
  throw std::runtime_error("the test could not " + what + ": " +
                           std::strerror(failure.error));
}

StartedRun::~StartedRun() {
  // A run that failed before its fork has no process: kill(-1) would reach
  // every process this user may signal.
  if (!finished_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Finish();
  }
}

bool StartedRun::IgnoresInterrupts() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigIgn:", 0) != 0) continue;
    unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    const unsigned long long wanted =
        (1ull << (SIGINT - 1)) | (1ull << (SIGQUIT - 1));
    return (mask & wanted) == wanted;
  }
  return false;
}

bool StartedRun::HasEnded() const { return HasEndedWithoutReaping(pid_); }

RunResult StartedRun::Finish() {
  RunResult result;
  bool out_open = out_ >= 0, err_open = err_ >= 0;
  const auto deadline = std::chrono::steady_clock::now() +
                        HangGuard(std::chrono::seconds(timeout_seconds_));
  while ((out_open || err_open) && !result.timed_out) {
    // A descriptor of -1 is left out of the poll.
    pollfd fds[2] = {{out_open ? out_ : -1, POLLIN, 0},
                     {err_open ? err_ : -1, POLLIN, 0}};
    int ready = ::poll(fds, 2, 200);
    if (ready > 0) {
      if (out_open && (fds[0].revents & (POLLIN | POLLHUP)))
        ReadAvailable(out_, &result.out, &out_open);
      if (err_open && (fds[1].revents & (POLLIN | POLLHUP)))
        ReadAvailable(err_, &result.err, &err_open);
    }
    if (std::chrono::steady_clock::now() > deadline) {
      result.timed_out = true;
      ::kill(pid_, SIGKILL);
    }
  }
  for (int* fd : {&out_, &err_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  AwaitExitAndCheckSharedMemory(deadline, &result);
  int status = 0;
  rusage usage{};
  while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peak_memory_kib = usage.ru_maxrss;
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  finished_ = true;
  clock_.reset();
  return result;
}

void StartedRun::AwaitExitAndCheckSharedMemory(
    std::chrono::steady_clock::time_point deadline, RunResult* result) {
  // The end of its output is not the end of a run: it may have closed its
  // own, or never have had it.
  while (!HasEndedWithoutReaping(pid_)) {
    if (!result->timed_out && std::chrono::steady_clock::now() > deadline) {
      result->timed_out = true;
      ::kill(pid_, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!clock_) return;
  // Until it is reaped no other process can have this id: an entry of this
  // id made since the run started is the run's.
  const std::string id = std::to_string(pid_);
  for (const std::string& name :
       {"faketime_shm_" + id, "sem.faketime_sem_" + id}) {
    struct stat status {};
    const std::string path = SharedMemoryPath(name);
    if (::lstat(path.c_str(), &status) != 0) continue;
    const timespec made = status.st_ctim;
    if (made.tv_sec < started_at_.tv_sec ||
        (made.tv_sec == started_at_.tv_sec &&
         made.tv_nsec < started_at_.tv_nsec))
      continue;
    ::unlink(path.c_str());
    ADD_FAILURE() << "the run left " << path
                  << ": libfaketime did not use the shared clock made for it";
  }
}

RunResult RunTool(const std::vector<std::string>& command, bool unprivileged) {
  RunOptions options;
  options.fake_time = "";
  StartedRun run(options.timeout_seconds);
  run.Start("/", command, EnvironmentWith(options, ""), options,
            unprivileged && RunningAsRoot());
  return run.Finish();
}

RunOptions At(const std::string& when) {
  RunOptions options;
  options.fake_time = when;
  return options;
}

std::time_t Utc(int year, int month, int day, int hour, int minute,
                int second) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  return ::timegm(&when);
}

std::string LogLine(const std::string& name, const std::string& base,
                    const std::string& when) {
  return name + " was Copied to " + base + " on " + when + "\r\n";
}

std::string WithDirectoryAsDir(std::string text, const TempDir& dir) {
  // Wine shows the POSIX path /tmp/x as Z:\tmp\x.
  std::string windows = "Z:" + dir.path();
  std::replace(windows.begin(), windows.end(), '/', '\\');
  for (const std::string& path : {windows, dir.path()}) {
    for (std::size_t at = 0; (at = text.find(path, at)) != std::string::npos;)
      text.replace(at, path.size(), "DIR");
  }
  return text;
}

RunOptions AsNobody(const TempDir& dir, RunOptions options) {
  dir.GiveToNobody();
  options.unprivileged = true;
  return options;
}

RunResult RunKepstamp(const TempDir& dir, const std::vector<std::string>& args,
                      const RunOptions& options) {
  StartedRun run(dir, args, options);
  return run.Finish();
}

}  // namespace kepstamp::e2e
