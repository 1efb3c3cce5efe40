// The oracle's expectation of a run.
#include "tests/fuzz/whole_run_expectation.h"

#include <set>

#include "tests/fuzz/oracle_names.h"
#include "tests/fuzz/whole_run_events.h"

namespace kepstamp::fuzz {
namespace {

// The log the run reads its history from: the one spelt Kepstamp.log, or
// the first of its other spellings; its bytes when it can be read.
std::optional<std::string> LogBefore(const RunRecord& run) {
  // The first read before the removal of old copies is the history's; the
  // removal's reads the log whole for its sets.
  const std::vector<Event>& events = run.system.events;
  const std::size_t removal = RemovalStarts(events);
  for (std::size_t i = 0; i < removal; ++i) {
    if (events[i].call != Call::kReadRecordTail) continue;
    if (events[i].failure != kNoFailure) return std::nullopt;
    break;
  }
  std::optional<NodeId> log;
  for (const auto& [name, id] : run.before.directory) {
    if (name == "Kepstamp.log") {
      log = id;
      break;
    }
    if (!log && oracle::IsLogName(name)) log = id;
  }
  if (!log) return std::nullopt;
  const Node& node = run.before.nodes[static_cast<std::size_t>(*log)];
  if (node.type != NodeType::kRegular) return std::nullopt;
  return node.data;
}

}  // namespace

oracle::Expectation ExpectationOf(const RunRecord& run) {
  oracle::Situation situation;
  situation.command_text = run.system.command_text;
  std::set<std::string> times_not_read;
  for (const Event& event : run.system.events)
    if (event.call == Call::kModificationTime && event.failure != kNoFailure)
      times_not_read.insert(event.name);
  // Today is the first reading; when it failed there is none.
  for (const Event& event : run.system.events) {
    if (event.call != Call::kReadClock) continue;
    if (event.failure == kNoFailure) situation.reading = event.clock;
    break;
  }
  for (const auto& [name, id] : run.before.directory) {
    const Node& node = run.before.nodes[static_cast<std::size_t>(id)];
    oracle::Listed listed;
    listed.name = name;
    // A listing without file types takes a damaged entry for a file.
    listed.regular =
        node.type == NodeType::kRegular || node.type == NodeType::kDamaged;
    if (node.type == NodeType::kRegular && times_not_read.count(name) == 0) {
      listed.modified = node.modified;
      listed.size = node.data.size();
    }
    situation.directory.push_back(listed);
  }
  situation.log = LogBefore(run);
  // A log gone since the listing has no history; any other failure of its
  // read is the catch-up's, unless the removal of old copies read it.
  const std::vector<Event>& events = run.system.events;
  const std::size_t removal = RemovalStarts(events);
  for (std::size_t i = 0; i < removal; ++i)
    if (events[i].call == Call::kReadRecordTail &&
        events[i].failure != kNoFailure && events[i].failure != kFileNotFound)
      situation.log_failure = events[i].failure;
  // The machine's one answer to CurrentPath.
  situation.directory_path = "/srv/simulated";
  const SimulatedSystem& system = run.system;
  situation.start_of_day = [&system](const oracle::Day& day) {
    DateTime midnight;
    midnight.year = day.year;
    midnight.month = day.month;
    midnight.day = day.day;
    return system.MidnightOf(midnight);
  };
  situation.local_minute = [&system](const oracle::Day& day, int minute) {
    DateTime at;
    at.year = day.year;
    at.month = day.month;
    at.day = day.day;
    at.hour = minute / 60;
    at.minute = minute % 60;
    return system.Seconds(at);
  };
  return oracle::Expect(situation);
}

std::optional<std::size_t> MissedEndOf(const oracle::Expectation& expected,
                                       const Event& copy) {
  for (std::size_t k = 0; k < expected.missed.size(); ++k)
    if (copy.conditions.modified_before == expected.missed[k].closed_at)
      return k;
  return std::nullopt;
}

}  // namespace kepstamp::fuzz
