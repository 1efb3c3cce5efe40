// Runs the real kepstamp binary and reads back what it left.
#include "tests/e2e/harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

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

void ReadAvailable(int fd, std::string* into, bool* open) {
  char buffer[4096];
  ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0)
    into->append(buffer, static_cast<std::size_t>(got));
  else if (got == 0 || errno != EINTR)
    *open = false;
}

}  // namespace

TempDir::TempDir() {
  char pattern[] = "/tmp/kepstamp-test-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) Die("mkdtemp");
  path_ = pattern;
  ::chmod(path_.c_str(), 0755);
}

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
  ::nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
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
  std::vector<std::string> names;
  DIR* directory = ::opendir(dir.path().c_str());
  if (directory == nullptr) Die("opendir " + dir.path());
  while (const dirent* entry = ::readdir(directory)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

bool HaveFakeTime() { return std::strlen(KEPSTAMP_LIBFAKETIME) > 0; }

bool RunningAsRoot() { return ::geteuid() == 0; }

bool UnderWrapper() {
  const char* wrapper = std::getenv("KEPSTAMP_TEST_WRAPPER");
  return wrapper != nullptr && *wrapper != '\0';
}

std::vector<std::string> ProgramEnvironment(const RunOptions& options) {
  std::vector<std::string> environment = {
      "PATH=/usr/bin:/bin",
      "TZ=UTC",
      // The sanitizer build must accept libfaketime ahead of its runtime.
      "ASAN_OPTIONS=verify_asan_link_order=0",
  };
  std::string preload;
  for (const std::string& library : options.preload) preload += library + " ";
  if (!options.fake_time.empty()) preload += KEPSTAMP_LIBFAKETIME;
  if (!preload.empty()) environment.push_back("LD_PRELOAD=" + preload);
  if (!options.fake_time.empty()) {
    environment.push_back("FAKETIME=" + options.fake_time);
    // File times are the files' own; only the clock is moved.
    environment.push_back("NO_FAKE_STAT=1");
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

StartedRun::StartedRun(const TempDir& dir, const std::vector<std::string>& args,
                       const RunOptions& options)
    : timeout_seconds_(options.timeout_seconds) {
  std::vector<std::string> environment = ProgramEnvironment(options);
  std::vector<std::string> command;
  if (UnderWrapper()) {
    std::istringstream words(std::getenv("KEPSTAMP_TEST_WRAPPER"));
    for (std::string word; words >> word;) command.push_back(word);
  }
  command.push_back(KEPSTAMP_BINARY);
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int out_pipe[2], err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) Die("pipe");
  pid_ = ::fork();
  if (pid_ < 0) Die("fork");
  if (pid_ == 0) {
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::dup2(err_pipe[1], STDERR_FILENO);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
    if (options.unprivileged && RunningAsRoot()) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
          ::setuid(kNobody) != 0)
        ::_exit(121);
    }
    // A wrapper is found on the test's own PATH.
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(122);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  out_ = out_pipe[0];
  err_ = err_pipe[0];
}

StartedRun::~StartedRun() {
  if (!finished_) {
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

RunResult StartedRun::Finish() {
  RunResult result;
  bool out_open = true, err_open = true;
  const std::time_t deadline = std::time(nullptr) + timeout_seconds_;
  while (out_open || err_open) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    int ready = ::poll(fds, 2, 200);
    if (ready > 0) {
      if (out_open && (fds[0].revents & (POLLIN | POLLHUP)))
        ReadAvailable(out_, &result.out, &out_open);
      if (err_open && (fds[1].revents & (POLLIN | POLLHUP)))
        ReadAvailable(err_, &result.err, &err_open);
    }
    if (std::time(nullptr) > deadline) {
      result.timed_out = true;
      ::kill(pid_, SIGKILL);
      break;
    }
  }
  ::close(out_);
  ::close(err_);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  finished_ = true;
  return result;
}

RunOptions At(const std::string& when) {
  RunOptions options;
  options.fake_time = when;
  return options;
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
