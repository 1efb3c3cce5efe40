// The problems the preview names. Their wording is documented in the
// README and the manual page; scripts may read it, so it changes only
// with them.
#include "app/preview_problems.h"

#include "app/directory_words.h"
#include "app/preview_list.h"
#include "core/shown_name.h"

namespace kepstamp {
namespace {

// A look that failed: the run cannot know the file either.
std::string LookFailed(const std::string& name, const SystemResult& looked) {
  return ShownName(name) + " cannot be looked at: " + looked.reason;
}

std::string Refused(const std::string& what, const std::string& reason) {
  return what + ": " + reason;
}

}  // namespace

std::string DirectoryProblem(const SystemResult& may_write,
                             std::string_view path) {
  if (may_write.ok()) return {};
  return Refused(TheDirectory(path) + " cannot be written", may_write.reason);
}

std::string MemberProblem(const std::string& name, const SystemResult& looked,
                          const FileProbe& probe) {
  if (!looked.ok()) return LookFailed(name, looked);
  const std::string shown = ShownName(name);
  switch (probe.kind) {
    case FileKind::kAbsent:  // gone since the listing: it is no member now
      return {};
    case FileKind::kLink:
    case FileKind::kDirectory:
    case FileKind::kOther:
      return shown + " is not a regular file";
    case FileKind::kRegular:
      break;
  }
  if (!probe.use_refused.empty())
    return Refused(shown + " cannot be read", probe.use_refused);
  if (!probe.access_list_refused.empty())
    return Refused(shown + " has an access list that cannot be read",
                   probe.access_list_refused);
  return {};
}

std::string TargetProblem(const std::string& name, const SystemResult& looked,
                          const FileProbe& probe) {
  if (!looked.ok()) return LookFailed(name, looked);
  // Anything but a directory there is replaced, whatever its permissions,
  // as the directory allows, unless the system keeps it; a link is
  // replaced, never followed.
  if (probe.kind == FileKind::kDirectory)
    return ShownName(name) + " is a directory, which a copy cannot replace";
  if (!probe.use_refused.empty())
    return Refused(ShownName(name) + " cannot be replaced", probe.use_refused);
  return {};
}

std::string NewNameProblem(const std::string& name, const SystemResult& looked,
                           const FileProbe& probe) {
  if (!looked.ok()) return LookFailed(name, looked);
  if (probe.use_refused.empty()) return {};
  return Refused(ShownName(name) + " cannot be made", probe.use_refused);
}

std::string RecordFileProblem(const std::string& name, Touch use,
                              const SystemResult& looked,
                              const FileProbe& probe,
                              std::uint64_t names_replaced) {
  if (!looked.ok()) return LookFailed(name, looked);
  const std::string shown = ShownName(name);
  switch (probe.kind) {
    case FileKind::kAbsent:  // the run creates it, as the directory allows
      return {};
    case FileKind::kLink:
      return shown + " is a symbolic link, which the run refuses";
    case FileKind::kDirectory:
    case FileKind::kOther:
      return shown + " is not a regular file";
    case FileKind::kRegular:
      break;
  }
  // A name that a copy replaces is gone by the time the file is opened.
  if (probe.links > 1 + names_replaced)
    return shown + " has another hard link, which the run refuses";
  if (!probe.use_refused.empty())
    return Refused(
        shown + (use == Touch::kReadWrite ? " cannot be read and written"
                                          : " cannot be written"),
        probe.use_refused);
  return {};
}

std::string RefusalProblem(const std::string& source, const std::string& target,
                           MemberDecision refusal) {
  return ShownName(source) + " -> " + ShownName(target) + ": " +
         std::string(DecisionReason(refusal));
}

std::string HistoryProblem(const std::string& name, const std::string& reason) {
  return Refused(ShownName(name) + " cannot be read for the catch-up", reason);
}

void FileProblems::Add(const std::vector<LookedAt>& files, RunPart part,
                       std::vector<std::string>* problems) {
  std::vector<FileIdentity>& replaced = part == RunPart::kTodaysCopies ? todays_
                                        : log_opened_ ? after_log_
                                                      : before_log_;
  for (const LookedAt& at : files) {
    const std::string& name = at.file.name;
    std::string problem;
    switch (at.file.touch) {
      case Touch::kRefused:
        problem = RefusalProblem(name, at.file.target, at.file.refusal);
        break;
      case Touch::kRead:
        problem = MemberProblem(name, at.looked, at.probe);
        break;
      case Touch::kReplace:
        problem = TargetProblem(name, at.looked, at.probe);
        // A file that the copy may replace loses this name.
        if (problem.empty() && at.probe.kind == FileKind::kRegular)
          replaced.push_back(at.probe.identity);
        break;
      case Touch::kCreate:
        problem = NewNameProblem(name, at.looked, at.probe);
        break;
      case Touch::kReadWrite:
      case Touch::kWrite:
        problem = RecordFileProblem(name, at.file.touch, at.looked, at.probe,
                                    NamesReplaced(at));
        break;
    }
    if (!problem.empty()) problems->push_back(std::move(problem));
  }
  if (part == RunPart::kCaughtUpPeriodAndLine) log_opened_ = true;
}

std::uint64_t FileProblems::NamesReplaced(const LookedAt& record_file) const {
  if (record_file.probe.kind != FileKind::kRegular) return 0;
  std::uint64_t names = 0;
  auto count = [&names, &record_file](const std::vector<FileIdentity>& ids) {
    for (const FileIdentity& identity : ids)
      names += identity == record_file.probe.identity ? 1 : 0;
  };
  // The log is first opened by the first caught-up period's line, or else
  // by today's, after today's copies; the marker after every copy.
  count(before_log_);
  if (record_file.file.touch == Touch::kWrite || !log_opened_) {
    count(todays_);
    count(after_log_);
  }
  return names;
}

std::string FormatProblems(const std::vector<std::string>& problems) {
  return PreviewList("Problems", problems);
}

}  // namespace kepstamp
