// The oracle's plan of one period end, written plainly from the README:
// what becomes of each member of the set, in directory order, for today's
// copies and for a missed period end's.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_PLAN_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_PLAN_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kepstamp::fuzz::oracle {

// A name of the directory, as its listing shows it.
struct Listed {
  std::string name;
  bool regular = false;  // a regular file, or an entry listed without a type
  // When it was last modified and its size, for a regular file whose
  // stamp a run can read.
  std::optional<std::int64_t> modified;
  std::uint64_t size = 0;
};

enum class Fate {
  kCopy,            // copied to the target
  kNotRegular,      // "not copied, not a regular file"
  kNotCopied,       // "not copied, extension neither three digits nor ..."
  kNoPeriod,        // "not copied, no period"
  kTwin,            // refused: "another member has the same target"
  kTargetIsMember,  // refused: "the target is another member of the file set"
  // For a caught-up period end only:
  kCopyExists,    // "not made, a copy of that name exists"
  kChangedAfter,  // "not made, changed after mm/dd/yy"
  kMadeAlready,   // "made already, from the member as it is"
  kMakeAgain,     // "to be made again, changed after its copy": replaces
  kUnchanged,     // "not made, unchanged since its copy" (a completion's)
};

struct MemberFate {
  std::string member;
  std::string target;  // spelt as a file of that name already there is
  Fate fate = Fate::kCopy;
};

bool Refused(Fate fate);

// The README's words for a member that is not copied or refused.
const char* FateWords(Fate fate);

// The directory as the plans look names up in it, made once for all the
// period ends of a run.
class Names {
 public:
  Names(const std::vector<Listed>& listing, const std::string& search_name);

  // Today's plan under the base (empty for no period).
  std::vector<MemberFate> PlanFor(const std::string& base) const;
  // A caught-up period end's plan: today's rules under its base, then a
  // copy is made only for a member last modified before closed_at, the end
  // of that day: when no file of its name is there (in any case); when the
  // file there has the member's size and time, it is made already; when it
  // is the set's own (replaces_own: not modified after the minute that
  // began at line, of the line that recorded it) and the member was
  // modified from that minute on, it is made again; else it stays. A
  // completion (of a copy taken early in its day, whose line began its
  // minute at line) makes only the copies of members modified from then on.
  std::vector<MemberFate> CatchUpPlanFor(
      const std::string& base, std::int64_t closed_at, bool completion,
      bool replaces_own, std::optional<std::int64_t> line) const;

 private:
  std::string search_name_;
  std::vector<Listed> members_;  // in directory order
  std::map<std::string, Listed> by_name_;
  // Each name by its upper-case form: its spellings, the first in order.
  std::map<std::string, std::set<std::string>> spellings_;
  std::map<std::string, std::string> first_;
};

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_PLAN_H_
