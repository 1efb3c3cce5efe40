// The files a copying run would touch, from its plans and the listing.
#include "app/files_touched.h"

namespace kepstamp {

// Each member read once: a member copied for today and for a caught-up
// period is opened by both, and is looked at once.
TouchedFiles::TouchedFiles(const RunState& state)
    : state_(state), any_(state.copying_day.has_value()) {
  if (!any_) return;
  for (const PlannedMember& member : state.copy_plan) {
    if (IsRefused(member.decision)) {
      Refused(member.source, member.target, member.decision);
      continue;
    }
    if (member.decision != MemberDecision::kCopy) continue;
    // Even a member that is its own copy is opened, to be known as such.
    Read(member.source);
    if (member.target == member.source) continue;
    touched_.creates_files = true;
    if (member.target_exists) Add(Touch::kReplace, member.target);
  }
}

void TouchedFiles::AddCatchUp(const CatchUpPlan& plan) {
  if (!any_) return;
  for (const CatchUpCopy& copy : plan.copies) {
    switch (copy.decision) {
      case CatchUpDecision::kRefused:
        Refused(copy.source, copy.target, copy.refusal);
        break;
      case CatchUpDecision::kMake:
        touched_.creates_files = true;
        Read(copy.source);
        break;
      case CatchUpDecision::kMakeAgain:
        touched_.creates_files = true;
        Read(copy.source);
        Add(Touch::kReplace, copy.target);
        break;
      case CatchUpDecision::kMadeAlready:
      case CatchUpDecision::kTargetExists:
      case CatchUpDecision::kUnchangedSinceCopy:
      case CatchUpDecision::kChangedAfter:
        break;
    }
  }
}

// Those there are written; those not there are made.
FilesTouched TouchedFiles::Take() {
  if (!any_) return FilesTouched{};
  const RecordNames& records = state_.record_names;
  if (!records.log_exists || !records.marker_exists)
    touched_.creates_files = true;
  if (records.log_exists) Add(Touch::kWrite, records.log);
  if (records.marker_exists) Add(Touch::kWrite, records.marker);
  any_ = false;
  return std::move(touched_);
}

void TouchedFiles::Refused(const std::string& source, const std::string& target,
                           MemberDecision refusal) {
  touched_.files.push_back({Touch::kRefused, source, target, refusal});
}

void TouchedFiles::Read(const std::string& member) {
  if (read_.insert(member).second) Add(Touch::kRead, member);
}

void TouchedFiles::Add(Touch touch, const std::string& name) {
  touched_.files.push_back({touch, name, {}, {}});
}

}  // namespace kepstamp
