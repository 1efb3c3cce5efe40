// What recording a copying run answers: nothing, or the failure, what of
// the records failed, on which file, and why.
#ifndef KEPSTAMP_RECORDS_RECORD_RESULT_H_
#define KEPSTAMP_RECORDS_RECORD_RESULT_H_

#include <string>

#include "core/date_time.h"
#include "core/failure_numbers.h"
#include "core/system_result.h"
#include "core/what_failed.h"

namespace kepstamp {

struct RecordResult {
  int failure = kNoFailure;
  Failed what = Failed::kUnnamed;  // which part of the records failed
  std::string file;    // the record file that failed; none for the others
  std::string reason;  // the system's words
  DateTime clock;      // with kLogClockRange: the reading

  explicit operator bool() const { return failure != kNoFailure; }
};

inline RecordResult RecordFailed(Failed what, const SystemResult& result,
                                 const std::string& file = {}) {
  RecordResult failed;
  failed.failure = result.failure;
  failed.what = what;
  failed.file = file;
  failed.reason = result.reason;
  return failed;
}

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_RECORD_RESULT_H_
