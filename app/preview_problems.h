// The check that the preview (/P) makes after what it shows: the problems
// that would make the run fail today or on the next copying day, found by
// looking without writing. Each rule here turns what was looked at into
// the line that names a problem, or into none; what is looked at is what
// the run would touch (app/files_touched.h).
#ifndef KEPSTAMP_APP_PREVIEW_PROBLEMS_H_
#define KEPSTAMP_APP_PREVIEW_PROBLEMS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/files_touched.h"
#include "copyset/copy_plan.h"
#include "core/system_result.h"
#include "platform/directory.h"

namespace kepstamp {

// A file the run would touch, as the check looked at it.
struct LookedAt {
  TouchedFile file;
  SystemResult looked;  // whether it could be looked at at all
  FileProbe probe;
};

// The problems of the files looked at, part by part in the list's order
// (app/files_touched.h). Of each part it keeps only what a later part's
// problems depend on: the files that copies replace before a record file
// is opened, whose names that file may also have.
class FileProblems {
 public:
  // Adds the problems of one part's files, in their order, to *problems.
  void Add(const std::vector<LookedAt>& files, RunPart part,
           std::vector<std::string>* problems);

 private:
  // The names a copy replaces before the record file is opened there.
  std::uint64_t NamesReplaced(const LookedAt& record_file) const;

  // The regular files that copies replace, by identity, once for each name
  // replaced: today's, and the caught-up periods' before the log is first
  // opened and after it.
  std::vector<FileIdentity> todays_;
  std::vector<FileIdentity> before_log_;
  std::vector<FileIdentity> after_log_;
  bool log_opened_ = false;  // by a caught-up period's line
};

// Each answers the problem's line, without its indent and line end, or an
// empty text when there is no problem.

// The directory, when the run would create files in it. path: the current
// directory's, empty when it is not known.
std::string DirectoryProblem(const SystemResult& may_write,
                             std::string_view path);
// A member the run copies, looked at for reading.
std::string MemberProblem(const std::string& name, const SystemResult& looked,
                          const FileProbe& probe);
// A copy's existing target, which the copy replaces.
std::string TargetProblem(const std::string& name, const SystemResult& looked,
                          const FileProbe& probe);
// A copy's name that is not there, which the copy makes.
std::string NewNameProblem(const std::string& name, const SystemResult& looked,
                           const FileProbe& probe);
// A record file that is there, looked at for the run's use of it (kReadWrite
// for the log, kWrite for the marker). names_replaced: how many of its
// names the run's copies replace before it opens the file, so that they
// are no longer its names then.
std::string RecordFileProblem(const std::string& name, Touch use,
                              const SystemResult& looked,
                              const FileProbe& probe,
                              std::uint64_t names_replaced = 0);
// A copy that the plan refuses.
std::string RefusalProblem(const std::string& source, const std::string& target,
                           MemberDecision refusal);

// A log that is there and cannot be read, which fails the catch-up.
std::string HistoryProblem(const std::string& name, const std::string& reason);

// "Problems:" and one indented line each; nothing at all when there is
// none, so that a preview without problems reads as it always has.
std::string FormatProblems(const std::vector<std::string>& problems);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_PREVIEW_PROBLEMS_H_
