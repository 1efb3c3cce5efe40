// The stamps (size and modification time) of the set's members, for the
// catch-up of every period end and the warning of a member modified after
// the run's time.
#ifndef KEPSTAMP_APP_MEMBER_STAMPS_H_
#define KEPSTAMP_APP_MEMBER_STAMPS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/file_stamp.h"
#include "platform/directory.h"

namespace kepstamp {

// Each member's stamp is read from the system when a rule first needs it,
// and then kept: a catch-up of many period ends reads it once, not once a
// period. Every plan of the run lists the members in the listing's order,
// so a member's place in a plan finds its stamp without a lookup by name
// (which, for a year of period ends over many members, would cost more
// than the plans themselves).
class MemberStamps {
 public:
  // The stamp of the member at that place of a plan; none when it cannot
  // be read: the member is then not known to be unchanged, which is no
  // failure of the run.
  std::optional<FileStamp> Of(std::size_t place, const std::string& member,
                              Directory& directory);

 private:
  struct Known {
    std::string member;
    std::optional<FileStamp> stamp;
  };
  std::vector<std::optional<Known>> known_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_MEMBER_STAMPS_H_
