// The texts of the help (-h, --help, /?) and of --version.
#include "app/usage.h"

#ifndef KEPSTAMP_VERSION
// Holds the program's two fixed texts, put together at compile time. This fallback counts only
// when the build defines no KEPSTAMP_VERSION of its own, and a definition given there has to be a
// quoted string literal.
#define KEPSTAMP_VERSION "0.0.0"
#endif

namespace kepstamp {

// The limits and exit statuses are spelled out by hand here, so changing a constant elsewhere
// leaves this text as it was. The extern declaration in the header gives this const external
// linkage.
const std::string_view kUsageText =
    "Usage: kepstamp NAME [/D | /W | /M] [/P] [/C] [/K:n]\n"
    "       kepstamp -h | --help | /?\n"
    "       kepstamp --version\n"
    "Keeps period-end copies of the files NAME.* in the current directory.\n"
    "  /D  daily: copies every day\n"
    "  /W  weekly: copies on Saturdays\n"
    "  /M  monthly (the default): copies on the last day of the month\n"
    "  /P  preview: shows what a run does, and when, and what would make it\n"
    "      fail; writes nothing\n"
    "  /C  catch-up: first makes the copies of every period end missed in\n"
    "      the last 366 days, since the set's last copy that Kepstamp.log\n"
    "      records (with /K:n, of the last n)\n"
    "  /K:n keep: after a copying run, removes the set's copies of period\n"
    "      ends older than its n newest that have copies (n: 1 to 9999)\n"
    "Copied are the members whose extension starts with three digits, and\n"
    "NAME.USE and NAME.LOG. Each copy keeps its extension and gets a\n"
    "date-coded base name. A copying run adds a line to Kepstamp.log and\n"
    "empties Kepstamp.run; on other days nothing is written.\n"
    "Warnings and what made a run fail are explained on standard error.\n"
    "Exit status: 0 when the run ended normally, 1 when /P lists problems\n"
    "or warnings, 255 after a failure.\n";

// Adjacent literals join into one, so with the fallback the text is "kepstamp 0.0.0" and a line
// feed.
const std::string_view kVersionText = "kepstamp " KEPSTAMP_VERSION "\n";

}  // namespace kepstamp
