// The set's old copies.
#include "copyset/old_copies.h"

#include <algorithm>

#include "calendar/calendar_rules.h"
#include "copyset/member_rules.h"
#include "core/modified_before.h"

namespace kepstamp {

// Selects the set's copies of period ends older than the newest few. CopyNamePeriodEnd reads a
// period end out of a file name, and a NamedCopy carries such a date together with a look at the
// file. OldCopies tests each file with IsPeriodEndCopy both when it gathers the dates and when it
// selects, so a file that fails neither takes up a kept place nor is returned.
std::optional<DateTime> CopyNamePeriodEnd(std::string_view name,
                                          std::string_view search_name,
                                          const NamedPeriodEnds& ends) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  if (IsMemberName(name, search_name)) return std::nullopt;
  // A copy's extension is its member's, which qualified.
  if (!MemberQualifies(name)) return std::nullopt;
  return ends.NamedBy(name.substr(0, dot));
}

bool IsPeriodEndCopy(const NamedCopy& file) {
  const bool file_or_link = file.look.kind == LookedKind::kRegular ||
                            file.look.kind == LookedKind::kLink;
  return file_or_link && !file.look.hidden_or_system &&
         ModifiedBefore(file.look.modified, file.day_ended);
}

std::vector<NamedCopy> OldCopies(const std::vector<NamedCopy>& files,
                                 int kept) {
  std::vector<NamedCopy> old;
  if (kept <= 0) return old;
  std::vector<DateTime> ends;
  for (const NamedCopy& file : files) {
    if (IsPeriodEndCopy(file)) ends.push_back(file.period_end);
  }
  // Newest first, each period end once.
  std::sort(ends.begin(), ends.end(), [](const DateTime& a, const DateTime& b) {
    return EarlierDay(b, a);
  });
  // Copies of several members share a period end; without this, three copies of one day would take
  // three kept places. Only neighbours are merged, so the sort must come first.
  ends.erase(std::unique(ends.begin(), ends.end(),
                         [](const DateTime& a, const DateTime& b) {
                           return !EarlierDay(a, b) && !EarlierDay(b, a);
                         }),
             ends.end());
  if (ends.size() <= static_cast<std::size_t>(kept)) return old;
  // With copies for 31 March, 28 February and 31 January and kept at 2, this is 28 February, and
  // only January's copies are old. The size test above keeps the index in range.
  const DateTime& oldest_kept = ends[static_cast<std::size_t>(kept) - 1];
  for (const NamedCopy& file : files) {
    if (IsPeriodEndCopy(file) && EarlierDay(file.period_end, oldest_kept))
      old.push_back(file);
  }
  // Oldest first, then by name, whatever order the listing gave.
  std::sort(old.begin(), old.end(), [](const NamedCopy& a, const NamedCopy& b) {
    if (EarlierDay(a.period_end, b.period_end)) return true;
    if (EarlierDay(b.period_end, a.period_end)) return false;
    return a.name < b.name;
  });
  return old;
}

}  // namespace kepstamp
