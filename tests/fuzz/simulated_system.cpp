// The simulated machine: each call answers as the POSIX layer would.
#include "tests/fuzz/simulated_system.h"

#include <algorithm>

namespace kepstamp::fuzz {
namespace {

constexpr std::int64_t kDay = 86400;

// Days from 1 January 1970, on the Gregorian calendar, and back.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // January and February count to the year before, so that a leap day falls at the end of the
  // counted year and shifts no month after it.
  year -= month <= 2 ? 1 : 0;
  // Eras of 400 years, rounded down for years below zero as well: year -1 gives (-1 - 399) / 400 =
  // -1, not 0.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  // March is month 0 here. 1 April is month 1, and (153 * 1 + 2) / 5 gives 31, the days of March
  // before it.
  const std::int64_t day_of_year =
      (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era has 146097 days, and 719468 days lie between 1 March of year 0 and 1 January 1970. For
  // that day the sum is 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + day_of_era - 719468;
}

// Undoes DaysFromCivil step by step, with the same years that begin in March. Only the date fields
// are set; LocalTime fills in the time and the weekday.
DateTime CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // The three corrections take out the leap days before dividing by 365. On the last day of an
  // era, 146096, they leave 145999, which gives year 399; without them it would be year 400.
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 +
                                    day_of_era / 36524 - day_of_era / 146096) /
                                   365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Month 0 is March again, so 10 and 11 are January and February and belong to the next calendar
  // year. Day 306 gives (5 * 306 + 2) / 153 = 10, which is 1 January.
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  DateTime date;
  date.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  date.month =
      static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  date.year =
      static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

// Rounds down where the language rounds towards zero: one second before 1970 is day -1, not day 0.
// b must not be zero.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// False for a damaged node as well. The calls that give "Bad message" for such a node therefore
// test for it before they ask this.
bool Regular(const Node& node) { return node.type == NodeType::kRegular; }

// A byte of a name in its capital form, as a case-blind file system (NTFS,
// exFAT, SMB) folds it, for the letters the situations' names hold: ASCII
// letters, and ä, ö, ü and é, whose second bytes (C3 A4, B6, BC, A9) lie
// 0x20 above their capitals'.
char Folded(std::string_view name, std::size_t at) {
  const char c = name[at];
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  const unsigned char byte = static_cast<unsigned char>(c);
  // The byte before has to be C3. The same second byte after another lead byte belongs to another
  // character and stays as it is.
  if (at > 0 && static_cast<unsigned char>(name[at - 1]) == 0xC3 &&
      (byte == 0xA4 || byte == 0xB6 || byte == 0xBC || byte == 0xA9))
    return static_cast<char>(byte - 0x20);
  return c;
}

// Folding changes no lengths, so names of different sizes cannot match. The size test also keeps
// the index inside both names.
bool SameFoldedName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Folded(a, i) != Folded(b, i)) return false;
  return true;
}

// 1 January 1970 was a Thursday: 0 is Sunday.
int WeekdayOfDays(std::int64_t days) {
  // The second remainder keeps days before 1970 in range: day -1 gives 3, a Wednesday.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

// When New York's clocks go forward and back in a year, in seconds since
// the epoch: 2:00 standard time on the first Sunday of April, 2:00 summer
// time on the last Sunday of October.
std::int64_t SummerStarts(int year) {
  const std::int64_t april = DaysFromCivil(year, 4, 1);
  // When 1 April is itself a Sunday the outer remainder adds nothing. In 1995 it was a Saturday,
  // 6, so one day is added and the clocks change on 2 April.
  const std::int64_t sunday = april + (7 - WeekdayOfDays(april)) % 7;
  // Standard time is five hours behind UTC, so 2:00 there is 7:00 UTC.
  return sunday * kDay + 7 * 3600;
}

std::int64_t SummerEnds(int year) {
  const std::int64_t october = DaysFromCivil(year, 10, 31);
  // Steps back from the 31st by its own weekday. In 1995 that was a Tuesday, 2, which gives 29
  // October.
  const std::int64_t sunday = october - WeekdayOfDays(october);
  // The clocks still show summer time, four hours behind UTC, so 2:00 is 6:00 UTC.
  return sunday * kDay + 6 * 3600;
}

constexpr const char* kNotRegular = "not a regular file";
constexpr const char* kNoSuchFile = "No such file or directory";
constexpr const char* kBadMessage = "Bad message";

// What a look that follows no link sees of a node: its identity is its
// number.
FileLook LookOf(const Node& node, NodeId id) {
  // Directories, pipes and damaged nodes all come out as kOther, so LookAtFile and RemoveFile turn
  // damaged ones away first. The volume is the same for every node, which leaves the index to tell
  // files apart.
  FileLook look;
  look.kind = node.type == NodeType::kRegular   ? LookedKind::kRegular
              : node.type == NodeType::kSymlink ? LookedKind::kLink
                                                : LookedKind::kOther;
  look.modified = node.modified;
  look.volume = 1;
  look.index = static_cast<std::uint64_t>(id);
  return look;
}

}  // namespace

// The names are indexed by the enumerator's value. A call added to Call or moved within it needs
// the same change here, or the names shift.
const char* CallName(Call call) {
  static const char* kNames[] = {
      "CommandText",      "WriteConsole",        "ConsoleIsInteractive",
      "WaitForKey",       "IgnoreInterrupts",    "ReadClock",
      "ListDirectory",    "TidyAbandonedCopies", "CopyFile",
      "ModificationTime", "StartOfLocalDay",     "SyncDirectory",
      "WriteRecordLine",  "TruncateRecordFile",  "ConsoleFailureReason",
      "WriteDiagnostic",  "CurrentPath",         "MayWriteDirectory",
      "ProbeFile",        "ReadRecordTail",      "LookAtFile",
      "RemoveFile"};
  return kNames[static_cast<int>(call)];
}

// The changed time is left out, so two nodes that differ in it alone have the same content.
bool SameContent(const Node& a, const Node& b) {
  return a.type == b.type && a.data == b.data && a.has_holes == b.has_holes &&
         a.mode == b.mode && a.owner == b.owner && a.group == b.group &&
         a.modified == b.modified && a.access_list == b.access_list &&
         a.append_only == b.append_only;
}

// What a single directory entry can be called. A slash would lead to another directory and a null
// byte would end the name early. Find answers "not there" for any other name.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::optional<NodeId> FileSystem::Find(std::string_view name) const {
  if (!IsPlainName(name)) return std::nullopt;
  // The first entry that matches wins. On a case-blind file system that can be one in another
  // case, so a caller that needs the directory's spelling has to look for it, as RemoveFile does.
  for (const auto& [entry, node] : directory)
    if (entry == name || (case_blind && SameFoldedName(entry, name)))
      return node;
  return std::nullopt;
}

// The id is the node's index in nodes. Ids stay right only as long as nothing is taken out of
// nodes or reordered; unbinding a name leaves its node where it is.
NodeId FileSystem::Add(Node node) {
  nodes.push_back(std::move(node));
  return static_cast<NodeId>(nodes.size() - 1);
}

// Puts a name on a node like a rename: an entry already there keeps its place in the listing but
// points to the new node. The old node is not changed, so its other names still show the old data.
void FileSystem::Bind(const std::string& name, NodeId node) {
  for (auto& entry : directory) {
    if (entry.first == name ||
        (case_blind && SameFoldedName(entry.first, name))) {
      // A rename over a name there in another case leaves the new spelling.
      entry = {name, node};
      return;
    }
  }
  directory.emplace_back(name, node);
}

// Takes away the name alone. The node stays in nodes, and its link count falls because LinkCount
// counts names.
void FileSystem::Unbind(std::string_view name) {
  directory.erase(
      std::remove_if(directory.begin(), directory.end(),
                     [&](const auto& entry) {
                       return entry.first == name ||
                              (case_blind && SameFoldedName(entry.first, name));
                     }),
      directory.end());
}

// Counts names in the directory and outside it. A file with one of each has 2 links, which makes
// OpenRecordFile refuse it as a log or marker.
int FileSystem::LinkCount(NodeId node) const {
  int count = 0;
  for (const auto& entry : directory) count += entry.second == node ? 1 : 0;
  for (const auto& entry : outside) count += entry.second == node ? 1 : 0;
  return count;
}

// The year is taken by standard time. At 3:00 UTC on 1 January New York is still in the old year,
// and both dates are outside summer time. The second at which summer ends already counts as
// standard time.
std::int64_t SimulatedSystem::OffsetAt(std::int64_t utc) const {
  if (!daylight_saving) return zone_offset;
  const int year = CivilFromDays(FloorDivide(utc - 5 * 3600, kDay)).year;
  const bool summer = utc >= SummerStarts(year) && utc < SummerEnds(year);
  return (summer ? -4 : -5) * 3600;
}

std::int64_t SimulatedSystem::Seconds(const DateTime& local) const {
  const std::int64_t as_utc =
      DaysFromCivil(local.year, local.month, local.day) * kDay +
      local.hour * 3600 + local.minute * 60 + local.second;
  if (!daylight_saving) return as_utc - zone_offset;
  // Summer time first: of a time shown twice, the earlier.
  const std::int64_t summer = as_utc + 4 * 3600;
  // The guess holds only if summer time is in force at the instant it gives. 1:30 on the last
  // Sunday of October becomes 5:30 UTC, before the change at 6:00, and is returned.
  if (OffsetAt(summer) == -4 * 3600) return summer;
  // An hour the clocks skip ends here too: 2:30 on the first Sunday of April gives 7:30 UTC, which
  // LocalTime shows as 3:30.
  return as_utc + 5 * 3600;
}

// Splits the shifted seconds with FloorDivide, so the time of day stays from 0 to 86399 for
// instants before 1970 as well.
DateTime SimulatedSystem::LocalTime(std::int64_t seconds) const {
  const std::int64_t local = seconds + OffsetAt(seconds);
  const std::int64_t days = FloorDivide(local, kDay);
  const std::int64_t in_day = local - days * kDay;
  DateTime date = CivilFromDays(days);
  date.hour = static_cast<int>(in_day / 3600);
  date.minute = static_cast<int>(in_day / 60 % 60);
  date.second = static_cast<int>(in_day % 60);
  // 1 January 1970 was a Thursday; 1 is Sunday.
  date.weekday = static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
  return date;
}

// The time of day is left at what a new DateTime holds, and the zone rules of that date are
// applied by Seconds.
std::int64_t SimulatedSystem::MidnightOf(const DateTime& date) const {
  DateTime midnight;
  midnight.year = date.year;
  midnight.month = date.month;
  midnight.day = date.day;
  return Seconds(midnight);
}

// The clock moves by reading, not by itself. Before and at the first reading it shows clock; after
// the third it shows clock plus two steps. Files written between two readings get the time of the
// earlier one.
std::int64_t SimulatedSystem::Now() const {
  const int readings = std::max(clock_readings_ - 1, 0);
  return Seconds(clock) + readings * clock_step;
}

// Every simulated call that is recorded starts here. The event goes in before the injection is
// looked at, so failed calls are in the record too, and Last() is then this call's event. The
// caller must turn a returned failure into its answer.
std::optional<int> SimulatedSystem::Begin(Call call, Event event) {
  event.call = call;
  events.push_back(std::move(event));
  // Counted for each kind of call from 0, so an injection with nth 0 strikes the first one.
  const int nth = calls_made_[call]++;
  if (injection.call != call) return std::nullopt;
  // A console that has failed once stays failed: later writes are struck as well. Other calls fail
  // at the chosen count alone and then work again.
  const bool sticky = call == Call::kWriteConsole;
  if (nth != injection.nth && !(sticky && nth > injection.nth))
    return std::nullopt;
  injection_hit = true;
  Last().injected = true;
  return injection.failure;
}

// Writes into the newest event, so Begin must have run for this call first. The reason is copied
// there before it is moved into the result.
SystemResult SimulatedSystem::Answer(int failure, std::string reason) {
  Last().failure = failure;
  Last().reason = reason;
  return FailedWith(failure, std::move(reason));
}

// Lets the other process act a single time, from the first tidying or copy that comes along. Its
// chance is used up before the conditions are checked: a race that finds nothing to do is not
// tried again, and raced stays false.
void SimulatedSystem::RaceOnce() {
  if (race.kind == Race::Kind::kNone || race_run_) return;
  race_run_ = true;
  const bool there = files.Find(race.name).has_value();
  switch (race.kind) {
    case Race::Kind::kCreate: {
      // A file already there under the name is left alone; the other process creates and does not
      // overwrite.
      if (there || !IsPlainName(race.name)) return;
      Node file;
      file.data = "made by another process";
      file.modified = file.changed = Now();
      files.Bind(race.name, files.Add(file));
      break;
    }
    case Race::Kind::kRemove:
      if (!there) return;
      files.Unbind(race.name);
      break;
    case Race::Kind::kLink: {
      // Unlike kCreate this does not ask whether the name is free: Bind lets the link take the
      // place of a file there.
      if (!IsPlainName(race.name)) return;
      Node link;
      link.type = NodeType::kSymlink;
      link.data = "/etc/shadow";
      files.Bind(race.name, files.Add(link));
      break;
    }
    case Race::Kind::kNone:
      return;
  }
  raced = true;
}

std::string SimulatedSystem::CommandText() {
  Event event;
  (void)Begin(Call::kCommandText, event);  // cannot fail
  return command_text;
}

Console::LostOutput SimulatedSystem::WriteOutput(std::string_view text) {
  // The text is kept before the failure is decided, so console also holds what a failed write was
  // given.
  console += text;
  Event event;
  event.text = std::string(text);
  if (std::optional<int> failure = Begin(Call::kWriteConsole, event)) {
    Last().failure = *failure;
    return LostOutput{*failure, *failure};
  }
  return LostOutput{};
}

bool SimulatedSystem::ConsoleIsInteractive() {
  Event event;
  (void)Begin(Call::kConsoleIsInteractive, event);  // cannot fail
  return interactive;
}

SystemResult SimulatedSystem::WaitForKey() {
  Event event;
  if (std::optional<int> failure = Begin(Call::kWaitForKey, event))
    return Answer(*failure, "Input/output error");
  return Succeeded();
}

SystemResult SimulatedSystem::IgnoreInterrupts() {
  Event event;
  if (std::optional<int> failure = Begin(Call::kIgnoreInterrupts, event))
    return Answer(*failure, "Invalid argument");
  return Succeeded();
}

SystemResult SimulatedSystem::ReadClock(DateTime* now) {
  Event event;
  // Raised before the injection is looked at, so a reading that fails still moves the clock on.
  // now is left untouched in that case.
  ++clock_readings_;
  if (std::optional<int> failure = Begin(Call::kReadClock, event))
    return Answer(*failure, "");
  *now = LocalTime(Now());
  Last().clock = *now;
  return Succeeded();
}

// Adds to entries without clearing it. The event's listing gets the same entries, so it shows what
// the run was told, even when the listing breaks off.
SystemResult SimulatedSystem::ListDirectory(
    const std::function<bool(std::string_view)>& wanted,
    std::vector<DirectoryEntry>* entries) {
  Event event;
  std::optional<int> failure = Begin(Call::kListDirectory, event);
  // A listing that fails does so part way.
  const std::size_t listed =
      failure ? files.directory.size() / 2 : files.directory.size();
  for (std::size_t i = 0; i < listed; ++i) {
    const auto& [name, node] = files.directory[i];
    if (!wanted(name)) continue;
    DirectoryEntry entry;
    entry.name = name;
    const NodeType type = files.nodes[static_cast<std::size_t>(node)].type;
    // A damaged node is listed as a regular file, because the listing does not read the node
    // itself. The trouble shows later, when the file is read, probed or copied.
    entry.regular_file =
        type == NodeType::kRegular || type == NodeType::kDamaged;
    entries->push_back(entry);
    Last().listing.push_back(entry);
  }
  if (failure) return Answer(*failure, "Input/output error");
  return Succeeded();
}

SystemResult SimulatedSystem::TidyAbandonedCopies() {
  // The race comes before the injected failure is looked at, so it has happened even when the
  // tidying fails.
  RaceOnce();
  Event event;
  if (std::optional<int> failure = Begin(Call::kTidyAbandonedCopies, event))
    return Answer(*failure, "Permission denied");
  return Succeeded();
}

// The first half of a copy: it checks the member and the target and takes the member's content,
// but leaves the directory alone. FinishCopy names the copy later. pending is emptied first, so it
// holds something only when the answer is kPending.
CopyAnswer SimulatedSystem::PrepareCopy(const std::string& source,
                                        const std::string& target,
                                        const CopyConditions& conditions,
                                        std::unique_ptr<PendingCopy>* pending) {
  pending->reset();
  RaceOnce();
  Event event;
  event.name = source;
  event.target = target;
  event.conditions = conditions;
  event.status = CopyOutcome::kFailed;
  auto failed = [&](int failure, std::string reason,
                    CopyStep step = CopyStep::kWhole) {
    SystemResult answer = Answer(failure, std::move(reason));
    Last().copy_step = step;
    return CopyFailed(std::move(answer), step);
  };
  // A copy not made for a reason of the program's own is recorded as the
  // Path/File access error the run reports it as, with words for it.
  auto came_to = [&](CopyOutcome outcome, std::string words) {
    Last().status = outcome;
    // The two outcomes left out are no errors, so their event carries no failure.
    if (outcome != CopyOutcome::kCopied && outcome != CopyOutcome::kSameFile) {
      Last().failure = kPathFileAccessError;
      Last().reason = std::move(words);
    }
    return CopyCameTo(outcome);
  };
  if (std::optional<int> failure = Begin(Call::kCopyFile, event))
    return failed(*failure, "Input/output error");

  const std::optional<NodeId> from = files.Find(source);
  if (!from) return failed(kFileNotFound, kNoSuchFile, CopyStep::kReadMember);
  Node& member = files.nodes[static_cast<std::size_t>(*from)];
  // Tested before the kind, since a damaged node is not regular either and would otherwise be
  // answered as kNotRegularFile, not as a failure to read the member.
  if (member.type == NodeType::kDamaged)
    return failed(kPathFileAccessError, kBadMessage, CopyStep::kReadMember);
  if (!Regular(member))
    return came_to(CopyOutcome::kNotRegularFile, kNotRegular);
  // The conditions are put to the member's time at this moment, so a change made since the plan
  // was drawn up still counts.
  if (!conditions.AllowModified(member.modified))
    return came_to(CopyOutcome::kModifiedAfter, "changed after the period end");

  // Only a target that cannot be read stops the copy now. A file, directory or append-only file of
  // that name is left for FinishCopy to judge.
  const std::optional<NodeId> there = files.Find(target);
  if (there &&
      files.nodes[static_cast<std::size_t>(*there)].type == NodeType::kDamaged)
    return failed(kPathFileAccessError, kBadMessage, CopyStep::kMakeCopy);
  // The member is its own copy only under its own name, in any case.
  if (there && *there == *from && SameFoldedName(source, target))
    return came_to(CopyOutcome::kSameFile, "");
  if (source == changing_member && changes_made < changes) {
    // Another program rewrites the member in place meanwhile.
    ++changes_made;
    // Size and time both change, and the added count makes each change a later second even if the
    // clock stands still. With changes at 2, two attempts end as changed while copied and the
    // third goes through.
    member.data += "+";
    member.modified = member.changed = Now() + changes_made;
    return came_to(CopyOutcome::kChangedWhileCopied,
                   "changed while it was copied");
  }

  // Made now, as the member is; it takes its name, or finds it taken, only
  // when the batch it belongs to is finished.
  Node copy = member;
  // Keeps the plain permission bits and drops set-user-ID, set-group-ID and sticky.
  copy.mode &= 0777;
  // The mark stays with the member. A copy that carried it could not be replaced later, as
  // FinishCopy refuses to rename over such a file.
  copy.append_only = false;
  copy.changed = Now();
  // The member as it was at this moment goes into the event, apart from the node, which may still
  // change before the copy is finished.
  Last().copied = member;
  Last().status = CopyOutcome::kPending;
  *pending = std::make_unique<SimulatedPendingCopy>(*this, events.size() - 1,
                                                    std::move(copy));
  return CopyCameTo(CopyOutcome::kPending);
}

// The second half of a copy, on the event that PrepareCopy recorded. It is found by its index
// because other calls may have added events since.
CopyAnswer SimulatedSystem::FinishCopy(std::size_t made, const Node& copy) {
  Event& event = events[made];
  // What fails here fails in naming the copy in the directory.
  auto came_to = [&event](CopyOutcome outcome, int failure,
                          std::string reason) {
    event.status = outcome;
    event.failure = failure;
    event.reason = reason;
    if (outcome == CopyOutcome::kFailed) {
      event.copy_step = CopyStep::kMakeCopy;
      return CopyFailed(FailedWith(failure, std::move(reason)),
                        CopyStep::kMakeCopy);
    }
    return CopyCameTo(outcome);
  };
  // Looked up afresh: a name that was free when the copy was prepared can have been taken by now,
  // for example by an earlier copy of the batch.
  const std::optional<NodeId> there = files.Find(event.target);
  // Anything under the name counts, a directory or link included, when the conditions do not allow
  // replacing.
  if (!event.conditions.replace_target && there)
    return came_to(CopyOutcome::kTargetExists, kPathFileAccessError,
                   "a file of that name exists");
  if (there && files.nodes[static_cast<std::size_t>(*there)].type ==
                   NodeType::kDirectory)
    return came_to(CopyOutcome::kFailed, kPathFileAccessError,
                   "Is a directory");
  // An append-only file may not be renamed over.
  if (there && files.nodes[static_cast<std::size_t>(*there)].append_only)
    return came_to(CopyOutcome::kFailed, kPathFileAccessError,
                   "Operation not permitted");
  event.replaced = there.has_value();
  // The copy is a new node and the name moves to it. A hard link to the replaced file therefore
  // keeps the old content.
  files.Bind(event.target, files.Add(copy));
  // The new entry counts as not yet on the disk until SyncDirectory succeeds.
  entries_not_flushed.insert(event.target);
  return came_to(CopyOutcome::kCopied, kNoFailure, "");
}

// Follows no link: a symbolic link is answered as not a regular file. On any failure stamp keeps
// what the caller had in it.
SystemResult SimulatedSystem::ReadFileStamp(const std::string& name,
                                            FileStamp* stamp) {
  Event event;
  event.name = name;
  if (std::optional<int> failure = Begin(Call::kModificationTime, event))
    return Answer(*failure, "Input/output error");
  const std::optional<NodeId> found = files.Find(name);
  if (!found) return Answer(kFileNotFound, kNoSuchFile);
  const Node& node = files.nodes[static_cast<std::size_t>(*found)];
  if (node.type == NodeType::kDamaged)
    return Answer(kPathFileAccessError, kBadMessage);
  if (!Regular(node)) return Answer(kPathFileAccessError, kNotRegular);
  stamp->size = node.data.size();
  stamp->modified = node.modified;
  // Node times are whole seconds, so two stamps can differ only in the seconds or the size.
  stamp->modified_nanoseconds = 0;
  return Succeeded();
}

// Recorded as kStartOfLocalDay whatever time of day is asked for; the event's clock holds the time
// that was given.
SystemResult SimulatedSystem::LocalSeconds(const DateTime& local,
                                           std::int64_t* seconds) {
  Event event;
  event.clock = local;
  if (std::optional<int> failure = Begin(Call::kStartOfLocalDay, event))
    return Answer(*failure, "");
  *seconds = Seconds(local);
  return Succeeded();
}

// The zone has no second that it cannot place.
SystemResult SimulatedSystem::LocalTimeAt(std::int64_t seconds,
                                          DateTime* local) {
  *local = LocalTime(seconds);
  return Succeeded();
}

SystemResult SimulatedSystem::SyncDirectory() {
  Event event;
  if (std::optional<int> failure = Begin(Call::kSyncDirectory, event))
    return Answer(*failure, "Input/output error");
  // Emptied on success alone. After a failed flush the new names still count as not flushed.
  entries_not_flushed.clear();
  return Succeeded();
}

// A record file's handle: every call on it is the open's event, whose
// first failure it records with the part that failed.
class SimulatedSystem::RecordHandle final : public testing::DefaultRecordFile {
 public:
  // Keeps the event and the node as numbers, since both lists can grow while the file is open. The
  // system is held by reference and must outlive the handle.
  RecordHandle(SimulatedSystem& system, std::size_t event, NodeId node,
               bool appends, std::optional<int> injected)
      : system_(system),
        event_(event),
        node_(node),
        appends_(appends),
        injected_(injected) {}

  SystemResult Lock(LockKind, ByteRange, bool* locked) override {
    *locked = true;  // no other run holds it
    return Succeeded();
  }
  SystemResult Size(std::uint64_t* size) override {
    *size = Data().size();
    return Succeeded();
  }
  SystemResult ReadAt(std::uint64_t offset, std::size_t length,
                      std::string* data) override {
    // A range that goes past the end fails as a whole; there is no short read.
    if (offset + length > Data().size())
      return Fail(Failed::kLogWrite, kDeviceIoError, "Input/output error");
    *data = Data().substr(static_cast<std::size_t>(offset), length);
    return Succeeded();
  }
  SystemResult WriteAt(std::uint64_t offset, std::string_view data) override {
    // The injected failure comes before the file is touched, so a struck write leaves no part of
    // its data behind.
    if (Strikes(Failed::kLogWrite))
      return Fail(Failed::kLogWrite, *injected_, "No space left on device");
    Node& file = File();
    // In append mode the given offset is ignored and the data goes to the present end. Otherwise
    // an offset past the end is refused, so a write cannot leave a gap.
    const std::uint64_t at = appends_ ? file.data.size() : offset;
    if (at > file.data.size())
      return Fail(Failed::kLogWrite, kDeviceIoError, "offset out of range");
    Event& event = system_.events[event_];
    // The event keeps the text of the first write; later writes through the same handle change the
    // file but not this record.
    if (!written_) event.text = std::string(data);
    written_ = true;
    const std::size_t from = static_cast<std::size_t>(at);
    // Grown first, so that the replacement fits: 5 bytes at offset 8 of a 10-byte file make it 13
    // long. A write that ends before the old end leaves the bytes after it alone.
    if (file.data.size() < from + data.size())
      file.data.resize(from + data.size());
    file.data.replace(from, data.size(), data);
    file.modified = file.changed = system_.Now();
    return Succeeded();
  }
  SystemResult Truncate(std::uint64_t length) override {
    Node& file = File();
    if (file.append_only)
      return Fail(Failed::kLogWrite, kPathFileAccessError,
                  "Operation not permitted");
    file.data.resize(static_cast<std::size_t>(length));
    // Holes are known to be gone only when nothing is left; after a cut to some other length the
    // flag stays.
    if (length == 0) file.has_holes = false;
    file.modified = file.changed = system_.Now();
    return Succeeded();
  }
  SystemResult Flush() override {
    if (Strikes(Failed::kLogFlush))
      return Fail(Failed::kLogFlush, *injected_, "Input/output error");
    // A flush with no write before it does not mark the event, so flushed means that written data
    // was flushed.
    if (written_) system_.events[event_].flushed = true;
    return Succeeded();
  }
  SystemResult Close() override { return Succeeded(); }
  bool Appends() const override { return appends_; }

 private:
  Node& File() { return system_.files.nodes[static_cast<std::size_t>(node_)]; }
  const std::string& Data() { return File().data; }

  // Whether the injected failure strikes this part, once.
  bool Strikes(Failed part) {
    // The part must match the injection's step, and struck_ lets it fail once per handle, so a
    // second try can succeed.
    if (!injected_ || system_.injection.step != part || struck_) return false;
    struck_ = true;
    return true;
  }
  SystemResult Fail(Failed part, int failure, std::string reason) {
    Event& event = system_.events[event_];
    // The first failure stays in the event. One that follows, perhaps while the run cleans up
    // after it, is still returned but does not hide the cause.
    if (event.failure == kNoFailure) {
      event.failure = failure;
      event.reason = reason;
      event.step = part;
    }
    return FailedWith(failure, std::move(reason));
  }

  SimulatedSystem& system_;
  std::size_t event_;
  NodeId node_;
  bool appends_;
  std::optional<int> injected_;  // fails the log's write or flush
  bool struck_ = false;
  bool written_ = false;
};

// Opens the log, the marker or the history, each recorded as its own kind of call. An injected
// failure for the log's write or flush lets the open succeed and goes along to the handle, which
// fails at that part.
SystemResult SimulatedSystem::OpenRecordFile(
    const std::string& name, RecordUse use, std::unique_ptr<RecordFile>* file) {
  Event event;
  event.name = name;
  const Call call = use == RecordUse::kLog      ? Call::kWriteRecordLine
                    : use == RecordUse::kMarker ? Call::kTruncateRecordFile
                                                : Call::kReadRecordTail;
  std::optional<int> injected = Begin(call, event);
  auto failed = [&](int failure, std::string reason) {
    // Says which part of the log's work failed. The handle sets the same field for a write or a
    // flush.
    if (use == RecordUse::kLog) Last().step = Failed::kLogOpen;
    return Answer(failure, std::move(reason));
  };
  // The log's injected failure strikes where the situation says: its open,
  // its write or its flush; the marker's and the history's, their open.
  if (injected &&
      (use != RecordUse::kLog || injection.step == Failed::kLogOpen))
    return failed(*injected, use == RecordUse::kHistory ? "Input/output error"
                                                        : "Permission denied");

  std::optional<NodeId> found = files.Find(name);
  if (!found) {
    // Reading the history must not create a file, so a missing one is a failure. The log and the
    // marker are made when absent, provided the name can be a directory entry.
    if (use == RecordUse::kHistory) return failed(kFileNotFound, kNoSuchFile);
    if (!IsPlainName(name)) return failed(kPathNotFound, kNoSuchFile);
    Node made;
    made.modified = made.changed = Now();
    // The new file is bound and noted as not flushed at once, before a byte is written, as opening
    // alone creates the entry.
    found = files.Add(made);
    files.Bind(name, *found);
    entries_not_flushed.insert(name);
  }
  const Node& node = files.nodes[static_cast<std::size_t>(*found)];
  if (node.type == NodeType::kDamaged)
    return failed(kPathFileAccessError, kBadMessage);
  if (!Regular(node)) return failed(kPathFileAccessError, kNotRegular);
  // Writing through one name would change the file under its other names too, so the log and the
  // marker are refused. Reading the history does no harm and is allowed.
  if (use != RecordUse::kHistory && files.LinkCount(*found) > 1)
    return failed(kPathFileAccessError, "the file has another hard link");
  // An append-only file is opened for writing only to append.
  if (use == RecordUse::kMarker && node.append_only)
    return failed(kPathFileAccessError, "Operation not permitted");
  *file = std::make_unique<RecordHandle>(
      *this, events.size() - 1, *found,
      use == RecordUse::kLog && node.append_only, injected);
  return Succeeded();
}

std::string SimulatedSystem::ReasonForLostOutput(int) {
  Event event;
  (void)Begin(Call::kConsoleFailureReason, event);  // cannot fail
  return "No space left on device";
}

SystemResult SimulatedSystem::WriteDiagnostic(std::string_view text) {
  diagnostics += text;
  Event event;
  event.text = std::string(text);
  (void)Begin(Call::kWriteDiagnostic, event);  // a lost line changes nothing
  return Succeeded();
}

SystemResult SimulatedSystem::CurrentPath(std::string* path) {
  Event event;
  if (std::optional<int> failure = Begin(Call::kCurrentPath, event))
    return Answer(*failure, kNoSuchFile);
  *path = "/srv/simulated";
  return Succeeded();
}

// The machine lets the run do whatever permissions would allow: only what
// the directory holds can stand in its way.
SystemResult SimulatedSystem::MayWriteDirectory() {
  Event event;
  if (std::optional<int> failure = Begin(Call::kMayWriteDirectory, event))
    return Answer(*failure, "Permission denied");
  return Succeeded();
}

// A missing file is no failure: the probe keeps its default values. A refusal to replace or write
// is reported in use_refused while the call itself succeeds.
SystemResult SimulatedSystem::ProbeFile(const std::string& name, FileUse use,
                                        FileProbe* probe) {
  Event event;
  event.name = name;
  *probe = FileProbe{};
  if (std::optional<int> failure = Begin(Call::kProbeFile, event))
    return Answer(*failure, "Input/output error");
  const std::optional<NodeId> found = files.Find(name);
  if (!found) return Succeeded();
  const Node& node = files.nodes[static_cast<std::size_t>(*found)];
  // An append-only file may be neither replaced nor cut.
  if (node.append_only && (use == FileUse::kReplace || use == FileUse::kWrite))
    probe->use_refused = "it is append-only";
  switch (node.type) {
    case NodeType::kRegular:
      probe->kind = FileKind::kRegular;
      // Links and identity are filled in for regular files alone; for the other kinds they stay at
      // their defaults.
      probe->links = static_cast<std::uint64_t>(files.LinkCount(*found));
      probe->identity = {0, static_cast<std::uint64_t>(*found)};
      break;
    case NodeType::kDamaged:  // its inode cannot be read
      return Answer(kPathFileAccessError, kBadMessage);
    case NodeType::kSymlink:
      probe->kind = FileKind::kLink;
      break;
    case NodeType::kDirectory:
      probe->kind = FileKind::kDirectory;
      break;
    case NodeType::kFifo:
      probe->kind = FileKind::kOther;
      break;
  }
  return Succeeded();
}

SystemResult SimulatedSystem::LookAtFile(const std::string& name,
                                         FileLook* look) {
  Event event;
  event.name = name;
  *look = FileLook{};
  if (std::optional<int> failure = Begin(Call::kLookAtFile, event))
    return Answer(*failure, "Input/output error");
  const std::optional<NodeId> found = files.Find(name);
  // A missing file is a success with the default look, which the caller has to tell from a found
  // one.
  if (!found) return Succeeded();
  const Node& node = files.nodes[static_cast<std::size_t>(*found)];
  if (node.type == NodeType::kDamaged)  // its inode cannot be read
    return Answer(kPathFileAccessError, kBadMessage);
  *look = LookOf(node, *found);
  return Succeeded();
}

// Removes a name only if it still leads to the file that was looked at. Success does not mean that
// the file is gone; removed tells that.
SystemResult SimulatedSystem::RemoveFile(const std::string& name,
                                         const FileLook& looked,
                                         bool* removed) {
  Event event;
  event.name = name;
  *removed = false;
  if (std::optional<int> failure = Begin(Call::kRemoveFile, event))
    return Answer(*failure, "Permission denied");
  const std::optional<NodeId> found = files.Find(name);
  if (!found) return Succeeded();
  const Node& node = files.nodes[static_cast<std::size_t>(*found)];
  if (node.type == NodeType::kDamaged)
    return Answer(kPathFileAccessError, kBadMessage);
  // Looked at again just before removal: a file replaced or modified since the first look no
  // longer matches and is left, with removed still false. Directories and other kinds are left
  // even when they match.
  const FileLook now = LookOf(node, *found);
  if (!SameFileLooked(now, looked) ||
      (now.kind != LookedKind::kRegular && now.kind != LookedKind::kLink))
    return Succeeded();
  // Finds the directory's own spelling for the event. This has to come before Unbind, which takes
  // the entry away.
  for (const auto& [entry, id] : files.directory) {
    if (id == *found &&
        (entry == name || (files.case_blind && SameFoldedName(entry, name)))) {
      Last().target = entry;
      break;
    }
  }
  // The node as it was is kept in the event, so that what was removed can still be compared
  // afterwards.
  Last().copied = node;
  Last().removed = true;
  files.Unbind(name);
  // A name that is gone has no entry left to flush. The directory's spelling is used, which may
  // differ in case from the name asked for.
  entries_not_flushed.erase(Last().target);
  *removed = true;
  return Succeeded();
}

}  // namespace kepstamp::fuzz
