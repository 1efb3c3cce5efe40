// Times two commands side by side: pairs of runs, one of each, their order
// swapped from pair to pair so that neither always runs on a cache the other
// warmed, and answers the min and median of each with their ratios.
//   alternate PAIRS DIR_A PREPARE_A COMMAND_A DIR_B PREPARE_B COMMAND_B
// A command runs in its directory, split at blanks and started without a
// shell (a shell's own start would weigh on the quickest runs), unless it
// begins with "sh:", when /bin/sh runs the rest. A prepare step, empty for
// none, runs through /bin/sh before each run of its command and is not
// timed. A command's output goes to /dev/null. Prints one line per
// command:
//   NAME wall_min wall_median user_median sys_median maxrss_median_kib
//        user_mean sys_mean
// (times in microseconds, the memory peak in KiB; the kernel samples the
// split of a run's time between user and system at its clock tick, so a
// short run's user time is known only as a mean over many), then
//   ratio wall_min_ratio wall_median_ratio
// and exits non-zero when a run fails.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Command {
  std::string name;
  std::string directory;
  std::string prepare;
  std::string line;
};

struct Sample {
  double wall = 0, user = 0, sys = 0, maxrss = 0;
};

double Microseconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1e6 +
         static_cast<double>(time.tv_usec);
}

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e6 +
         static_cast<double>(now.tv_nsec) / 1e3;
}

std::vector<std::string> Words(const std::string& line) {
  if (line.rfind("sh:", 0) == 0) return {"/bin/sh", "-c", line.substr(3)};
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Runs the words in the directory; false when it did not exit 0.
bool Run(const std::string& directory, const std::vector<std::string>& words,
         Sample* sample) {
  std::vector<char*> argv;
  for (const std::string& word : words)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const double started = Now();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // Output goes nowhere, as a scheduled run's does.
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(126);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return false;
  if (sample != nullptr) {
    sample->wall = Now() - started;
    sample->user = Microseconds(usage.ru_utime);
    sample->sys = Microseconds(usage.ru_stime);
    sample->maxrss = static_cast<double>(usage.ru_maxrss);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Timed(const Command& command, std::vector<Sample>* samples) {
  if (!command.prepare.empty() &&
      !Run(command.directory, {"/bin/sh", "-c", command.prepare}, nullptr)) {
    std::fprintf(stderr, "prepare failed: %s\n", command.prepare.c_str());
    return false;
  }
  Sample sample;
  if (!Run(command.directory, Words(command.line), &sample)) {
    std::fprintf(stderr, "failed: %s\n", command.line.c_str());
    return false;
  }
  samples->push_back(sample);
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) sum += value;
  return sum / static_cast<double>(values.size());
}

double Min(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

template <typename Field>
std::vector<double> Column(const std::vector<Sample>& samples, Field field) {
  std::vector<double> values;
  for (const Sample& sample : samples) values.push_back(sample.*field);
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr,
                 "usage: alternate PAIRS DIR_A PREPARE_A COMMAND_A "
                 "DIR_B PREPARE_B COMMAND_B\n");
    return 2;
  }
  const int pairs = std::atoi(argv[1]);
  const Command a{"a", argv[2], argv[3], argv[4]};
  const Command b{"b", argv[5], argv[6], argv[7]};
  std::vector<Sample> of_a, of_b;
  // One untimed pair first: caches and the dentry cache as a daily run
  // finds them.
  std::vector<Sample> warmup;
  if (!Timed(a, &warmup) || !Timed(b, &warmup)) return 1;
  for (int pair = 0; pair < pairs; ++pair) {
    const bool a_first = pair % 2 == 0;
    if (!Timed(a_first ? a : b, a_first ? &of_a : &of_b)) return 1;
    if (!Timed(a_first ? b : a, a_first ? &of_b : &of_a)) return 1;
  }
  double wall_min[2], wall_median[2];
  for (int i = 0; i < 2; ++i) {
    const std::vector<Sample>& samples = i == 0 ? of_a : of_b;
    wall_min[i] = Min(Column(samples, &Sample::wall));
    wall_median[i] = Median(Column(samples, &Sample::wall));
    std::printf("%s %.0f %.0f %.0f %.0f %.0f %.0f %.0f\n", i == 0 ? "a" : "b",
                wall_min[i], wall_median[i],
                Median(Column(samples, &Sample::user)),
                Median(Column(samples, &Sample::sys)),
                Median(Column(samples, &Sample::maxrss)),
                Mean(Column(samples, &Sample::user)),
                Mean(Column(samples, &Sample::sys)));
  }
  std::printf("ratio %.4f %.4f\n", wall_min[0] / wall_min[1],
              wall_median[0] / wall_median[1]);
  return 0;
}
