// The members' stamps, read once each.
#include "app/member_stamps.h"

namespace kepstamp {

const std::optional<FileStamp>& MemberStamps::Of(const std::string& member,
                                                 Directory& directory) {
  auto [known, added] = stamps_.try_emplace(member);
  FileStamp stamp;
  if (added && directory.ReadFileStamp(member, &stamp).ok())
    known->second = stamp;
  return known->second;
}

}  // namespace kepstamp
