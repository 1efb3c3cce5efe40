// 7 and 4: a run did all that the oracle says is due, in its order, and
// ended with the report of its first failure.
//
// A run that copies goes through phases: each caught-up period end, oldest
// first (the set's last copy to be completed, then the missed ones), then
// today's. Each phase tries every copy of its plan in directory order (a
// refused one is named, not tried), flushes the directory, and writes its
// line when none failed (a caught-up period end only when it made a copy,
// or, missed, when its copies were all there already). A phase that failed
// ends the catch-up: no later one is tried, and no line is written after
// it; today's copies are still made. A history that could not be read is
// such a failure before the first phase. The first failure is reported.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/shown_name.h"
#include "tests/fuzz/oracle_failures.h"
#include "tests/fuzz/oracle_names.h"
#include "tests/fuzz/oracle_plan.h"
#include "tests/fuzz/whole_run_check_parts.h"
#include "tests/fuzz/whole_run_events.h"
#include "tests/fuzz/whole_run_situation.h"

namespace kepstamp::fuzz {
namespace {

using oracle::Expectation;
using oracle::Fate;
using oracle::MemberFate;

constexpr std::string_view kPrompt = "\nHit any key to return to system\n";

struct FailureSeen {
  int number = 0;
  std::uint32_t point = 0;
  std::size_t at = 0;  // the call it came from
  // A copy's member and target as the console shows them, for the line on
  // standard error.
  std::string source;
  std::string target;
  // The part of a copy that failed, as the copy answered it: the line
  // names the member for reading, the target for making.
  CopyStep step = CopyStep::kWhole;
};

std::string Words(const FailureSeen& failed) {
  return std::to_string(failed.number) + " at " + oracle::Address(failed.point);
}

struct Phase {
  std::optional<std::size_t> end;  // the caught-up period end; none: today's
  std::string base;
  std::vector<MemberFate> jobs;  // the copies tried and the refusals
  std::vector<std::size_t> events;
  // A missed period end whose copies are all there already: its line is
  // due without a copy.
  bool all_there = false;
};

bool AllThere(const oracle::CaughtUpEnd& end) {
  if (end.completion) return false;
  bool one = false;
  for (const MemberFate& member : end.plan) {
    if (member.fate == Fate::kMadeAlready)
      one = true;
    else if (member.fate != Fate::kChangedAfter)
      return false;
  }
  return one;
}

// The line that names a refused copy.
std::string RefusalLine(const MemberFate& job) {
  return "Cannot copy " + ShownName(job.member) + " to " +
         ShownName(job.target) + ": " + oracle::FateWords(job.fate) + "\n";
}

std::vector<Phase> PhasesOf(const Expectation& expected) {
  std::vector<Phase> phases;
  if (!expected.planned || expected.command.preview) return phases;
  auto jobs_of = [](const std::vector<MemberFate>& plan) {
    std::vector<MemberFate> jobs;
    for (const MemberFate& member : plan)
      if (member.fate == Fate::kCopy || member.fate == Fate::kMakeAgain ||
          oracle::Refused(member.fate))
        jobs.push_back(member);
    return jobs;
  };
  for (std::size_t k = 0; k < expected.missed.size(); ++k)
    phases.push_back({k,
                      expected.missed[k].base,
                      jobs_of(expected.missed[k].plan),
                      {},
                      AllThere(expected.missed[k])});
  if (expected.copy_due)
    phases.push_back({std::nullopt,
                      expected.todays_base,
                      jobs_of(expected.todays_plan),
                      {},
                      false});
  return phases;
}

// The phase of each call that names one: a catch-up copy by the end of
// the day it is bound to, a refusal by its line, a log line by its base.
class PhaseFinder {
 public:
  PhaseFinder(const std::vector<Phase>& phases, const Expectation& expected)
      : line_start_(expected.command.search_name + " was Copied to ") {
    for (std::size_t p = 0; p < phases.size(); ++p) {
      const Phase& phase = phases[p];
      if (phase.end)
        by_close_.emplace(expected.missed[*phase.end].closed_at, p);
      else
        today_ = p;
      by_base_.emplace(phase.base, p);
      for (const MemberFate& job : phase.jobs)
        if (oracle::Refused(job.fate)) by_refusal_.emplace(RefusalLine(job), p);
    }
  }

  std::optional<std::size_t> Of(const Event& event) const {
    if (IsCopy(event)) {
      if (!event.CatchUpCopy()) return today_;
      if (!event.conditions.modified_before) return std::nullopt;
      return Found(by_close_, *event.conditions.modified_before);
    }
    if (IsRefusalLine(event)) return Found(by_refusal_, event.text);
    if (event.call == Call::kWriteRecordLine &&
        StartsWith(event.text, line_start_)) {
      const std::size_t from = line_start_.size();
      const std::size_t on = event.text.find(" on ", from);
      if (on != std::string::npos)
        return Found(by_base_, event.text.substr(from, on - from));
    }
    return std::nullopt;
  }

 private:
  template <typename Key>
  static std::optional<std::size_t> Found(const std::map<Key, std::size_t>& map,
                                          const Key& key) {
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    return found->second;
  }

  std::string line_start_;
  std::map<std::int64_t, std::size_t> by_close_;
  std::map<std::string, std::size_t> by_base_;
  std::map<std::string, std::size_t> by_refusal_;
  std::optional<std::size_t> today_;
};

// A log line's call names its period end once the line was written whole:
// a failed one's first bytes may be those its taking back wrote.
bool Named(const Event& event) {
  return IsCopy(event) || IsRefusalLine(event) || LineWritten(event);
}

// The failure before any phase that ends the run at once.
std::optional<FailureSeen> EarlyFailure(const RunRecord& run,
                                        const Expectation& expected) {
  const std::vector<Event>& events = run.system.events;
  bool first_reading = true;
  bool first_listing = true;
  const std::size_t removal = RemovalStarts(events);
  for (std::size_t i = 0; i < removal; ++i) {
    const Event& event = events[i];
    if (Named(event)) break;
    const int number = event.failure;
    switch (event.call) {
      case Call::kIgnoreInterrupts:
        if (number)
          return FailureSeen{number, oracle::kSignalsPoint, i, "", ""};
        break;
      case Call::kReadClock:
        if (!first_reading) break;
        first_reading = false;
        if (number) return FailureSeen{number, oracle::kClockPoint, i, "", ""};
        if (!expected.in_range)
          return FailureSeen{oracle::kIllegalFunctionCall, oracle::kClockPoint,
                             i, "", ""};
        if (expected.name_failure != 0) {
          const bool drive = expected.name_failure == 68;
          for (std::size_t j = i + 1; j < events.size(); ++j)
            Expect(events[j].call != Call::kListDirectory, 4,
                   "the directory was read for a bad set name");
          return FailureSeen{expected.name_failure,
                             drive ? oracle::kDrivePoint : oracle::kNamePoint,
                             i, "", ""};
        }
        break;
      case Call::kListDirectory:
        if (first_listing && number)
          return FailureSeen{number, oracle::kListingPoint, i, "", ""};
        first_listing = false;
        break;
      case Call::kStartOfLocalDay:
        if (number) return FailureSeen{number, oracle::kClockPoint, i, "", ""};
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

// The failure of one call inside a phase, if it is one.
std::optional<FailureSeen> PhaseFailure(const RunRecord& run, std::size_t i,
                                        bool catch_up) {
  const std::vector<Event>& events = run.system.events;
  const Event& event = events[i];
  const std::uint32_t copy_point =
      catch_up ? oracle::kCatchUpCopyPoint : oracle::kCopyPoint;
  switch (event.call) {
    case Call::kCopyFile:
      if (FailedForGood(events, i))
        return FailureSeen{
            event.failure,           copy_point,     i, ShownName(event.name),
            ShownName(event.target), event.copy_step};
      break;
    case Call::kWriteConsole:
      if (IsRefusalLine(event)) {
        // "Cannot copy SOURCE to TARGET: REASON" names both as shown.
        const std::string& line = event.text;
        const std::size_t to = line.find(" to ");
        const std::size_t colon = line.find(": ", to);
        return FailureSeen{oracle::kAccessError, copy_point, i,
                           line.substr(12, to - 12),
                           line.substr(to + 4, colon - to - 4)};
      }
      break;
    case Call::kSyncDirectory:
      if (event.failure)
        return FailureSeen{event.failure, oracle::kDirectoryFlushPoint, i, "",
                           ""};
      break;
    case Call::kReadClock:
      if (event.failure)
        return FailureSeen{event.failure, oracle::kLogClockPoint, i, "", ""};
      if (event.clock.year < 1753 || event.clock.year > 2078)
        return FailureSeen{oracle::kIllegalFunctionCall, oracle::kLogClockPoint,
                           i, "", ""};
      break;
    case Call::kListDirectory:
      if (event.failure)
        return FailureSeen{event.failure, oracle::kLogOpenPoint, i, "", ""};
      break;
    case Call::kWriteRecordLine:
      if (event.failure) {
        const std::uint32_t point =
            event.step == kepstamp::Failed::kLogOpen ? oracle::kLogOpenPoint
            : event.step == kepstamp::Failed::kLogLock ||
                    event.step == kepstamp::Failed::kLogWrite
                ? oracle::kLogWritePoint
                : oracle::kLogClosePoint;
        return FailureSeen{event.failure, point, i, "", ""};
      }
      if (event.text.empty()) {
        // The line belongs over the mark, where an append-only log cannot
        // take it: nothing is written, and the run fails there.
        ExpectThat(AppendOnlyWithMark(run, event.name), 7, [&] {
          return "the log " + Quoted(event.name) +
                 " was opened for the line, and no line was written";
        });
        return FailureSeen{oracle::kAccessError, oracle::kLogOpenPoint, i, "",
                           ""};
      }
      break;
    case Call::kTruncateRecordFile:
      if (event.failure)
        return FailureSeen{event.failure, oracle::kMarkerPoint, i, "", ""};
      break;
    default:
      break;
  }
  return std::nullopt;
}

std::string JobText(const MemberFate& job) {
  return Quoted(job.member) + (oracle::Refused(job.fate) ? " refused" : "") +
         " -> " + Quoted(job.target);
}

// The copies a phase tried and the refusals it named, in order; a copy
// tried again after a change while copied counts once.
std::vector<MemberFate> Attempts(const std::vector<Event>& events,
                                 const Phase& phase) {
  std::vector<MemberFate> attempts;
  bool again = false;
  for (std::size_t i : phase.events) {
    const Event& event = events[i];
    if (IsCopy(event)) {
      if (!again) attempts.push_back({event.name, event.target, Fate::kCopy});
      again = TriedAgain(events, i);
    } else if (IsRefusalLine(event)) {
      for (const MemberFate& job : phase.jobs)
        if (oracle::Refused(job.fate) && event.text == RefusalLine(job))
          attempts.push_back(job);
    }
  }
  return attempts;
}

// The same jobs, the copies in their order and the refusals in theirs: a
// batch of copies names its refusals once the batch is finished, after the
// copies made behind them, so the two kinds need not interleave as planned.
bool SameJobs(const std::vector<MemberFate>& a,
              const std::vector<MemberFate>& b) {
  auto kind = [](const std::vector<MemberFate>& jobs, bool refused) {
    std::vector<const MemberFate*> of_kind;
    for (const MemberFate& job : jobs)
      if (oracle::Refused(job.fate) == refused) of_kind.push_back(&job);
    return of_kind;
  };
  for (bool refused : {false, true}) {
    const std::vector<const MemberFate*> of_a = kind(a, refused);
    const std::vector<const MemberFate*> of_b = kind(b, refused);
    if (of_a.size() != of_b.size()) return false;
    for (std::size_t i = 0; i < of_a.size(); ++i)
      if (of_a[i]->member != of_b[i]->member ||
          of_a[i]->target != of_b[i]->target)
        return false;
  }
  return true;
}

std::string Listed(const std::vector<MemberFate>& jobs) {
  std::string text;
  for (const MemberFate& job : jobs) text += " " + JobText(job);
  return text.empty() ? " none" : text;
}

// A due copy that the machine answered it may not make: only another
// process, or a line of the run in a log that is itself a member, can
// have changed its member or taken its name.
void CheckNotMadeForAReason(const RunRecord& run, const Event& copy) {
  if (!AskedFor(copy)) return;
  const bool record = oracle::IsLogName(copy.name);
  const bool explained =
      Raced(run, copy.target) || Raced(run, copy.name) ||
      (Rewritten(run) && Rewritten(run) == run.before.Find(copy.name)) ||
      record;
  ExpectThat(explained, 7, [&] {
    return "the due catch-up copy of " + Quoted(copy.name) + " to " +
           Quoted(copy.target) +
           " was answered as not allowed, though nothing changed it";
  });
}

// 4: standard error holds warnings, and after a failure report one line
// for the failure reported; a valid command line on a day that closes no
// period leaves it empty, so that a cron job stays silent.
void CheckStandardError(const RunRecord& run, const Expectation& expected,
                        bool reported) {
  const std::string& text = run.system.diagnostics;
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    ExpectThat(end != std::string::npos, 4, [&] {
      return "standard error does not end in a line feed: \"" + Escaped(text) +
             "\"";
    });
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  if (reported && !lines.empty()) lines.pop_back();
  for (const std::string& line : lines)
    ExpectThat(StartsWith(line, "kepstamp: warning: "), 4, [&] {
      return "standard error holds a line that is no warning: \"" +
             Escaped(line) + "\"";
    });
  const bool valid_command =
      expected.command.runs && !expected.command.keep_refused &&
      expected.command.period != oracle::Period::kNone &&
      expected.command.search_name.find(' ') == std::string::npos;
  // But for what it says of the catch-up.
  std::string catch_up;
  if (!expected.command.preview)
    for (const std::string& line : expected.catch_up_warnings) catch_up += line;
  if (valid_command && expected.planned && !expected.copy_due && !reported)
    ExpectThat(text == catch_up, 4, [&] {
      return "a valid command line on a day that closes no period wrote to "
             "standard error other than \"" +
             Escaped(catch_up) + "\": \"" + Escaped(text) + "\"";
    });
}

// 4: the exit code, the report, the prompt and the line on standard error.
void CheckReport(const RunRecord& run, const Expectation& expected,
                 const std::optional<FailureSeen>& reported) {
  const std::string& console = run.system.console;
  int waits = 0;
  for (const Event& event : run.system.events) {
    waits += event.call == Call::kWaitForKey ? 1 : 0;
    Features().insert(std::string(CallName(event.call)) +
                      (event.failure ? " failed" : "") +
                      (event.injected ? " injected" : ""));
  }
  const bool prompt = run.exit_code == kExitFailure && run.system.interactive;
  Expect(waits == (prompt ? 1 : 0), 4, "a key was waited for out of place");
  CheckStandardError(run, expected, reported.has_value());
  if (!reported) {
    ExpectThat(run.exit_code == kExitNormal ||
                   (run.exit_code == kExitListed && expected.command.runs &&
                    expected.command.preview),
               4, [&] {
                 return "a run without a failure exits " +
                        std::to_string(run.exit_code);
               });
    Expect(console.find(" in module KEPSTAMP at address ") == std::string::npos,
           4, "a failure report on a run without a failure");
    return;
  }
  ExpectThat(run.exit_code == kExitFailure, 4, [&] {
    return "a run whose first failure is " + Words(*reported) + " exits " +
           std::to_string(run.exit_code);
  });
  char point[16];
  std::snprintf(point, sizeof point, "%04X:%04X", reported->point >> 16,
                reported->point & 0xFFFF);
  Features().insert(std::string("report ") + point);
  const std::string report = oracle::Report(reported->number, reported->point) +
                             (prompt ? std::string(kPrompt) : std::string());
  const std::size_t shown = std::min<std::size_t>(console.size(), 160);
  ExpectThat(EndsWith(console, report), 4, [&] {
    return "the report is not that of the first failure, " + Words(*reported) +
           "; the console ends \"" +
           Escaped(console.substr(console.size() - shown)) + "\"";
  });

  // Standard error ends with the line of that failure.
  const std::string& text = run.system.diagnostics;
  const std::size_t start =
      text.size() < 2 ? 0 : text.rfind('\n', text.size() - 2);
  const std::string last = start == std::string::npos || text.size() < 2
                               ? text
                               : text.substr(start + 1);
  const std::string where = " (" + oracle::FailureWords(reported->number) +
                            " at " + oracle::Address(reported->point) + ")\n";
  ExpectThat(
      StartsWith(last, "kepstamp: ") &&
          !StartsWith(last, "kepstamp: warning: ") && EndsWith(last, where),
      4, [&] {
        return "standard error does not end with the line of the failure "
               "reported (\"" +
               where.substr(0, where.size() - 1) + "\"): \"" + Escaped(text) +
               "\"";
      });
  if (reported->point == oracle::kCopyPoint ||
      reported->point == oracle::kCatchUpCopyPoint) {
    const std::string& source = reported->source;
    const std::string& target = reported->target;
    const bool today = reported->point == oracle::kCopyPoint;
    std::string names;
    switch (reported->step) {
      case CopyStep::kReadMember:
        names = today ? "kepstamp: cannot read " + source + ": "
                      : "kepstamp: cannot read " + source +
                            " for its catch-up copy " + target + ": ";
        break;
      case CopyStep::kMakeCopy:
        names = today ? "kepstamp: cannot make " + target + " in "
                      : "kepstamp: cannot make the catch-up copy " + target +
                            " in ";
        break;
      case CopyStep::kWhole:
        names =
            today ? "kepstamp: cannot copy " + source + " to " + target + " in "
                  : "kepstamp: cannot make the catch-up copy of " + source +
                        " as " + target + " in ";
        break;
    }
    ExpectThat(StartsWith(last, names), 4, [&] {
      return "the line on standard error does not name the first failed copy "
             "(\"" +
             Escaped(names) + "...\"): \"" + Escaped(last) + "\"";
    });
  }
}

// Each call to its phase: by what it names, else the phase before it; a
// clock reading for a line belongs to the phase whose copies came just
// before it, when their line is still to come, else to the next caught-up
// period end whose copies are all there, else to today's (a day with
// nothing to copy still writes its line). Answers the first call that
// names a phase.
std::optional<std::size_t> AssignCalls(const std::vector<Event>& events,
                                       const Expectation& expected,
                                       std::vector<Phase>& phases) {
  std::optional<std::size_t> current;
  std::optional<std::size_t> first_named;
  bool first_reading = true;
  std::vector<bool> line_seen(phases.size(), false);
  std::vector<bool> copies_failed(phases.size(), false);
  const PhaseFinder finder(phases, expected);
  // The removal of old copies after the last marker belongs to no phase:
  // its failures are warnings (10).
  const std::size_t removal = RemovalStarts(events);
  for (std::size_t i = 0; i < removal; ++i) {
    const Event& event = events[i];
    if (Named(event)) {
      const std::optional<std::size_t> named = finder.Of(event);
      ExpectThat(named.has_value(), 7, [&] {
        return std::string(CallName(event.call)) + " " + Quoted(event.name) +
               " \"" + Escaped(event.text) +
               "\" belongs to no period end the oracle says is due";
      });
      Expect(!current || *named >= *current, 7,
             "the run went back to an earlier period end");
      if (!first_named) first_named = i;
      current = named;
    } else if (event.call == Call::kReadClock && !first_reading &&
               !phases.empty()) {
      const bool for_current =
          current && !line_seen[*current] && !copies_failed[*current];
      if (!for_current) {
        // The next caught-up period end whose copies are all there writes
        // its line with no copy before it to name it; a phase with copies
        // names itself with them.
        std::optional<std::size_t> next;
        for (std::size_t p = current ? *current + 1 : 0; p < phases.size();
             ++p) {
          if (!phases[p].end || !phases[p].jobs.empty()) break;
          if (phases[p].all_there) {
            next = p;
            break;
          }
        }
        if (next)
          current = next;
        else if (!phases.back().end)
          current = phases.size() - 1;
      }
    }
    if (event.call == Call::kReadClock) first_reading = false;
    if (!current) continue;
    phases[*current].events.push_back(i);
    if (event.call == Call::kWriteRecordLine) line_seen[*current] = true;
    if ((IsCopy(event) && FailedForGood(events, i)) || IsRefusalLine(event))
      copies_failed[*current] = true;
  }
  return first_named;
}

bool IsCopyFailure(const FailureSeen& failed) {
  return failed.point == oracle::kCopyPoint ||
         failed.point == oracle::kCatchUpCopyPoint;
}

// Where in the phase's plan the failed copy's member stands.
std::size_t PlanPlace(const Phase& phase, const FailureSeen& failed) {
  for (std::size_t i = 0; i < phase.jobs.size(); ++i)
    if (ShownName(phase.jobs[i].member) == failed.source) return i;
  return phase.jobs.size();
}

// One phase that the run reached: it tried its due copies, in order, and
// wrote its line exactly when due. Answers its first failure.
std::optional<FailureSeen> CheckPhase(const RunRecord& run, const Phase& phase,
                                      bool after_failure) {
  const std::vector<Event>& events = run.system.events;
  const bool catch_up = phase.end.has_value();
  const std::string what =
      catch_up ? "the catch-up of " + Quoted(phase.base) : "today's copies";
  const std::vector<MemberFate> attempts = Attempts(events, phase);
  ExpectThat(SameJobs(attempts, phase.jobs), 7, [&] {
    return what +
           " tried other copies than are due; due:" + Listed(phase.jobs) +
           "; tried:" + Listed(attempts);
  });
  std::optional<FailureSeen> first;
  int made = 0;
  bool copy_failed = false;
  bool line_tried = false;
  for (std::size_t i : phase.events) {
    const Event& event = events[i];
    if (Made(event)) ++made;
    if (IsCopy(event) && catch_up && !TriedAgain(events, i))
      CheckNotMadeForAReason(run, event);
    if (event.call == Call::kWriteRecordLine) line_tried = true;
    const std::optional<FailureSeen> failed = PhaseFailure(run, i, catch_up);
    if (!failed) continue;
    if (!line_tried && (IsCopy(event) || IsRefusalLine(event) ||
                        event.call == Call::kSyncDirectory))
      copy_failed = true;
    if (first && copy_failed) Features().insert("two failures in a phase");
    // Of two failed copies, the first in the plan's order is the one
    // reported: a batch names its refusals only once it is finished.
    if (!first || (IsCopyFailure(*first) && IsCopyFailure(*failed) &&
                   PlanPlace(phase, *failed) < PlanPlace(phase, *first)))
      first = failed;
  }
  const bool line_due =
      !after_failure && !copy_failed &&
      (!catch_up || made > 0 || (phase.jobs.empty() && phase.all_there));
  // A line due may still be stopped by its clock before it is written.
  ExpectThat(line_tried || !line_due || first, 7, [&] {
    return what + " wrote no line, though every copy of it succeeded" +
           (catch_up ? " and one was made, or all were there" : "");
  });
  ExpectThat(!line_tried || line_due, 7, [&] {
    return what + " wrote a line, though " +
           (after_failure ? "the run had failed before"
            : copy_failed ? "a copy of it failed"
                          : "it made no copy, and not all were there");
  });
  return first;
}

}  // namespace

void CheckCompleteness(const RunRecord& run, const Expectation& expected) {
  const std::vector<Event>& events = run.system.events;
  const std::optional<FailureSeen> early = EarlyFailure(run, expected);
  std::vector<Phase> phases = PhasesOf(expected);
  const std::optional<std::size_t> first_named =
      AssignCalls(events, expected, phases);
  if (early)
    ExpectThat(!first_named || *first_named < early->at, 7, [&] {
      return "the run went on after its failure " + Words(*early);
    });

  std::optional<FailureSeen> held;   // the first failed catch-up's
  std::optional<FailureSeen> today;  // today's first
  bool stopped = early.has_value();
  // A history that could not be read: nothing is caught up, and the run
  // fails with it after today's copies.
  if (!early && expected.history_failure != 0 && !expected.command.preview) {
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i].call == Call::kReadRecordTail && events[i].failure != 0)
        held = FailureSeen{events[i].failure, oracle::kHistoryPoint, i, "", ""};
    Features().insert("the history failed");
  }
  for (const Phase& phase : phases) {
    const bool catch_up = phase.end.has_value();
    if (stopped && catch_up) {
      if (!phase.jobs.empty()) Features().insert("due after a failed one");
      ExpectThat(phase.events.empty(), 7, [&] {
        return "the catch-up of " + Quoted(phase.base) +
               " was made after a period end that failed";
      });
      continue;
    }
    if (early) {
      ExpectThat(phase.events.empty(), 7, [&] {
        return "the copies of " + Quoted(phase.base) + " came after " +
               Words(*early);
      });
      continue;
    }
    const std::optional<FailureSeen> first =
        CheckPhase(run, phase, held.has_value());
    if (catch_up) {
      Features().insert(first ? "catch-up period failed" : "catch-up period");
      if (first) {
        stopped = true;
        if (!held) held = first;
      }
    } else {
      today = first;
    }
  }

  std::optional<FailureSeen> console;
  for (std::size_t i = 0; i < events.size() && !console; ++i)
    if (events[i].call == Call::kWriteConsole && events[i].failure)
      console =
          FailureSeen{events[i].failure, oracle::kConsolePoint, i, "", ""};

  std::optional<FailureSeen> reported = early;
  if (!reported) reported = held;
  if (!reported) reported = today;
  if (!reported) reported = console;
  if (held && today) Features().insert("failed in the catch-up and today");
  CheckReport(run, expected, reported);
}

}  // namespace kepstamp::fuzz
