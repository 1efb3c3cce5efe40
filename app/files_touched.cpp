// The files a copying run would touch, from its plans and the listing.
#include "app/files_touched.h"

#include <unordered_set>

namespace kepstamp {
namespace {

class TouchList {
 public:
  explicit TouchList(FilesTouched& touched) : touched_(touched) {}

  void Refused(const std::string& source, const std::string& target,
               MemberDecision refusal) {
    touched_.files.push_back({Touch::kRefused, source, target, refusal});
  }
  // A member copied for today and for a caught-up period is opened by
  // both, and is looked at once.
  void Read(const std::string& member) {
    if (read_.insert(member).second)
      touched_.files.push_back({Touch::kRead, member, {}, {}});
  }
  void Add(Touch touch, const std::string& name) {
    touched_.files.push_back({touch, name, {}, {}});
  }

 private:
  FilesTouched& touched_;
  std::unordered_set<std::string> read_;
};

}  // namespace

FilesTouched FilesTheRunTouches(const RunState& state) {
  FilesTouched touched;
  if (!state.copying_day) return touched;
  TouchList list(touched);
  const RecordNames& records = state.record_names;
  touched.creates_files = !records.log_exists || !records.marker_exists;
  for (const PlannedMember& member : state.copy_plan) {
    if (IsRefused(member.decision)) {
      list.Refused(member.source, member.target, member.decision);
      continue;
    }
    if (member.decision != MemberDecision::kCopy) continue;
    // Even a member that is its own copy is opened, to be known as such.
    list.Read(member.source);
    if (member.target == member.source) continue;
    touched.creates_files = true;
    if (member.target_exists) list.Add(Touch::kReplace, member.target);
  }
  for (const CatchUpPlan& catch_up : state.catch_up_plans) {
    for (const CatchUpCopy& copy : catch_up.copies) {
      if (copy.decision == CatchUpDecision::kRefused) {
        list.Refused(copy.source, copy.target, copy.refusal);
      } else if (copy.decision == CatchUpDecision::kMake) {
        touched.creates_files = true;
        list.Read(copy.source);
      }
    }
  }
  if (records.log_exists) list.Add(Touch::kWrite, records.log);
  if (records.marker_exists) list.Add(Touch::kWrite, records.marker);
  return touched;
}

}  // namespace kepstamp
