// What the checks read from a run's calls.
#include "tests/fuzz/whole_run_events.h"

#include <cstdio>

#include "tests/fuzz/oracle_names.h"
#include "tests/fuzz/oracle_plan.h"
#include "tests/fuzz/whole_run_situation.h"

namespace kepstamp::fuzz {

// Turns the recorded calls of a simulated run into the facts the checks ask about. The predicates
// on one event judge it alone; those given the event list and an index also look at neighbouring
// calls, as a retry or a clock reading can be told only from its place in the order. Lookups by
// name go to the directory as it was before the run, with the raced name left out. CallsOf renders
// the list as text for a report.
std::string Quoted(std::string_view name) {
  return "\"" + Escaped(name) + "\"";
}

// No length test is needed: substr stops at the end of a shorter text, which then compares
// unequal.
bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The length test must come first: the sizes are unsigned, so for a shorter text the subtraction
// would wrap and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         text.substr(text.size() - end.size()) == end;
}

bool IsCopy(const Event& event) { return event.call == Call::kCopyFile; }

bool Made(const Event& event) {
  return IsCopy(event) && event.failure == kNoFailure &&
         event.status == CopyOutcome::kCopied;
}

// Goes by the kind of call and not its outcome, so a call that failed counts as well.
bool Writes(const Event& event) {
  return event.call == Call::kCopyFile ||
         event.call == Call::kWriteRecordLine ||
         event.call == Call::kTruncateRecordFile ||
         event.call == Call::kSyncDirectory ||
         event.call == Call::kTidyAbandonedCopies;
}

// An outcome is excused only together with the condition that asks for it. A target found there
// although replace_target was set is not, and FailedForGood may then count it.
bool AskedFor(const Event& event) {
  return (event.status == CopyOutcome::kTargetExists &&
          !event.conditions.replace_target) ||
         (event.status == CopyOutcome::kModifiedAfter &&
          event.conditions.modified_before);
}

bool TriedAgain(const std::vector<Event>& events, std::size_t i) {
  const Event& copy = events[i];
  // A change while it was copied, or no file free while others of its
  // batch held theirs (67), made again once they were finished.
  if (copy.failure == kNoFailure ||
      (copy.status != CopyOutcome::kChangedWhileCopied &&
       copy.failure != kTooManyFiles))
    return false;
  // The first copy call after this one decides, whatever calls of other kinds lie between: with a
  // failed copy at 4 and a clock reading at 5, the copy at 6 is compared. A later attempt behind a
  // different copy does not count.
  for (std::size_t j = i + 1; j < events.size(); ++j) {
    const Event& next = events[j];
    if (!IsCopy(next)) continue;
    return next.name == copy.name && next.target == copy.target &&
           next.CatchUpCopy() == copy.CatchUpCopy();
  }
  return false;
}

// When a copy is tried twice in a row and both attempts fail, TriedAgain excuses the first, and
// the second, with no retry after it, is the one counted.
bool FailedForGood(const std::vector<Event>& events, std::size_t i) {
  const Event& copy = events[i];
  return copy.failure != kNoFailure && !AskedFor(copy) &&
         !TriedAgain(events, i);
}

bool LineWritten(const Event& event) {
  return event.call == Call::kWriteRecordLine && event.failure == kNoFailure &&
         !event.text.empty();
}

// False for a raced name as well as for one that was not there: BeforeRace gives no node for
// either.
bool AppendOnly(const RunRecord& run, std::string_view name) {
  const std::optional<NodeId> log = BeforeRace(run, name);
  return log && run.before.nodes[static_cast<std::size_t>(*log)].append_only;
}

bool AppendOnlyWithMark(const RunRecord& run, std::string_view name) {
  if (!AppendOnly(run, name)) return false;
  const std::string& data =
      run.before.nodes[static_cast<std::size_t>(*BeforeRace(run, name))].data;
  // For 200 bytes the search starts at 72, so a mark at 71 is not seen; for 100 bytes it starts at
  // 0, where the subtraction would wrap.
  const std::size_t from = data.size() > 128 ? data.size() - 128 : 0;
  return data.find('\x1a', from) != std::string::npos;
}

std::vector<std::string> RefusalReasons() {
  return {oracle::FateWords(oracle::Fate::kTwin),
          oracle::FateWords(oracle::Fate::kTargetIsMember)};
}

bool IsRefusalLine(const Event& event) {
  if (event.call != Call::kWriteConsole ||
      !StartsWith(event.text, "Cannot copy "))
    return false;
  // Built at the first call and kept. The colon before the reason and the newline after it are
  // part of the ending, so the reason must close the line.
  static const std::vector<std::string> kEndings = [] {
    std::vector<std::string> endings;
    for (const std::string& reason : RefusalReasons())
      endings.push_back(": " + reason + "\n");
    return endings;
  }();
  for (const std::string& ending : kEndings)
    if (EndsWith(event.text, ending)) return true;
  return false;
}

std::optional<DateTime> ReadingBefore(const std::vector<Event>& events,
                                      std::size_t at) {
  // The body sees at - 1 down to 0, so the call at that index is not looked at itself, and an
  // index of 0 gives no reading.
  for (std::size_t j = at; j-- > 0;) {
    if (events[j].call != Call::kReadClock) continue;
    // A failed reading ends the search. With a good one at 2 and a failed one at 5, the answer for
    // 7 is none, not the older time.
    if (events[j].failure != kNoFailure) return std::nullopt;
    return events[j].clock;
  }
  return std::nullopt;
}

// Where the file system ignores case, another spelling is the same entry, so it counts as raced
// too.
bool Raced(const RunRecord& run, std::string_view name) {
  return run.system.raced && (name == run.system.race.name ||
                              (run.system.files.case_blind &&
                               oracle::SameName(name, run.system.race.name)));
}

std::optional<NodeId> BeforeRace(const RunRecord& run, std::string_view name) {
  if (Raced(run, name)) return std::nullopt;
  return run.before.Find(name);
}

std::optional<NodeId> Rewritten(const RunRecord& run) {
  if (run.system.changes_made == 0) return std::nullopt;
  return run.before.Find(run.system.changing_member);
}

std::vector<std::string> SpellingsBefore(const RunRecord& run,
                                         std::string_view name) {
  std::vector<std::string> found;
  // SameName is asked whatever the file system's case rule, so one that tells case apart can yield
  // several spellings.
  for (const auto& entry : run.before.directory)
    if (!Raced(run, entry.first) && oracle::SameName(entry.first, name))
      found.push_back(entry.first);
  return found;
}

// Each call's line is first built at the end of the text, then cut off again and compared with the
// line before it, so calls fold together only when everything shown of them is equal.
std::string CallsOf(const SimulatedSystem& system) {
  std::string text;
  std::string previous;
  int repeats = 0;
  auto flush_repeats = [&]() {
    if (repeats > 0)
      text += "  ... and " + std::to_string(repeats) + " more of these\n";
    repeats = 0;
  };
  for (const Event& event : system.events) {
    const std::size_t line_start = text.size();
    char line[96];
    std::snprintf(line, sizeof line, "  %s", CallName(event.call));
    text += line;
    if (!event.name.empty()) text += " " + Quoted(event.name);
    if (!event.target.empty()) text += " -> " + Quoted(event.target);
    if (IsCopy(event)) {
      text +=
          std::string(event.CatchUpCopy() ? " (catch-up" : " (today") +
          (event.conditions.modified_before
               ? ", before " + std::to_string(*event.conditions.modified_before)
               : std::string()) +
          ") status " + std::to_string(static_cast<int>(event.status));
    }
    if (event.call == Call::kReadClock && event.failure == kNoFailure) {
      std::snprintf(line, sizeof line, " %04d-%02d-%02d %02d:%02d:%02d",
                    event.clock.year, event.clock.month, event.clock.day,
                    event.clock.hour, event.clock.minute, event.clock.second);
      text += line;
    }
    if (event.call == Call::kListDirectory)
      text += " " + std::to_string(event.listing.size()) + " entries";
    if (!event.text.empty()) {
      std::string shown = Escaped(event.text);
      // The cut comes after escaping, so the 300 counts escaped characters.
      if (shown.size() > 300) shown = shown.substr(0, 300) + "...";
      text += " \"" + shown + "\"";
    }
    if (event.failure != kNoFailure)
      text += " failed " + std::to_string(event.failure) +
              (event.injected ? " (injected)" : "");
    text += "\n";
    // A long run of the same call is shown once, with its count.
    const std::string kept = text.substr(line_start);
    // Five equal calls give one line and then "... and 4 more of these".
    if (kept == previous) {
      text.resize(line_start);
      ++repeats;
      continue;
    }
    // The new line is taken off so that the count of the earlier repeats lands before it.
    text.resize(line_start);
    flush_repeats();
    text += kept;
    previous = kept;
  }
  // Repeats at the very end have no differing line after them to bring out their count.
  flush_repeats();
  return text;
}

}  // namespace kepstamp::fuzz
