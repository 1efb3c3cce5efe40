// The texts of the help (-h, --help, /?) and of --version.
#ifndef KEPSTAMP_APP_USAGE_H_
#define KEPSTAMP_APP_USAGE_H_

#include <string_view>

namespace kepstamp {

extern const std::string_view kUsageText;
extern const std::string_view kVersionText;

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_USAGE_H_
