// What a run does with each member of its file set: the copy it makes, or
// why it makes none. The copies and the preview both read this one plan.
#ifndef KEPSTAMP_COPYSET_COPY_PLAN_H_
#define KEPSTAMP_COPYSET_COPY_PLAN_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/target_base.h"
#include "core/directory_entry.h"

namespace kepstamp {

enum class MemberDecision {
  kCopy,
  kNotRegularFile,  // a link, directory, FIFO, socket or device
  kNotQualifying,   // its extension carries no data
  kNoPeriod,        // the run selects no period, so it has no target
  kTwinTarget,      // refused: an earlier member has the same target
  kTargetIsMember,  // refused: the target is another member of the set
};

struct PlannedMember {
  std::string source;  // the member's name exactly as the directory gave it
  std::string target;  // spelt as an existing file of that name is spelt
  MemberDecision decision = MemberDecision::kCopy;
  // A file of the target's name, in any case, is in the listing.
  bool target_exists = false;
};

// One entry per member of the set, in listing order.
using CopyPlan = std::vector<PlannedMember>;

// A refused copy is a failed one: it fails the run, the others still made.
bool IsRefused(MemberDecision decision);
// A member that would be copied but for a refusal.
bool Qualifies(MemberDecision decision);
// The words the console uses for a member that is not copied.
std::string_view DecisionReason(MemberDecision decision);

// True for the names a run needs from the directory: the set's members,
// and files that have the name of a copy of the set for the period, of any
// day (copies: the form of the set's bases): today's, the catch-up's and the
// preview's targets are among them, and the catch-up's days are known only
// from the log.
bool WantedInListing(std::string_view name, std::string_view search_name,
                     const TargetBaseForm& copies);

// A listing split once for the plans of many bases (a catch-up of a year
// of daily period ends): the members, and the other names by the base they
// can be a target of. ForBase answers what PlanCopies needs of the listing
// under one base, so that planning every period takes time in proportion
// to the listing and the members, not to the listing times the periods.
class ListingByBase {
 public:
  ListingByBase(const std::vector<DirectoryEntry>& listing,
                std::string_view search_name);
  std::vector<DirectoryEntry> ForBase(std::string_view target_base) const;

 private:
  std::vector<DirectoryEntry> members_;
  // The other names by the DOS name of their base, sorted.
  std::vector<std::pair<std::string, DirectoryEntry>> others_;
};

// The plan for a listing, which holds the set's members and any file that
// already has a target's name, in any case. Two members never get one
// target, and no target is another member. Today's run, the catch-up of a
// missed period and the preview each plan with this, under their own base.
// The time it takes grows with the size of the listing, not its square.
CopyPlan PlanCopies(const std::vector<DirectoryEntry>& listing,
                    const std::string& search_name,
                    const std::string& target_base);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_COPY_PLAN_H_
