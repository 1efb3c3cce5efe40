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
  // as the directory allows; a link is replaced, never followed.
  if (probe.kind != FileKind::kDirectory) return {};
  return ShownName(name) + " is a directory, which a copy cannot replace";
}

std::string RecordFileProblem(const std::string& name,
                              const SystemResult& looked,
                              const FileProbe& probe) {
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
  if (probe.links > 1)
    return shown + " has another hard link, which the run refuses";
  if (!probe.use_refused.empty())
    return Refused(shown + " cannot be written", probe.use_refused);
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

std::string FormatProblems(const std::vector<std::string>& problems) {
  return PreviewList("Problems", problems);
}

}  // namespace kepstamp
