// The situations in which faults of the catch-up, the log and the copies
// hide, each noted on a branch of its own: libFuzzer keeps an input that
// reaches a new branch, so that it goes on from there, and the replay's
// --choose keeps one input for each.
#include "tests/fuzz/oracle_names.h"
#include "tests/fuzz/whole_run_check_parts.h"
#include "tests/fuzz/whole_run_events.h"

namespace kepstamp::fuzz {
namespace {

// The text itself is the key put into Features(), so rewording a waypoint makes it a different
// one.
void Note(const char* waypoint) { Features().insert(waypoint); }

}  // namespace

// Works from the expectation first, then from the logs as they stood before the run, and last from
// the events of the run itself. It only adds waypoints and judges nothing.
void NoteWaypoints(const RunRecord& run, const oracle::Expectation& expected) {
  // Without a plan nothing is noted, not even the waypoints on logs and events further down.
  if (!expected.planned) return;
  const std::size_t missed = expected.missed.size();
  // The thresholds overlap on purpose of counting: 12 missed ends note both two and ten, but not a
  // year.
  if (missed >= 2) Note("two missed period ends");
  if (missed >= 10) Note("ten missed period ends");
  if (missed >= 300) Note("a year of missed period ends");
  using Unrecorded = oracle::History::Unrecorded;
  const oracle::History& history = expected.history;
  if (history.newest_unrecorded == Unrecorded::kAfterToday)
    Note("the set's newest line is after today");
  if (history.newest_unrecorded == Unrecorded::kLongAgo)
    Note("the set's newest line is more than a year back");
  if (history.last_copy && history.after_mark)
    Note("the set's line follows a Ctrl-Z");
  // The limit is strict: 366 days apart, as the same date across a leap day can be, is not noted,
  // while 367 is. The test of last_copy must come first, since it is dereferenced here.
  if (history.last_copy && oracle::DayNumber(expected.today) -
                                   oracle::DayNumber(*history.last_copy) >
                               366)
    Note("the set's last copy is more than a year back");
  if (history.names_shared) Note("another set's line shares the names");
  if (history.read_in_dos) Note("a line of the set in code page 437");
  if (history.byte_order_mark && history.last_copy)
    Note("a history after a byte-order mark");
  if (expected.history_failure != 0) Note("the history cannot be read");
  for (const oracle::CaughtUpEnd& end : expected.missed) {
    if (end.completion) Note("an early copy completed");
    // An end that completes an early copy is left to the waypoint above, even if it also replaces
    // the last copy's.
    if (end.replaces_own && !end.completion)
      Note("a missed end replaces the last copy's");
  }
  bool todays_name = false;
  for (const oracle::CaughtUpEnd& end : expected.missed) {
    // 86400 seconds are 24 hours, so an end of 82800 notes the short one, 90000 the long one and
    // an ordinary day neither.
    if (end.seconds < 86400) Note("a missed period end of 23 hours");
    if (end.seconds > 86400) Note("a missed period end of 25 hours");
    todays_name = todays_name || end.base == expected.todays_base;
    for (const oracle::MemberFate& member : end.plan) {
      if (member.fate == oracle::Fate::kCopy) Note("a catch-up copy due");
      if (member.fate == oracle::Fate::kMadeAlready)
        Note("a catch-up copy made already");
      if (member.fate == oracle::Fate::kMakeAgain)
        Note("a catch-up copy made again");
      if (oracle::Refused(member.fate)) Note("a catch-up copy refused");
    }
  }
  if (todays_name) Note("a missed period end has today's name");
  for (const auto& [name, id] : run.before.directory) {
    const Node& node = run.before.nodes[static_cast<std::size_t>(id)];
    if (!oracle::IsLogName(name)) continue;
    if (node.data.size() > oracle::kHistoryWindow)
      Note("a log longer than the history window");
    std::size_t marks = 0;
    // Only the last 128 bytes count: a log of 200 starts at 72, a log of 50 at 0, as the
    // subtraction would otherwise wrap.
    const std::size_t from =
        node.data.size() > 128 ? node.data.size() - 128 : 0;
    // Byte 26 is Ctrl-Z; the marks need not be adjacent, nor the very last bytes.
    for (std::size_t i = from; i < node.data.size(); ++i)
      marks += node.data[i] == 26 ? 1 : 0;
    if (marks >= 2) Note("a log ending in two Ctrl-Z");
  }
  int made = 0;
  for (const Event& event : run.system.events) {
    made += Made(event) ? 1 : 0;
    // All three must hold: the write carried text, it reported a failure, and the log is
    // append-only.
    if (event.call == Call::kWriteRecordLine && !event.text.empty() &&
        event.failure != kNoFailure && AppendOnly(run, event.name))
      Note("an append-only log kept a line that failed");
  }
  // Exactly one copy counts here, whereas the case-blind waypoint takes one or more.
  if (made == 1) Note("one copy made");
  if (run.system.files.case_blind && made > 0)
    Note("a copy made in a case-blind directory");
}

}  // namespace kepstamp::fuzz
