// The exact catch-up plan.
#include "copyset/catch_up.h"

#include "calendar/period_dates.h"
#include "calendar/target_base.h"
#include "copyset/dos_name.h"
#include "copyset/member_rules.h"

namespace kepstamp {

CatchUpDecision DecideCatchUp(bool target_exists,
                              std::optional<std::int64_t> modified,
                              std::int64_t closed_at) {
  if (target_exists) return CatchUpDecision::kTargetExists;
  // A member whose time cannot be read is not known to be unchanged.
  if (!modified || *modified >= closed_at)
    return CatchUpDecision::kChangedAfter;
  return CatchUpDecision::kMake;
}

std::optional<CatchUpPlan> PlanCatchUp(System& system,
                                       const std::string& search_name,
                                       const std::string& period_code,
                                       const DateTime& today,
                                       const CopyPlan& plan) {
  std::optional<DateTime> period_end = PreviousPeriodEnd(period_code, today);
  if (!period_end) return std::nullopt;
  CatchUpPlan catch_up;
  catch_up.period_end = *period_end;
  catch_up.target_base = BuildTargetBase(search_name, period_code, *period_end);
  catch_up.closed_at = system.StartOfLocalDay(AddDays(*period_end, 1));

  // The copies of that period that are there already, in any case.
  const std::string& base = catch_up.target_base;
  DirectoryListing existing = system.ListDirectory(
      [&base](std::string_view name) { return IsMemberName(name, base); });
  if (existing.failure_number != kNoFailure) {
    catch_up.failure = Failure{existing.failure_number, kPointDirectorySearch};
    return catch_up;
  }
  for (const PlannedCopy& member : plan) {
    CatchUpCopy copy;
    copy.source = member.source;
    copy.target = TargetName(base, member.source);
    bool exists = false;
    for (const DirectoryEntry& entry : existing.entries)
      exists = exists || SameDosName(entry.name, copy.target);
    copy.decision = DecideCatchUp(exists, system.ModificationTime(copy.source),
                                  catch_up.closed_at);
    catch_up.copies.push_back(std::move(copy));
  }
  return catch_up;
}

}  // namespace kepstamp
