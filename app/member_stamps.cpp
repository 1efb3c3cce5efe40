// The members' stamps, read once each.
#include "app/member_stamps.h"

namespace kepstamp {
namespace {

std::optional<FileStamp> ReadStamp(const std::string& member,
                                   Directory& directory) {
  FileStamp stamp;
  if (!directory.ReadFileStamp(member, &stamp).ok()) return std::nullopt;
  return stamp;
}

}  // namespace

std::optional<FileStamp> MemberStamps::Of(std::size_t place,
                                          const std::string& member,
                                          Directory& directory) {
  if (known_.size() <= place) known_.resize(place + 1);
  std::optional<Known>& known = known_[place];
  if (!known) known = Known{member, ReadStamp(member, directory)};
  // Another member at that place (a plan of other members) is read itself.
  if (known->member != member) return ReadStamp(member, directory);
  return known->stamp;
}

}  // namespace kepstamp
