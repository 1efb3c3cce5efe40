// The warnings of command lines that can never copy, and of empty sets.
#include "app/warnings.h"

#include "app/directory_words.h"
#include "calendar/date_text.h"
#include "calendar/missed_period_ends.h"
#include "core/shown_name.h"

namespace kepstamp {
namespace {

// Builds the warnings as text and prints nothing, leaving the output to the caller. An empty
// string or an empty vector means there is nothing to warn of. The empty-set warning passes from
// HasNothingToCopy through NothingToCopy, which gives bare words, to WarningLine, which adds this
// prefix and the line feed. The far-back and modified-later warnings check no threshold
// themselves: they only word what the caller has already decided.
constexpr std::string_view kWarning = "kepstamp: warning: ";

std::string Slashed(const DateTime& date) {
  return DateText(date, DatePattern::kSlashedDate);
}

// The quotes show where a name that holds blanks begins and ends.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += ShownName(text);
  quoted += '"';
  return quoted;
}

// The words of the set name after its first, as the blanks part them.
std::vector<std::string_view> LaterWords(std::string_view name) {
  // The views point into the caller's text, which must outlive them. "SALES -D  X" gives "-D" and
  // "X": the search starts at the first blank, so "SALES" is passed over, and a run of blanks
  // parts words only once.
  std::vector<std::string_view> words;
  std::size_t at = name.find(' ');
  while (at != std::string_view::npos) {
    const std::size_t start = name.find_first_not_of(' ', at);
    // Trailing blanks end the search here, so no word in the result is empty; the caller's
    // word.front() relies on that.
    if (start == std::string_view::npos) break;
    at = name.find(' ', start);
    words.push_back(name.substr(start, at == std::string_view::npos
                                           ? std::string_view::npos
                                           : at - start));
  }
  return words;
}

}  // namespace

std::vector<std::string> CommandLineWarnings(const ParsedCommandLine& command) {
  std::vector<std::string> warnings;
  const std::string& name = command.search_name;
  // This check and the next are independent, so one command line can get both warnings.
  if (!command.keep_refused.empty()) {
    warnings.push_back(std::string(kWarning) + Quoted(command.keep_refused) +
                       " names no number of period ends to keep from 1 to " +
                       std::to_string(kMostKept) +
                       " (/K:n): no copy is removed\n");
  }
  if (command.period == Period::kNone) {
    warnings.push_back(std::string(kWarning) + Quoted(command.options) +
                       " selects no period: the set " + Quoted(name) +
                       " is never copied (the periods are /D, /W and /M)\n");
  }
  // DOS reads everything before the first "/" as the name: "SALES -D" is
  // one name, of a set that has no member.
  const std::vector<std::string_view> later = LaterWords(name);
  // The first word with a dash ends the function: "SALES -D -P" is warned of once, for "-D", and
  // the blank in the name is not reported as well.
  for (std::string_view word : later) {
    if (word.front() != '-') continue;
    warnings.push_back(std::string(kWarning) + Quoted(word) +
                       " is taken as part of the set name " + Quoted(name) +
                       ", as on DOS: options start with / (/D, /W, /M, /P, "
                       "/C, /K:n)\n");
    return warnings;
  }
  if (!later.empty()) {
    warnings.push_back(std::string(kWarning) + "the set name " + Quoted(name) +
                       " holds a blank, which no DOS file name holds\n");
  }
  return warnings;
}

// An empty plan counts as nothing to copy, since the loop then finds no member that qualifies.
bool HasNothingToCopy(const CopyPlan& plan) {
  for (const PlannedMember& member : plan) {
    if (Qualifies(member.decision)) return false;
  }
  return true;
}

std::string NothingToCopy(const std::string& search_name, const CopyPlan& plan,
                          std::string_view directory) {
  if (!HasNothingToCopy(plan)) return {};
  // An empty plan reads "has no member"; a plan whose members all fail to qualify reads "has no
  // member to copy".
  return "the set " + Quoted(search_name) +
         (plan.empty() ? " has no member" : " has no member to copy") +
         InDirectory(directory) +
         ": nothing is copied, yet the log line is written, as on DOS";
}

std::string WarningLine(std::string_view words) {
  return std::string(kWarning) + std::string(words) + "\n";
}

std::string NothingToCopyWarning(const std::string& search_name,
                                 const CopyPlan& plan,
                                 std::string_view directory) {
  const std::string nothing = NothingToCopy(search_name, plan, directory);
  // Without this test, a plan with something to copy would still give a line with the prefix
  // alone.
  if (nothing.empty()) return {};
  return WarningLine(nothing);
}

std::string FarBackWarning(int missed, const DateTime& oldest,
                           const DateTime& last_copy) {
  return std::string(kWarning) + "catching up " + std::to_string(missed) +
         (missed == 1 ? " missed period end" : " missed period ends") +
         " back to " + Slashed(oldest) + "; the set's last copy is of " +
         Slashed(last_copy) + "\n";
}

std::string UnrecordedLineWarning(const std::string& search_name,
                                  const SetHistory& history) {
  std::string why;
  // There is no default case: a new enumerator without a case here would leave the reason blank in
  // the sentence below.
  switch (history.newest_unrecorded) {
    case UnrecordedLine::kNone:
      return {};
    case UnrecordedLine::kAfterToday:
      why = "is dated after today (was the clock ahead when it was written?)";
      break;
    case UnrecordedLine::kLongAgo:
      why = "is more than " + std::to_string(kCatchUpDays) +
            " days old (was the clock wrong when it was written?)";
      break;
  }
  return std::string(kWarning) + "the newest line of the set " +
         Quoted(search_name) + " in the log, of " +
         ShownName(history.newest_date) + ", " + why +
         ": it records no copy, and the catch-up goes by the lines before "
         "it\n";
}

std::string ModifiedAfterTheRunWarning(const std::string& member,
                                       const DateTime& modified) {
  return std::string(kWarning) + ShownName(member) + " was modified on " +
         Slashed(modified) + " at " +
         DateText(modified, DatePattern::kClockTime) +
         ", after this run's time: is the clock right?\n";
}

}  // namespace kepstamp
