// Membership, qualification and target names.
#include "copyset/member_rules.h"

#include "copyset/special_extensions.h"
#include "core/dos_name.h"

namespace kepstamp {
namespace {

// Splits a directory name at its first dot: the part before it decides membership, and the part
// after it decides whether the member is copied. The functions keep no state and do not check for
// one another. PlanCopies therefore asks for membership, then qualification, then the target name.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsMemberName(std::string_view name, std::string_view search_name) {
  return SameDosName(name.substr(0, name.find('.')), search_name);
}

std::string_view MemberExtension(std::string_view name) {
  std::size_t dot = name.find('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

bool MemberQualifies(std::string_view found_name) {
  std::string_view extension = MemberExtension(found_name);
  if (extension.find_first_not_of(' ') == std::string_view::npos) return false;
  if (extension.size() >= 3 && IsDigit(extension[0]) && IsDigit(extension[1]) &&
      IsDigit(extension[2])) {
    return true;
  }
  const std::string upper = DosNameKey(extension);
  for (std::string_view name : kSpecialExtensions) {
    if (upper == name) return true;
  }
  return false;
}

std::string TargetName(const std::string& target_base,
                       std::string_view found_name) {
  std::string_view extension = MemberExtension(found_name);
  // SALE.001 under the base SALE0195 gives SALE0195.001, and SALE.0012 gives SALE0195.0012, not
  // SALE0195.012. The size test keeps the subtraction from wrapping on names under three
  // characters.
  std::string_view kept =
      extension.size() > 3
          ? extension
          : found_name.substr(found_name.size() < 3 ? 0
                                                    : found_name.size() - 3);
  return target_base + "." + std::string(kept);
}

}  // namespace kepstamp
