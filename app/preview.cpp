// The preview (/P). Its wording is documented in the README and the manual
// page; scripts may read it, so it changes only with them.
#include "app/preview.h"

#include "app/pruning.h"
#include "calendar/date_text.h"
#include "calendar/repeated_weekly_name.h"
#include "copyset/copy_plan.h"
#include "core/shown_name.h"
#include "records/activity_log.h"

namespace kepstamp {
namespace {

std::string Slashed(const DateTime& date) {
  return DateText(date, DatePattern::kSlashedDate);
}

std::string MemberLines(const CopyPlan& plan) {
  if (plan.empty()) return "Members: none\n";
  std::string text = "Members:\n";
  for (const PlannedMember& member : plan) {
    text += "  " + ShownName(member.source);
    if (member.decision == MemberDecision::kCopy)
      text += " -> " + ShownName(member.target) + "\n";
    else
      text += ": not copied, " + std::string(DecisionReason(member.decision)) +
              "\n";
  }
  return text;
}

std::string ClockTime(const DateTime& time) {
  return DateText(time, DatePattern::kClockTime);
}

// What the header of a period adds after its name: that it completes the
// set's last copy, or replaces its copies under their shared name.
std::string CatchUpNote(const CatchUpPeriod& period) {
  if (!period.recorded_line) return "";
  if (period.kind == CatchUpKind::kCompletion)
    return ", completed after its copy of " + ClockTime(period.recorded_time);
  return ", replacing the copy of " + Slashed(period.recorded_time);
}

// A completion with nothing to make again is no catch-up at all.
bool MakesSomething(const CatchUpPlan& plan) {
  for (const CatchUpCopy& copy : plan.copies) {
    if (copy.decision == CatchUpDecision::kMake ||
        copy.decision == CatchUpDecision::kMakeAgain ||
        copy.decision == CatchUpDecision::kRefused)
      return true;
  }
  return false;
}

// ", replacing the copy of mm/dd/yy" when a weekly copying day takes the
// name of the Saturday before it; empty otherwise.
std::string ReplacedCopyNote(Period period, const DateTime& copying_day) {
  if (period != Period::kWeekly) return "";
  std::optional<DateTime> earlier = EarlierSaturdayOfTheSameName(copying_day);
  if (!earlier) return "";
  return ", replacing the copy of " + Slashed(*earlier);
}

}  // namespace

std::string FormatPreviewHead(const RunState& state) {
  const ParsedCommandLine& command = state.command;
  std::string text = "File set: " + ShownName(command.search_name) + ", " +
                     std::string(PeriodName(command.period)) + "\n";
  // The copying run this preview speaks of: today's, or the next one; with
  // none, the plan's members have no period.
  const std::optional<CopyingDay>& copying = state.copying_day;
  const std::string target_base = copying ? copying->target_base : "";

  text += "Today: " + Slashed(state.today);
  if (state.copy_due && copying)
    text += ", closes the period: copies as " + ShownName(target_base) +
            ReplacedCopyNote(command.period, copying->date) + "\n";
  else if (copying)
    text += ", closes no period; next copying day " + Slashed(copying->date) +
            ", copies as " + ShownName(target_base) +
            ReplacedCopyNote(command.period, copying->date) + "\n";
  else
    text += ", closes no period; no day ever does\n";

  // The plan of that copying run, the one a run of that day makes.
  text += MemberLines(state.copy_plan);

  if (copying) {
    text += "Log line: " +
            ShownName(FormatLogLine(command.search_name, target_base,
                                    copying->date)) +
            "\n";
  }
  return text;
}

std::string FormatCaughtUpPeriod(const CatchUpPlan& plan) {
  if (plan.period.kind == CatchUpKind::kCompletion && !MakesSomething(plan))
    return {};
  const std::string end = Slashed(plan.period.period_end);
  std::string text = "Catch-up for " + end + ", as " +
                     ShownName(plan.period.target_base) +
                     CatchUpNote(plan.period) + ":";
  if (plan.copies.empty()) return text + " no member to copy\n";
  text += "\n";
  for (const CatchUpCopy& copy : plan.copies) {
    text +=
        "  " + ShownName(copy.source) + " -> " + ShownName(copy.target) + ": ";
    switch (copy.decision) {
      case CatchUpDecision::kMake:
        text += "to be made\n";
        break;
      case CatchUpDecision::kMakeAgain:
        text += "to be made again, changed after its copy\n";
        break;
      case CatchUpDecision::kMadeAlready:
        text += "made already, from the member as it is\n";
        break;
      case CatchUpDecision::kTargetExists:
        text += "not made, a copy of that name exists\n";
        break;
      case CatchUpDecision::kUnchangedSinceCopy:
        text += "not made, unchanged since its copy\n";
        break;
      case CatchUpDecision::kChangedAfter:
        text += "not made, changed after " + end + "\n";
        break;
      case CatchUpDecision::kRefused:
        text += "not made, " + std::string(DecisionReason(copy.refusal)) + "\n";
        break;
    }
  }
  return text;
}

std::string FormatNoCatchUp(const RunState& state, bool any_shown) {
  const ParsedCommandLine& command = state.command;
  if (!command.catch_up || any_shown) return {};
  if (command.period == Period::kNone) return "Catch-up: none, no period\n";
  if (state.history_failure)
    return "Catch-up: none, " + ShownName(state.record_names.log) +
           " cannot be read\n";
  if (const std::optional<LastCopy>& last = state.history.last_copy)
    return "Catch-up: none missed since " + Slashed(last->period_end) + "\n";
  return "Catch-up: none\n";
}

std::string FormatOldCopies(const RunState& state) {
  if (state.command.keep == 0) return "";
  const int kept = state.command.keep;
  std::string text = kept == 1
                         ? "Old copies, keeping those of the newest period end:"
                         : "Old copies, keeping those of the " +
                               std::to_string(kept) + " newest period ends:";
  if (!state.copying_day) return text + " none, no period\n";
  if (!state.pruning) {
    return text + (CopiesOfThePlan(state.copy_plan) == PlannedCopies::kRefused
                       ? " none removed, as a copy is refused\n"
                       : " none removed, as no copy is made\n");
  }
  if (!state.pruning->none_removed.empty())
    return text + " none removed (see the warnings)\n";
  if (state.pruning->old_copies.empty()) return text + " none to remove\n";
  text += "\n";
  for (const NamedCopy& old : state.pruning->old_copies)
    text += "  " + ShownName(old.name) + ", of " + Slashed(old.period_end) +
            ": to be removed\n";
  return text;
}

}  // namespace kepstamp
