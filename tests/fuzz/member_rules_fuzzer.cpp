// Fuzzes membership, qualification, target naming and the name check with
// arbitrary names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "copyset/member_rules.h"
#include "copyset/name_check.h"
#include "core/name_characters.h"
#include "tests/fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view name(reinterpret_cast<const char*>(data), size);

  if (kepstamp::MemberQualifies(name)) {
    // A qualifying member's copy keeps its whole extension.
    std::string target = kepstamp::TargetName("SALE0195", name);
    std::string_view extension = kepstamp::MemberExtension(name);
    Check(target == "SALE0195." + std::string(extension));
  }
  std::string_view base = name.substr(0, name.find('.'));
  Check(kepstamp::IsMemberName(name, base));
  int failure = kepstamp::NameCheckFailure(kepstamp::CheckName(name));
  Check(failure == kepstamp::kNoFailure || failure == kepstamp::kBadFileName ||
        failure == kepstamp::kDeviceUnavailable);
  if (failure == kepstamp::kNoFailure) {
    // Eight characters at most: UTF-8 ones where the name is UTF-8.
    Check(!name.empty() && kepstamp::NameCharacters(name).size() <= 8);
    for (char c : name) Check(static_cast<unsigned char>(c) >= 32);
  }
  return 0;
}
