// How a line of the activity log is read back: by the catch-up, for the
// set's history in the log's last bytes, and by /K:n, for the sets the
// whole log names. One reading for both, so that a log carried over from
// DOS (code page 437, Ctrl-Z marks) or saved by Notepad (a byte-order
// mark) tells both the same.
#ifndef KEPSTAMP_RECORDS_LOGGED_LINE_H_
#define KEPSTAMP_RECORDS_LOGGED_LINE_H_

#include <functional>
#include <string_view>

namespace kepstamp {

// A UTF-8 byte-order mark, which a log may have before its first line.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text of a line without its line end and the end-of-file marks around
// it: a line written over an end-of-file mark may keep marks before it.
std::string_view LoggedLineText(std::string_view line);

// The parts of a line "NAME was Copied to BASE on REST".
struct LoggedLineParts {
  std::string_view name;
  std::string_view base;
  std::string_view rest;  // "mm/dd/yy at h:mm AM"
};

// Reads a line's text (LoggedLineText) as such a line: its bytes as they
// are first, then, when they are not UTF-8, in code page 437, as DOS wrote
// them (K\x8eSE is KÄSE), giving read the parts of each reading that has
// them until read answers true. Answers whether it did.
bool ReadLoggedLine(std::string_view text,
                    const std::function<bool(const LoggedLineParts&)>& read);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_LOGGED_LINE_H_
