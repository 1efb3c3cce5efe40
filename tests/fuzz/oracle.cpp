// The oracle's expectation of one run.
#include "tests/fuzz/oracle.h"

#include "tests/fuzz/oracle_names.h"
#include "tests/fuzz/oracle_preview.h"

namespace kepstamp::fuzz::oracle {

// Fills one Expectation from the situation in a single pass. Each early return leaves the later
// fields at their defaults, so planned tells whether the plans below were worked out at all.
// Today's plan comes first, then the history, the missed period ends drawn from it, and last the
// next copying day. The missed ends need the history, and every plan comes from one Names built on
// the listing before the run.
Expectation Expect(const Situation& situation) {
  Expectation expected;
  expected.command = ReadCommand(situation.command_text);
  const Command& command = expected.command;
  expected.reading = situation.reading;
  expected.directory_path = situation.directory_path;
  if (!command.runs || !situation.reading) return expected;
  expected.today = DayOf(*situation.reading);
  const Day& today = expected.today;
  expected.in_range = today.year >= 1753 && today.year <= 2078;
  if (!expected.in_range) return expected;
  expected.name_failure = SetNameFailure(command.search_name);
  if (expected.name_failure != 0) return expected;
  expected.planned = true;

  const std::string& name = command.search_name;
  const Period period = command.period;
  expected.copy_due = ClosesPeriod(period, today);
  expected.todays_base = TargetBase(name, period, today);
  const Names names(situation.directory, name);
  expected.todays_plan = names.PlanFor(expected.todays_base);
  // The log the listing finds: spelt as usual, else its first spelling.
  std::optional<std::string> first_log;
  bool usual_log = false;
  for (const Listed& entry : situation.directory) {
    if (!IsLogName(entry.name)) continue;
    if (!first_log) first_log = entry.name;
    usual_log = usual_log || entry.name == "Kepstamp.log";
  }
  expected.log_name =
      usual_log ? "Kepstamp.log" : first_log.value_or("Kepstamp.log");
  if ((command.catch_up || command.preview) && period != Period::kNone) {
    // A failed read leaves the history empty and, through the test below, skips the missed ends. A
    // log that is merely absent also leaves it empty but still goes on to them.
    if (situation.log_failure != 0)
      expected.history_failure = situation.log_failure;
    else if (situation.log)
      expected.history = ReadHistory(*situation.log, name, period, today);
  }
  if (expected.history_failure == 0 && period != Period::kNone &&
      (command.catch_up || command.preview)) {
    const History& history = expected.history;
    // With /K:n the last n missed ones only: older ones would be removed at
    // once. An early copy's completion is no missed period end.
    std::vector<MissedEnd> ends;
    int missed_later = 0;
    const std::vector<MissedEnd> all =
        MissedPeriodEnds(name, period, today, history);
    // Walks newest first so that the count favours the latest ends, and inserts at the front to
    // restore the order. With keep at 2 and missed ends A, B, C, it takes C and B, then A raises
    // the count to 3 and is skipped.
    for (auto end = all.rbegin(); end != all.rend(); ++end) {
      if (command.keep > 0 && !end->completion && ++missed_later > command.keep)
        continue;
      ends.insert(ends.begin(), *end);
    }
    for (const MissedEnd& end : ends) {
      if (history.last_copy && !end.completion) expected.last_missed = end.day;
      if (!command.catch_up) continue;
      CaughtUpEnd caught_up;
      caught_up.day = end.day;
      caught_up.base = end.base;
      caught_up.completion = end.completion;
      caught_up.replaces_own = end.replaces_own;
      caught_up.closed_at = situation.start_of_day(NextDay(end.day));
      // Two day starts are subtracted because a day with a clock change does not last 86400
      // seconds.
      caught_up.seconds = caught_up.closed_at - situation.start_of_day(end.day);
      if ((end.completion || end.replaces_own) && history.recorded_minute) {
        caught_up.recorded_on = history.recorded_on;
        caught_up.recorded_minute = *history.recorded_minute;
        caught_up.recorded_at = situation.local_minute(
            history.recorded_on, *history.recorded_minute);
      }
      caught_up.plan =
          names.CatchUpPlanFor(end.base, caught_up.closed_at, end.completion,
                               end.replaces_own, caught_up.recorded_at);
      expected.missed.push_back(std::move(caught_up));
    }
    if (command.catch_up)
      expected.catch_up_warnings = CatchUpWarnings(expected);
  }
  Day day = today;
  // The longest wait is a monthly one from 1 February 1900, 58 days ahead to 31 March, so 62 steps
  // reach every closing day.
  for (int ahead = 0; ahead < 62 && period != Period::kNone; ++ahead) {
    if (ClosesPeriod(period, day)) {
      expected.copying_day = day;
      break;
    }
    day = NextDay(day);
  }
  expected.copying_plan = names.PlanFor("");
  if (expected.copying_day) {
    expected.copying_base = TargetBase(name, period, *expected.copying_day);
    expected.copying_plan = names.PlanFor(expected.copying_base);
    // Rounding can give Saturdays a week apart the same week number: 25 January and 1 February
    // 2020 both come to 4.
    const Day week_before = DaysLater(*expected.copying_day, -7);
    if (period == Period::kWeekly &&
        TargetBase(name, period, week_before) == expected.copying_base)
      expected.replaced_saturday = week_before;
  }
  return expected;
}

}  // namespace kepstamp::fuzz::oracle
