// Replays the whole-run fuzzer's inputs in the normal test build: the
// committed corpus, then a fixed set of inputs drawn from a seeded
// generator, the same on every machine and every run. A broken invariant
// aborts with its report, so a change that breaks one fails the tests,
// while a fresh find of a longer fuzzing run never does.
//
//   whole_run_replay [--generated N] [--describe] [--features] [--choose DIR]
//                    [--slowest N] CORPUS_DIR...
//
// --describe prints the situation each input decodes to; --features counts the
// inputs that exercised each feature the checks saw;
// --choose writes to DIR a small set of the inputs replayed that between
// them exercise every one (the corpus is made so); --slowest names the N
// inputs that took longest, which slow the fuzzer most.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/fuzz/whole_run.h"
#include "tests/fuzz/whole_run_checks.h"
#include "tests/fuzz/whole_run_situation.h"

namespace {

using Input = std::vector<std::uint8_t>;

std::vector<std::filesystem::path> FilesIn(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

Input Read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Input(std::istreambuf_iterator<char>(file),
               std::istreambuf_iterator<char>());
}

// The generated inputs: their sizes and bytes come from one fixed seed
// through the generator's raw output, which the standard defines exactly.
std::vector<Input> Generated(int count) {
  std::mt19937 random(20);
  std::vector<Input> inputs;
  for (int i = 0; i < count; ++i) {
    Input input(8 + random() % 400);
    for (std::uint8_t& byte : input) byte = static_cast<std::uint8_t>(random());
    inputs.push_back(std::move(input));
  }
  return inputs;
}

// Picks, greedily, inputs until every feature seen is covered.
void Choose(const std::vector<Input>& inputs,
            const std::vector<std::set<std::string>>& features,
            const std::string& folder) {
  std::set<std::string> missing;
  for (const auto& seen : features) missing.insert(seen.begin(), seen.end());
  std::filesystem::create_directories(folder);
  int chosen = 0;
  while (!missing.empty()) {
    std::size_t best = 0;
    std::size_t best_count = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      std::size_t count = 0;
      for (const std::string& feature : features[i])
        count += missing.count(feature);
      if (count > best_count) {
        best = i;
        best_count = count;
      }
    }
    if (best_count == 0) break;
    for (const std::string& feature : features[best]) missing.erase(feature);
    char name[32];
    std::snprintf(name, sizeof name, "chosen-%03d", chosen++);
    std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(inputs[best].data()),
              static_cast<std::streamsize>(inputs[best].size()));
  }
  std::printf("chose %d inputs\n", chosen);
}

}  // namespace

int main(int argc, char** argv) {
  int generated = 0;
  std::string choose;
  bool count_features = false;
  bool describe = false;
  std::size_t slowest = 0;
  std::vector<Input> inputs;
  std::vector<std::string> labels;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--generated" && i + 1 < argc) {
      generated = std::atoi(argv[++i]);
    } else if (argument == "--describe") {
      describe = true;
    } else if (argument == "--features") {
      count_features = true;
    } else if (argument == "--slowest" && i + 1 < argc) {
      slowest = static_cast<std::size_t>(std::atoi(argv[++i]));
    } else if (argument == "--choose" && i + 1 < argc) {
      choose = argv[++i];
    } else {
      for (const auto& path : FilesIn(argument)) {
        inputs.push_back(Read(path));
        labels.push_back(path.string());
      }
    }
  }
  const std::size_t from_corpus = inputs.size();
  for (Input& input : Generated(generated)) {
    inputs.push_back(std::move(input));
    labels.push_back("generated #" +
                     std::to_string(labels.size() - from_corpus));
  }

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::set<std::string>> features;
  std::vector<std::pair<double, std::size_t>> times;  // seconds, input
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto one = std::chrono::steady_clock::now();
    if (describe)
      std::printf("%s:\n%s", labels[i].c_str(),
                  kepstamp::fuzz::DescribeSituation(
                      kepstamp::fuzz::DecodeSituation(inputs[i].data(),
                                                      inputs[i].size()))
                      .c_str());
    kepstamp::fuzz::RunWholeRunInput(inputs[i].data(), inputs[i].size(),
                                     labels[i]);
    const std::chrono::duration<double> input_took =
        std::chrono::steady_clock::now() - one;
    times.emplace_back(input_took.count(), i);
    if (!choose.empty() || count_features)
      features.push_back(kepstamp::fuzz::Features());
  }
  const std::chrono::duration<double> took =
      std::chrono::steady_clock::now() - start;
  std::printf(
      "%zu corpus inputs and %d generated ones hold every invariant "
      "(%.1f s)\n",
      from_corpus, generated, took.count());
  if (count_features) {
    std::map<std::string, int> counts;
    for (const auto& seen : features)
      for (const std::string& feature : seen) ++counts[feature];
    for (const auto& [feature, count] : counts)
      std::printf("%7d  %s\n", count, feature.c_str());
  }
  if (slowest > 0) {
    std::sort(times.rbegin(), times.rend());
    for (std::size_t k = 0; k < slowest && k < times.size(); ++k)
      std::printf("%8.1f ms  %s\n", times[k].first * 1000,
                  labels[times[k].second].c_str());
  }
  if (!choose.empty()) Choose(inputs, features, choose);
  return 0;
}
