// 9: the next day's run takes up where a run that failed left off: every
// period end that run was due to make after the last one it recorded is
// due to the next one (with /K:n, when it is among the last n missed),
// which the oracle then holds to making it.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/oracle_names.h"
#include "tests/fuzz/whole_run_check_parts.h"
#include "tests/fuzz/whole_run_events.h"

namespace kepstamp::fuzz {

void CheckNextRunTakesUp(const RunRecord& first,
                         const oracle::Expectation& first_expected,
                         const oracle::Expectation& next_expected) {
  SetRunChecked(&first.system);
  if (!first_expected.planned || !next_expected.planned ||
      next_expected.history_failure != 0)
    return;
  // What the first run was due to record: its caught-up period ends and,
  // on a copying day, today.
  std::vector<std::pair<oracle::Day, std::string>> due;
  for (const oracle::CaughtUpEnd& end : first_expected.missed)
    due.emplace_back(end.day, end.base);
  if (first_expected.copy_due)
    due.emplace_back(first_expected.today, first_expected.todays_base);
  // The history stops at the set's last copy as the log now records it
  // (a line an append-only log could not take back records one too): the
  // next run takes up every period end after it. A log whose history
  // records none (its lines after junk a DOS program left) tells of no
  // period end, and the next run makes the last one alone.
  const std::optional<oracle::Day>& stops = next_expected.history.last_copy;
  if (!stops) return;
  const oracle::Day window =
      oracle::DaysLater(next_expected.today, -oracle::kCatchUpDays);
  for (const auto& [day, base] : due) {
    if (!(*stops < day) || day < window) continue;
    // Today's copies of the next run take that name: they are made anyway.
    if (next_expected.copy_due &&
        oracle::Upper(base) == oracle::Upper(next_expected.todays_base))
      continue;
    bool taken_up = false;
    int later_missed = 0;
    for (const oracle::CaughtUpEnd& end : next_expected.missed) {
      taken_up = taken_up || end.day == day;
      if (!end.completion && day < end.day) ++later_missed;
    }
    // With /K:n the next run makes the last n missed ones only: an older
    // one would be removed at once.
    const int kept = next_expected.command.keep;
    if (!taken_up && kept > 0 && later_missed >= kept) continue;
    Features().insert("a failed catch-up taken up by the next run");
    // A structured binding cannot be captured.
    const std::string name = oracle::Upper(base);
    ExpectThat(taken_up, 9, [&name] {
      return "the next day's run does not take up the period end " + name +
             ", after the last one the log records";
    });
  }
}

}  // namespace kepstamp::fuzz
