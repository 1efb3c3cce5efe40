// The files a copying run would touch, from its plans and the listing.
#include "app/files_touched.h"

#include <utility>

namespace kepstamp {

FilesTheRunTouches::FilesTheRunTouches(const RunState& state)
    : state_(state), touches_(state.copying_day.has_value()) {}

void FilesTheRunTouches::AddCopyingDay() {
  part_ = RunPart::kTodaysCopies;
  if (!touches_) return;
  const CopyPlan& plan = state_.copy_plan;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const PlannedMember& member = plan[i];
    if (IsRefused(member.decision)) {
      Refused(member.source, member.target, member.decision);
      continue;
    }
    if (member.decision != MemberDecision::kCopy) continue;
    // Even a member that is its own copy is opened, to be known as such.
    Read(i, member.source);
    if (member.target == member.source) continue;
    creates_files_ = true;
    Add(member.target_exists ? Touch::kReplace : Touch::kCreate, member.target);
  }
}

void FilesTheRunTouches::AddCatchUp(const CatchUpPlan& plan) {
  part_ = RunPart::kCaughtUpPeriod;
  if (!touches_) return;
  for (const CatchUpCopy& copy : plan.copies) {
    if (copy.decision == CatchUpDecision::kRefused) {
      Refused(copy.source, copy.target, copy.refusal);
    } else if (copy.decision == CatchUpDecision::kMake) {
      // Made only where no file has the name; the period's line follows.
      creates_files_ = true;
      part_ = RunPart::kCaughtUpPeriodAndLine;
      Read(copy.member, copy.source);
      Add(Touch::kCreate, copy.target);
    } else if (copy.decision == CatchUpDecision::kMakeAgain) {
      // The set's own copy there is replaced; the period's line follows.
      creates_files_ = true;
      part_ = RunPart::kCaughtUpPeriodAndLine;
      Read(copy.member, copy.source);
      Add(Touch::kReplace, copy.target);
    }
  }
  // A period whose copies are all there gets its line all the same.
  if (RecordedWithoutCopies(plan)) part_ = RunPart::kCaughtUpPeriodAndLine;
}

void FilesTheRunTouches::AddRecordFiles() {
  part_ = RunPart::kRecordFiles;
  if (!touches_) return;
  const RecordNames& records = state_.record_names;
  if (!records.log_exists || !records.marker_exists) creates_files_ = true;
  if (records.log_exists) Add(Touch::kReadWrite, records.log);
  if (records.marker_exists) Add(Touch::kWrite, records.marker);
}

std::vector<TouchedFile> FilesTheRunTouches::TakeFiles() {
  std::vector<TouchedFile> taken;
  taken.swap(files_);
  return taken;
}

void FilesTheRunTouches::Refused(const std::string& source,
                                 const std::string& target,
                                 MemberDecision refusal) {
  files_.push_back({Touch::kRefused, source, target, refusal});
}

void FilesTheRunTouches::Read(std::size_t member, const std::string& name) {
  if (member >= read_.size()) read_.resize(member + 1, false);
  if (read_[member]) return;
  read_[member] = true;
  Add(Touch::kRead, name);
}

void FilesTheRunTouches::Add(Touch touch, const std::string& name) {
  files_.push_back({touch, name, {}, {}});
}

}  // namespace kepstamp
