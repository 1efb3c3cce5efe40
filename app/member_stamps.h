// The stamps (size and modification time) of the set's members, for the
// catch-up of every period end and the warning of a member modified after
// the run's time.
#ifndef KEPSTAMP_APP_MEMBER_STAMPS_H_
#define KEPSTAMP_APP_MEMBER_STAMPS_H_

#include <map>
#include <optional>
#include <string>

#include "core/file_stamp.h"
#include "platform/directory.h"

namespace kepstamp {

// Each member's stamp is read from the system when a rule first needs it,
// and then kept: a catch-up of many period ends reads it once, not once a
// period.
class MemberStamps {
 public:
  // None when it cannot be read: the member is then not known to be
  // unchanged, which is no failure of the run.
  const std::optional<FileStamp>& Of(const std::string& member,
                                     Directory& directory);

 private:
  // A tree, not a hash: the names are whoever may write the directory's.
  std::map<std::string, std::optional<FileStamp>> stamps_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_MEMBER_STAMPS_H_
