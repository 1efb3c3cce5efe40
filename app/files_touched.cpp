// The files a copying run would touch, from its plans and the listing.
#include "app/files_touched.h"

#include <set>

namespace kepstamp {
namespace {

// The files in the order they are added, each member read once: a member
// copied for today and for a caught-up period is opened by both, and is
// looked at once.
class TouchList {
 public:
  void AddCopyingDay(const CopyPlan& plan) {
    for (const PlannedMember& member : plan) {
      if (IsRefused(member.decision)) {
        Refused(member.source, member.target, member.decision);
        continue;
      }
      if (member.decision != MemberDecision::kCopy) continue;
      // Even a member that is its own copy is opened, to be known as such.
      Read(member.source);
      if (member.target == member.source) continue;
      touched_.creates_files = true;
      Add(member.target_exists ? Touch::kReplace : Touch::kCreate,
          member.target);
    }
  }

  void AddCatchUp(const CatchUpPlan& plan) {
    for (const CatchUpCopy& copy : plan.copies) {
      if (copy.decision == CatchUpDecision::kRefused) {
        Refused(copy.source, copy.target, copy.refusal);
      } else if (copy.decision == CatchUpDecision::kMake) {
        // Made only where no file has the name; the period's line follows.
        touched_.creates_files = true;
        touched_.records_after_todays_copies = false;
        Read(copy.source);
        Add(Touch::kCreate, copy.target);
      }
    }
  }

  // Those there are written; those not there are made.
  void AddRecordFiles(const RecordNames& records) {
    if (!records.log_exists || !records.marker_exists)
      touched_.creates_files = true;
    if (records.log_exists) Add(Touch::kReadWrite, records.log);
    if (records.marker_exists) Add(Touch::kWrite, records.marker);
  }

  FilesTouched Take() { return std::move(touched_); }

 private:
  void Refused(const std::string& source, const std::string& target,
               MemberDecision refusal) {
    touched_.files.push_back({Touch::kRefused, source, target, refusal});
  }
  void Read(const std::string& member) {
    if (read_.insert(member).second) Add(Touch::kRead, member);
  }
  void Add(Touch touch, const std::string& name) {
    touched_.files.push_back({touch, name, {}, {}});
  }

  FilesTouched touched_;
  // A tree, not a hash: the names are whoever may write the directory's.
  std::set<std::string> read_;
};

}  // namespace

FilesTouched FilesTheRunTouches(const RunState& state) {
  if (!state.copying_day) return FilesTouched{};
  TouchList list;
  list.AddCopyingDay(state.copy_plan);
  for (const CatchUpPlan& plan : state.catch_up_plans) list.AddCatchUp(plan);
  list.AddRecordFiles(state.record_names);
  return list.Take();
}

}  // namespace kepstamp
