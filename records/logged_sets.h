// What the whole activity log tells of the sets that keep copies in the
// directory, for the removal of a set's old copies (/K:n): whether another
// set's copies can take the names of this set's, and which files are named
// for a set of the log rather than for a date.
#ifndef KEPSTAMP_RECORDS_LOGGED_SETS_H_
#define KEPSTAMP_RECORDS_LOGGED_SETS_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/period.h"
#include "platform/record_files.h"
#include "records/activity_log.h"

namespace kepstamp {

// How much of a line is read for its set: far more than a set's name and
// its copies' base take, so that one long line costs no more.
inline constexpr std::size_t kLoggedLinePrefix = 512;

struct LoggedSets {
  // The first set of the log whose copies, in the period named, can take
  // the names of this set's copies (CopyNamesCanMeet): another set in any
  // period, or this set in a period of its own lines other than the run's.
  // Its name as the log spells it; empty when there is none.
  std::string shares_names;
  Period shares_in = Period::kNone;
  // Of the bases asked about, the DOS name keys of those that a line names
  // as its set (SALE0195 is a set's name as well as a copy's base).
  std::vector<std::string> set_names;
};

// Reads the log's lines one at a time, each without its line end.
class LoggedSetsReader {
 public:
  // bases: the DOS name keys (DosNameKey) of the bases asked about.
  LoggedSetsReader(const std::string& search_name, Period period,
                   std::vector<std::string> bases);

  void Read(std::string_view line);
  // Whether another set shares the names: nothing later can change that
  // nothing is removed.
  bool SharesNames() const { return !found_.shares_names.empty(); }
  LoggedSets Take();

 private:
  bool ReadLineOfSet(std::string_view base);
  void ReadSetName(std::string_view name);
  Period MeetsInPeriod(std::string_view name);

  const std::string& search_name_;
  Period period_;
  std::vector<std::string> bases_;  // sorted
  // The sets judged already, by key, so that a log of years of lines costs
  // one judgement a set; held for a bounded number of sets.
  std::map<std::string, Period> judged_;
  LoggedSets found_;
};

// The sets of the log of these names, read whole, line by line as the
// catch-up's history reads them (ReadLoggedLine: code page 437 too, and a
// byte-order mark before the first line skipped), through a handle that
// only reads, under a shared lock of the range a writer locks;
// the reading ends once another set shares the names. No log is a log of
// no set; a log that is there and cannot be read is the failure: the sets
// that share the names are then not known.
SystemResult ReadLoggedSets(const RecordNames& names, RecordFiles& records,
                            const std::string& search_name, Period period,
                            std::vector<std::string> bases, LoggedSets* sets);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_LOGGED_SETS_H_
