// The preview (/P). Its wording is documented in the README and the manual
// page; scripts may read it, so it changes only with them.
#include "app/preview.h"

#include "calendar/date_text.h"
#include "calendar/period_dates.h"
#include "calendar/target_base.h"
#include "copyset/copy_plan.h"
#include "copyset/member_rules.h"
#include "copyset/shown_name.h"
#include "records/activity_log.h"

namespace kepstamp {
namespace {

std::string PeriodName(const std::string& code) {
  if (code == "D") return "daily";
  if (code == "W") return "weekly";
  if (code == "M") return "monthly";
  return "no period";
}

std::string Slashed(const DateTime& date) {
  return DateText(date, DatePattern::kSlashedDate);
}

std::string MemberLine(const DirectoryEntry& member, const CopyPlan& plan,
                       const std::string& target_base,
                       const SpecialExtensions& special) {
  std::string line = "  " + ShownName(member.name);
  if (!member.regular_file) return line + ": not copied, not a regular file\n";
  if (!MemberQualifies(member.name, special))
    return line +
           ": not copied, extension neither three digits nor USE or LOG\n";
  if (target_base.empty()) return line + ": not copied, no period\n";
  for (const PlannedCopy& copy : plan) {
    if (copy.source != member.name) continue;
    if (!copy.refusal.empty())
      return line + ": not copied, " + copy.refusal + "\n";
    return line + " -> " + ShownName(copy.target) + "\n";
  }
  return line + " -> " + ShownName(TargetName(target_base, member.name)) + "\n";
}

std::string CatchUpLines(const CatchUpPlan& plan) {
  std::string text = "Catch-up for " + Slashed(plan.period_end) + ", as " +
                     ShownName(plan.target_base) + ":";
  if (plan.copies.empty()) return text + " no member to copy\n";
  text += "\n";
  for (const CatchUpCopy& copy : plan.copies) {
    text +=
        "  " + ShownName(copy.source) + " -> " + ShownName(copy.target) + ": ";
    switch (copy.decision) {
      case CatchUpDecision::kMake:
        text += "to be made\n";
        break;
      case CatchUpDecision::kTargetExists:
        text += "not made, a copy of that name exists\n";
        break;
      case CatchUpDecision::kChangedAfter:
        text += "not made, changed after " + Slashed(plan.period_end) + "\n";
        break;
    }
  }
  return text;
}

// ", replacing the copy of mm/dd/yy" when a weekly copying day takes the
// name of the Saturday before it; empty otherwise.
std::string ReplacedCopyNote(const std::string& period_code,
                             const DateTime& copying_day) {
  if (period_code != "W") return "";
  std::optional<DateTime> earlier = EarlierSaturdayOfTheSameName(copying_day);
  if (!earlier) return "";
  return ", replacing the copy of " + Slashed(*earlier);
}

}  // namespace

std::optional<DateTime> EarlierSaturdayOfTheSameName(const DateTime& saturday) {
  const DateTime earlier = AddDays(saturday, -7);
  // The name without a search name is the period's part of it alone.
  if (BuildTargetBase("", "W", earlier) != BuildTargetBase("", "W", saturday))
    return std::nullopt;
  return earlier;
}

std::string FormatPreview(const PreviewFacts& facts) {
  std::string text = "File set: " + ShownName(facts.search_name) + ", " +
                     PeriodName(facts.period_code) + "\n";
  // The copying run this preview speaks of: today's, or the next one.
  std::optional<DateTime> copying_day =
      facts.copy_due ? std::optional<DateTime>(facts.today)
                     : NextPeriodEnd(facts.period_code, facts.today);
  std::string target_base;
  if (copying_day) {
    // The time of day stays today's: the run is expected at the same hour.
    DateTime day = *copying_day;
    day.hour = facts.today.hour;
    day.minute = facts.today.minute;
    copying_day = day;
    target_base = BuildTargetBase(facts.search_name, facts.period_code, day);
  }

  text += "Today: " + Slashed(facts.today);
  if (facts.copy_due)
    text += ", closes the period: copies as " + ShownName(target_base) +
            ReplacedCopyNote(facts.period_code, *copying_day) + "\n";
  else if (copying_day)
    text += ", closes no period; next copying day " + Slashed(*copying_day) +
            ", copies as " + ShownName(target_base) +
            ReplacedCopyNote(facts.period_code, *copying_day) + "\n";
  else
    text += ", closes no period; no day ever does\n";

  if (facts.members.empty()) {
    text += "Members: none\n";
  } else {
    text += "Members:\n";
    // The members are their own listing here: what a copying run would
    // refuse shows, though an old copy's spelling is only found then.
    CopyPlan plan = PlanCopies(facts.members, facts.search_name, target_base,
                               facts.special_extensions);
    for (const DirectoryEntry& member : facts.members)
      text += MemberLine(member, plan, target_base, facts.special_extensions);
  }

  if (copying_day) {
    std::string line =
        FormatLogLine(facts.search_name, target_base, *copying_day);
    line.resize(line.size() - 2);  // the CR LF of the file
    text += "Log line: " + ShownName(line) + "\n";
  }
  if (facts.catch_up_asked) {
    if (facts.catch_up)
      text += CatchUpLines(*facts.catch_up);
    else
      text += "Catch-up: none, no period\n";
  }
  return text;
}

}  // namespace kepstamp
