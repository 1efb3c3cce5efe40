// The period ends a catch-up makes copies for.
#include "calendar/missed_period_ends.h"

#include "calendar/calendar_rules.h"
#include "calendar/period_dates.h"
#include "calendar/period_end.h"
#include "calendar/target_base.h"
#include "core/dos_name.h"

namespace kepstamp {
namespace {

// No date before 1753 has a copy: the clock never reads one.
constexpr int kFirstYear = 1753;

bool SameDay(const DateTime& a, const DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Today's base, when today closes the period: a missed end of that name
// is left to today's copies.
std::optional<std::string> TodaysBase(const std::string& search_name,
                                      Period period, const DateTime& today) {
  if (!DecidePeriodEnd(period, today)) return std::nullopt;
  return BuildTargetBase(search_name, period, today);
}

}  // namespace

std::vector<MissedPeriodEnd> MissedPeriodEnds(
    const std::string& search_name, Period period, const DateTime& today,
    const std::optional<DateTime>& last_copy) {
  std::vector<MissedPeriodEnd> ends;
  const std::optional<std::string> todays =
      TodaysBase(search_name, period, today);
  auto add = [&](const DateTime& day) {
    if (day.year < kFirstYear) return;
    MissedPeriodEnd end{day, BuildTargetBase(search_name, period, day)};
    if (todays && SameDosName(end.target_base, *todays)) return;
    // A name that repeats (the weekly one) is the later end's alone.
    if (!ends.empty() && SameDosName(ends.back().target_base, end.target_base))
      ends.back() = std::move(end);
    else
      ends.push_back(std::move(end));
  };
  if (!last_copy) {
    if (std::optional<DateTime> last = PreviousPeriodEnd(period, today))
      add(*last);
    return ends;
  }
  DateTime day = AddDays(today, -kCatchUpDays);
  if (!EarlierDay(*last_copy, day)) day = AddDays(*last_copy, 1);
  day.hour = today.hour;
  day.minute = today.minute;
  day.second = today.second;
  for (; EarlierDay(day, today); day = AddDays(day, 1)) {
    if (DecidePeriodEnd(period, day)) add(day);
  }
  return ends;
}

std::vector<CatchUpEnd> CatchUpEnds(const std::string& search_name,
                                    Period period, const DateTime& today,
                                    const std::optional<LastCopy>& last_copy,
                                    bool names_shared, int at_most) {
  std::vector<CatchUpEnd> ends;
  const std::optional<DateTime> copied =
      last_copy ? std::optional<DateTime>(last_copy->period_end) : std::nullopt;
  const std::vector<MissedPeriodEnd> missed =
      MissedPeriodEnds(search_name, period, today, copied);
  // Only copies whose line tells when they were made can be told from files
  // of the same name that another made later.
  const bool line_timed = last_copy && last_copy->recorded_at;
  std::string last_base;
  if (line_timed)
    last_base = BuildTargetBase(search_name, period, last_copy->period_end);
  const auto takes_last_names = [&](const std::string& base) {
    return line_timed && SameDosName(base, last_base);
  };

  if (line_timed && SameDay(*last_copy->recorded_at, last_copy->period_end) &&
      EarlierDay(last_copy->period_end, today)) {
    bool later_of_that_name = false;
    for (const MissedPeriodEnd& end : missed)
      later_of_that_name =
          later_of_that_name || takes_last_names(end.target_base);
    const std::optional<std::string> todays =
        TodaysBase(search_name, period, today);
    if (todays && takes_last_names(*todays)) later_of_that_name = true;
    if (!later_of_that_name) {
      CatchUpEnd completion;
      completion.date = last_copy->period_end;
      completion.target_base = last_base;
      completion.kind = CatchUpKind::kCompletion;
      completion.replaces_own_copies = !names_shared;
      ends.push_back(std::move(completion));
    }
  }
  // With /K:n, the older missed ends would be removed at once.
  std::size_t first = 0;
  if (at_most > 0 && missed.size() > static_cast<std::size_t>(at_most))
    first = missed.size() - static_cast<std::size_t>(at_most);
  for (std::size_t i = first; i < missed.size(); ++i) {
    const MissedPeriodEnd& end = missed[i];
    CatchUpEnd caught_up;
    caught_up.date = end.date;
    caught_up.target_base = end.target_base;
    caught_up.replaces_own_copies =
        !names_shared && takes_last_names(end.target_base);
    ends.push_back(std::move(caught_up));
  }
  return ends;
}

}  // namespace kepstamp
