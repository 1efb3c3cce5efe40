// 8: what the run made is on disk before it ends: each log line it wrote
// was flushed through the log's handle, and the directory entries of the
// copies, and of a log or marker the run created and wrote, were flushed
// with the directory. (A copy's data is flushed below the seam, inside
// the one call that makes it; a log created for a line that then failed
// holds nothing of the run's.)
#include <set>
#include <string>

#include "tests/fuzz/oracle_names.h"
#include "tests/fuzz/whole_run_check_parts.h"
#include "tests/fuzz/whole_run_events.h"
#include "tests/fuzz/whole_run_situation.h"

namespace kepstamp::fuzz {

void CheckFlushes(const RunRecord& run) {
  bool flush_failed = false;
  std::set<std::string> written;  // record files written as the run meant
  for (const Event& event : run.system.events) {
    flush_failed = flush_failed || (event.call == Call::kSyncDirectory &&
                                    event.failure != kNoFailure);
    if (LineWritten(event) || (event.call == Call::kTruncateRecordFile &&
                               event.failure == kNoFailure))
      written.insert(event.name);
  }
  for (const Event& event : run.system.events)
    ExpectThat(!LineWritten(event) || event.flushed, 8, [&] {
      return "the line \"" + Escaped(event.text) + "\" was written to " +
             Quoted(event.name) + " and not flushed to disk";
    });
  // A flush that failed is reported, or a failure before it is.
  if (flush_failed) return;
  for (const std::string& name : run.system.entries_not_flushed) {
    const bool record = oracle::IsLogName(name) || oracle::IsMarkerName(name);
    if (record && written.count(name) == 0) continue;
    ExpectThat(false, 8, [&] {
      return "the run made " + Quoted(name) +
             " and ended without flushing the directory's entries";
    });
  }
}

}  // namespace kepstamp::fuzz
