// The oracle's preview. Names are shown as the console shows them, by the
// program's own escaping: that is how a name is written, not what the
// preview says of it.
#include "tests/fuzz/oracle_preview.h"

#include "core/shown_name.h"
#include "tests/fuzz/oracle.h"
#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz::oracle {
namespace {

const char* PeriodWords(Period period) {
  switch (period) {
    case Period::kDaily:
      return "daily";
    case Period::kWeekly:
      return "weekly";
    case Period::kMonthly:
      return "monthly";
    case Period::kNone:
      break;
  }
  return "no period";
}

std::string Slashed(const Day& day) {
  DateTime when;
  when.year = day.year;
  when.month = day.month;
  when.day = day.day;
  return SlashedDate(when);
}

// An arrow and a target stand for kCopy alone. Every other fate, a refusal included, takes its
// words from FateWords after "not copied".
std::string MemberLines(const std::vector<MemberFate>& plan) {
  if (plan.empty()) return "Members: none\n";
  std::string text = "Members:\n";
  for (const MemberFate& member : plan) {
    text += "  " + ShownName(member.member);
    if (member.fate == Fate::kCopy)
      text += " -> " + ShownName(member.target) + "\n";
    else
      text += std::string(": not copied, ") + FateWords(member.fate) + "\n";
  }
  return text;
}

// The minute counts from midnight: 1438 gives hour 23 and minute 58, shown as "11:58 PM".
std::string ClockOf(int minute) {
  DateTime when;
  when.hour = minute / 60;
  when.minute = minute % 60;
  return ClockTime(when);
}

// What a caught-up period end's header says after its name.
std::string Note(const CaughtUpEnd& end) {
  // Without a recorded copy there is nothing to complete or replace, and the header ends after the
  // base. The fields read below matter only when recorded_at is set.
  if (!end.recorded_at) return "";
  if (end.completion)
    return ", completed after its copy of " + ClockOf(end.recorded_minute);
  return ", replacing the copy of " + Slashed(end.recorded_on);
}

// A completion that makes nothing is not shown.
bool Shown(const CaughtUpEnd& end) {
  // A missed period end is shown even when its plan is empty or makes nothing. The plan is looked
  // through for completions alone, and a refused member is enough to show one.
  if (!end.completion) return true;
  for (const MemberFate& member : end.plan)
    if (member.fate == Fate::kCopy || member.fate == Fate::kMakeAgain ||
        Refused(member.fate))
      return true;
  return false;
}

// Each member gets its target and one verdict. kChangedAfter is worded here because FateWords has
// nothing for it. The words of kMadeAlready and kMakeAgain stand alone, while the remaining fates,
// refusals among them, follow "not made".
std::string CatchUpLines(const CaughtUpEnd& end) {
  const std::string day = Slashed(end.day);
  std::string text =
      "Catch-up for " + day + ", as " + ShownName(end.base) + Note(end) + ":";
  // The README names no line for a period end without a member to copy;
  // the program says so on the same line.
  if (end.plan.empty()) return text + " no member to copy\n";
  text += "\n";
  for (const MemberFate& member : end.plan) {
    text += "  " + ShownName(member.member) + " -> " +
            ShownName(member.target) + ": ";
    if (member.fate == Fate::kCopy)
      text += "to be made\n";
    else if (member.fate == Fate::kChangedAfter)
      text += "not made, changed after " + day + "\n";
    else if (member.fate == Fate::kMadeAlready ||
             member.fate == Fate::kMakeAgain)
      text += std::string(FateWords(member.fate)) + "\n";
    else
      text += std::string("not made, ") + FateWords(member.fate) + "\n";
  }
  return text;
}

}  // namespace

// A keep of 0 stands for no /K:n and gives no line. One period end has its own wording, so the
// number appears from 2 on: "the 3 newest period ends:".
std::string OldCopiesHead(const Expectation& expected) {
  const int kept = expected.command.keep;
  if (kept == 0) return "";
  if (kept == 1) return "Old copies, keeping those of the newest period end:";
  return "Old copies, keeping those of the " + std::to_string(kept) +
         " newest period ends:";
}

// An empty optional means the plan alone does not settle the line, and the caller has to work out
// which old copies go.
std::optional<std::string> OldCopiesKnownEnd(const Expectation& expected) {
  if (!expected.copying_day) return " none, no period\n";
  bool copies = false;
  for (const MemberFate& member : expected.copying_plan) {
    // Returning from inside the loop lets a refusal win wherever it stands in the plan, even when
    // no other member would be copied.
    if (Refused(member.fate)) return " none removed, as a copy is refused\n";
    // A member that is its own target is left as it is: no copy made.
    copies = copies || (member.fate == Fate::kCopy &&
                        !SameName(member.member, member.target));
  }
  if (!copies) return " none removed, as no copy is made\n";
  return std::nullopt;
}

// Builds the warnings in the order they are shown: the set with nothing to copy first, then the
// missed period end.
std::vector<std::string> PreviewWarnings(const Expectation& expected) {
  std::vector<std::string> warnings;
  bool copies = false;
  // A refused member counts as one to copy here, so the warning is kept for sets where no member
  // even came up for copying. Unlike in OldCopiesKnownEnd, a member that is its own target counts
  // too.
  for (const MemberFate& member : expected.copying_plan)
    copies = copies || member.fate == Fate::kCopy || Refused(member.fate);
  // Without a copying day no log line is written either, so there is nothing to warn of. An empty
  // plan and a plan of uncopied members get different words.
  if (expected.copying_day && !copies) {
    const std::string where = expected.directory_path.empty()
                                  ? "the current directory"
                                  : ShownName(expected.directory_path);
    warnings.push_back(
        "the set \"" + ShownName(expected.command.search_name) + "\" " +
        (expected.copying_plan.empty() ? "has no member"
                                       : "has no member to copy") +
        " in " + where +
        ": nothing is copied, yet the log line is written, as on DOS");
  }
  if (expected.last_missed)
    warnings.push_back("the period end of " + Slashed(*expected.last_missed) +
                       " has no line in the log");
  return warnings;
}

std::vector<std::string> CatchUpWarnings(const Expectation& expected) {
  std::vector<std::string> warnings;
  const std::string start = "kepstamp: warning: ";
  const History& history = expected.history;
  // The two kinds of unrecorded line differ in the reason given; anything that is neither kNone
  // nor kAfterToday is worded as too old.
  if (history.newest_unrecorded != History::Unrecorded::kNone)
    warnings.push_back(
        start + "the newest line of the set \"" +
        ShownName(expected.command.search_name) + "\" in the log, of " +
        ShownName(history.newest_date) + ", " +
        (history.newest_unrecorded == History::Unrecorded::kAfterToday
             ? "is dated after today (was the clock ahead when it was "
               "written?)"
             : "is more than 366 days old (was the clock wrong when it was "
               "written?)") +
        ": it records no copy, and the catch-up goes by the lines before "
        "it\n");
  int missed = 0;
  const CaughtUpEnd* oldest = nullptr;
  // Completions are left out of the count, as their day has a copy already. The first entry left
  // is taken as the oldest, which relies on expected.missed running from old to new.
  for (const CaughtUpEnd& end : expected.missed) {
    if (end.completion) continue;
    if (missed++ == 0) oldest = &end;
  }
  // A reach of 31 days is silent and one of 32 warns. Without a last copy there is no date to
  // name, and no warning.
  if (history.last_copy && oldest &&
      DayNumber(expected.today) - DayNumber(oldest->day) > 31)
    warnings.push_back(
        start + "catching up " + std::to_string(missed) +
        (missed == 1 ? " missed period end" : " missed period ends") +
        " back to " + Slashed(oldest->day) + "; the set's last copy is of " +
        Slashed(*history.last_copy) + "\n");
  return warnings;
}

// Puts the text together in the order of the screen: the set, today, the members, the log line
// and, with /C, the catch-up. The problems and warnings are not part of it.
std::string PreviewText(const Expectation& expected) {
  const Command& command = expected.command;
  std::string text = "File set: " + ShownName(command.search_name) + ", " +
                     PeriodWords(command.period) + "\n";
  text += "Today: " + Slashed(expected.today);
  const std::string replacing =
      expected.replaced_saturday
          ? ", replacing the copy of " + Slashed(*expected.replaced_saturday)
          : "";
  // The empty optional is tested first because both later branches read the copying day. The
  // replaced Saturday is added in those two alone.
  if (!expected.copying_day)
    text += ", closes no period; no day ever does\n";
  else if (*expected.copying_day == expected.today)
    text += ", closes the period: copies as " +
            ShownName(expected.copying_base) + replacing + "\n";
  else
    text += ", closes no period; next copying day " +
            Slashed(*expected.copying_day) + ", copies as " +
            ShownName(expected.copying_base) + replacing + "\n";
  text += MemberLines(expected.copying_plan);
  if (expected.copying_day) {
    // The line of that day, at the time of day of the preview.
    DateTime then = *expected.reading;
    // Only the date changes, so the line shows the copying day with the clock time of the reading.
    // The reading must be set whenever there is a copying day.
    then.year = expected.copying_day->year;
    then.month = expected.copying_day->month;
    then.day = expected.copying_day->day;
    std::string line =
        LogLine(command.search_name, expected.copying_base, then);
    line.resize(line.size() - 2);  // its CR LF
    text += "Log line: " + ShownName(line) + "\n";
  }
  if (!command.catch_up) return text;
  // Becomes true once a period end has really been printed. Completions that Shown leaves out do
  // not count, so the closing "none" line can still follow them.
  bool shown = false;
  for (const CaughtUpEnd& end : expected.missed) {
    if (!Shown(end)) continue;
    text += CatchUpLines(end);
    shown = true;
  }
  // Exactly one branch is taken. The empty statement keeps a "none" line from following printed
  // period ends. A history that could not be read is told before last_copy is looked at, so that
  // "none missed" is not claimed from it.
  if (command.period == Period::kNone)
    text += "Catch-up: none, no period\n";
  else if (shown)
    ;
  else if (expected.history_failure != 0)
    text +=
        "Catch-up: none, " + ShownName(expected.log_name) + " cannot be read\n";
  else if (expected.history.last_copy)
    text += "Catch-up: none missed since " +
            Slashed(*expected.history.last_copy) + "\n";
  else
    text += "Catch-up: none\n";
  return text;
}

}  // namespace kepstamp::fuzz::oracle
