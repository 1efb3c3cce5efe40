// Which directory entries belong to a file set, which members are copied,
// and the name each copy gets.
#ifndef KEPSTAMP_COPYSET_MEMBER_RULES_H_
#define KEPSTAMP_COPYSET_MEMBER_RULES_H_

#include <string>
#include <string_view>

namespace kepstamp {

// True when the name up to its first "." (the whole name when it has none)
// equals the search name, ignoring case as DOS names do (SameDosName).
bool IsMemberName(std::string_view name, std::string_view search_name);

// The text after the first "."; the whole name when there is none.
std::string_view MemberExtension(std::string_view name);

// A member is copied when its extension starts with three digits, or when
// the upper-cased extension is one of the special names (USE, LOG).
bool MemberQualifies(std::string_view found_name);

// The target base, ".", and the last three characters of the member's name;
// an extension longer than three characters is kept whole, so that two
// members never share one target.
std::string TargetName(const std::string& target_base,
                       std::string_view found_name);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_MEMBER_RULES_H_
