// The old copies a run with /K:n removes.
#include "app/pruning.h"

#include <algorithm>
#include <map>

#include "app/day_end.h"
#include "calendar/calendar_rules.h"
#include "calendar/date_text.h"
#include "calendar/period_dates.h"
#include "core/dos_name.h"
#include "core/shown_name.h"
#include "records/logged_sets.h"

namespace kepstamp {
namespace {

std::string Quoted(std::string_view text) {
  // Built up, not added to a literal: g++ 12 warns falsely of the latter
  // (GCC bug 105329).
  std::string quoted = "\"";
  quoted += ShownName(text);
  quoted += '"';
  return quoted;
}

std::string NoneRemoved(std::string why) {
  return "no old copy is removed: " + why;
}

// Why the sets of the log keep every copy: another set's copies, or the
// set's own in another period, can take the names of the run's.
std::string SharedNames(const LoggedSets& sets, const PruningRun& run,
                        const std::string& log) {
  const std::string theirs = std::string(PeriodName(sets.shares_in));
  const std::string ours = std::string(PeriodName(run.period));
  if (SameDosName(sets.shares_names, run.search_name))
    return NoneRemoved(ShownName(log) + " names the set " +
                       Quoted(sets.shares_names) + " kept " + theirs +
                       " too, whose copies can take the names of its " + ours +
                       " ones");
  return NoneRemoved(ShownName(log) + " names the set " +
                     Quoted(sets.shares_names) +
                     ", whose copies can take the names of the " + ours +
                     " copies of " + Quoted(run.search_name) + " (when " +
                     Quoted(sets.shares_names) + " is kept " + theirs + ")");
}

std::string BaseOf(const std::string& name) {
  return name.substr(0, name.find('.'));
}

}  // namespace

std::optional<DateTime> NamedAsCopy(std::string_view name,
                                    const PruningRun& run,
                                    const NamedPeriodEnds& ends) {
  // A record file never has a copy's name; it is never one all the same.
  if (IsRecordFileName(name)) return std::nullopt;
  return CopyNamePeriodEnd(name, run.search_name, ends);
}

Pruning FindOldCopies(const PruningRun& run, const NamedPeriodEnds& ends,
                      const std::vector<FileThere>& files,
                      const RecordNames& record_names, Directory& directory,
                      Clock& clock, RecordFiles& records) {
  Pruning pruning;
  struct Named {
    const FileThere* file;
    DateTime period_end;
  };
  std::vector<Named> named;
  std::vector<std::string> bases;
  for (const FileThere& file : files) {
    const std::optional<DateTime> end = NamedAsCopy(file.name, run, ends);
    if (!end) continue;
    named.push_back({&file, *end});
    bases.push_back(DosNameKey(BaseOf(file.name)));
  }

  // The whole log, for the sets it names: nothing is removed when another
  // set's copies can take these names, and no file named for a set of the
  // log is a copy.
  LoggedSets sets;
  SystemResult read = ReadLoggedSets(record_names, records, run.search_name,
                                     run.period, bases, &sets);
  if (!read.ok()) {
    pruning.none_removed =
        NoneRemoved(ShownName(record_names.log) +
                    " cannot be read for the sets it names: " + read.reason);
    return pruning;
  }
  if (!sets.shares_names.empty()) {
    pruning.none_removed = SharedNames(sets, run, record_names.log);
    return pruning;
  }

  // Each period end's day ends once, for all its copies.
  std::map<int, std::int64_t> day_ended;
  std::vector<NamedCopy> copies;
  for (const Named& found : named) {
    const std::string base_key = DosNameKey(BaseOf(found.file->name));
    if (std::find(sets.set_names.begin(), sets.set_names.end(), base_key) !=
        sets.set_names.end())
      continue;
    NamedCopy copy;
    copy.name = found.file->name;
    copy.period_end = found.period_end;
    if (found.file->known) {
      copy.look = *found.file->known;
    } else {
      SystemResult looked = directory.LookAtFile(copy.name, &copy.look);
      // A copy not seen would be a period end not counted, and an older
      // one removed in its place.
      if (!looked.ok()) {
        pruning.none_removed = NoneRemoved(
            ShownName(copy.name) + " cannot be looked at: " + looked.reason);
        return pruning;
      }
    }
    const DateTime& end = found.period_end;
    auto [ended, added] =
        day_ended.try_emplace(end.year * 10000 + end.month * 100 + end.day);
    if (added) {
      SystemResult placed = EndOfLocalDay(clock, end, &ended->second);
      if (!placed.ok()) {
        pruning.none_removed = NoneRemoved(
            "the end of " + DateText(end, DatePattern::kSlashedDate) +
            " cannot be placed in local time");
        return pruning;
      }
    }
    copy.day_ended = ended->second;
    copies.push_back(std::move(copy));
  }
  pruning.old_copies = OldCopies(copies, run.kept);
  return pruning;
}

PlannedCopies CopiesOfThePlan(const CopyPlan& plan) {
  PlannedCopies copies = PlannedCopies::kNone;
  for (const PlannedMember& member : plan) {
    if (IsRefused(member.decision)) return PlannedCopies::kRefused;
    // A member under its own name as its target is left as it is.
    if (member.decision == MemberDecision::kCopy &&
        !SameDosName(member.source, member.target))
      copies = PlannedCopies::kSome;
  }
  return copies;
}

std::string NotRemoved(const std::string& name, const std::string& reason) {
  return "cannot remove the old copy " + ShownName(name) + ": " + reason;
}

}  // namespace kepstamp
