// The check that the preview (/P) makes after what it shows: the problems
// that would make the run fail today or on the next copying day, found by
// looking without writing. Each rule here turns what was looked at into
// the line that names a problem, or into none; what is looked at is what
// the run would touch (app/files_touched.h).
#ifndef KEPSTAMP_APP_PREVIEW_PROBLEMS_H_
#define KEPSTAMP_APP_PREVIEW_PROBLEMS_H_

#include <string>
#include <string_view>
#include <vector>

#include "copyset/copy_plan.h"
#include "core/system_result.h"
#include "platform/directory.h"

namespace kepstamp {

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
// A record file that is there, looked at for writing.
std::string RecordFileProblem(const std::string& name,
                              const SystemResult& looked,
                              const FileProbe& probe);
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
