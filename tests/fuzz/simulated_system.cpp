// The simulated machine: each call answers as the POSIX layer would.
#include "tests/fuzz/simulated_system.h"

#include <algorithm>

namespace kepstamp::fuzz {
namespace {

constexpr std::int64_t kDay = 86400;

// Days from 1 January 1970, on the Gregorian calendar, and back.
std::int64_t DaysFromCivil(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year =
      (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

DateTime CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 +
                                    day_of_era / 36524 - day_of_era / 146096) /
                                   365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  DateTime date;
  date.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  date.month =
      static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  date.year =
      static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

bool Regular(const Node& node) { return node.type == NodeType::kRegular; }

bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// 1 January 1970 was a Thursday: 0 is Sunday.
int WeekdayOfDays(std::int64_t days) {
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

// When New York's clocks go forward and back in a year, in seconds since
// the epoch: 2:00 standard time on the first Sunday of April, 2:00 summer
// time on the last Sunday of October.
std::int64_t SummerStarts(int year) {
  const std::int64_t april = DaysFromCivil(year, 4, 1);
  const std::int64_t sunday = april + (7 - WeekdayOfDays(april)) % 7;
  return sunday * kDay + 7 * 3600;
}

std::int64_t SummerEnds(int year) {
  const std::int64_t october = DaysFromCivil(year, 10, 31);
  const std::int64_t sunday = october - WeekdayOfDays(october);
  return sunday * kDay + 6 * 3600;
}

constexpr const char* kNotRegular = "not a regular file";
constexpr const char* kNoSuchFile = "No such file or directory";
constexpr const char* kBadMessage = "Bad message";

}  // namespace

const char* CallName(Call call) {
  static const char* kNames[] = {
      "CommandText",      "WriteConsole",        "ConsoleIsInteractive",
      "WaitForKey",       "IgnoreInterrupts",    "ReadClock",
      "ListDirectory",    "TidyAbandonedCopies", "CopyFile",
      "ModificationTime", "StartOfLocalDay",     "SyncDirectory",
      "WriteRecordLine",  "TruncateRecordFile",  "ConsoleFailureReason",
      "WriteDiagnostic",  "CurrentPath",         "MayWriteDirectory",
      "ProbeFile",        "ReadRecordTail"};
  return kNames[static_cast<int>(call)];
}

bool SameContent(const Node& a, const Node& b) {
  return a.type == b.type && a.data == b.data && a.has_holes == b.has_holes &&
         a.mode == b.mode && a.owner == b.owner && a.group == b.group &&
         a.modified == b.modified && a.access_list == b.access_list &&
         a.append_only == b.append_only;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::optional<NodeId> FileSystem::Find(std::string_view name) const {
  if (!IsPlainName(name)) return std::nullopt;
  for (const auto& [entry, node] : directory)
    if (entry == name || (case_blind && SameAsciiName(entry, name)))
      return node;
  return std::nullopt;
}

NodeId FileSystem::Add(Node node) {
  nodes.push_back(std::move(node));
  return static_cast<NodeId>(nodes.size() - 1);
}

void FileSystem::Bind(const std::string& name, NodeId node) {
  for (auto& entry : directory) {
    if (entry.first == name ||
        (case_blind && SameAsciiName(entry.first, name))) {
      // A rename over a name there in another case leaves the new spelling.
      entry = {name, node};
      return;
    }
  }
  directory.emplace_back(name, node);
}

void FileSystem::Unbind(std::string_view name) {
  directory.erase(
      std::remove_if(directory.begin(), directory.end(),
                     [&](const auto& entry) {
                       return entry.first == name ||
                              (case_blind && SameAsciiName(entry.first, name));
                     }),
      directory.end());
}

int FileSystem::LinkCount(NodeId node) const {
  int count = 0;
  for (const auto& entry : directory) count += entry.second == node ? 1 : 0;
  for (const auto& entry : outside) count += entry.second == node ? 1 : 0;
  return count;
}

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
  if (OffsetAt(summer) == -4 * 3600) return summer;
  return as_utc + 5 * 3600;
}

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

std::int64_t SimulatedSystem::MidnightOf(const DateTime& date) const {
  DateTime midnight;
  midnight.year = date.year;
  midnight.month = date.month;
  midnight.day = date.day;
  return Seconds(midnight);
}

std::int64_t SimulatedSystem::Now() const {
  const int readings = std::max(clock_readings_ - 1, 0);
  return Seconds(clock) + readings * clock_step;
}

std::optional<int> SimulatedSystem::Begin(Call call, Event event) {
  event.call = call;
  events.push_back(std::move(event));
  const int nth = calls_made_[call]++;
  if (injection.call != call) return std::nullopt;
  const bool sticky = call == Call::kWriteConsole;
  if (nth != injection.nth && !(sticky && nth > injection.nth))
    return std::nullopt;
  injection_hit = true;
  Last().injected = true;
  return injection.failure;
}

SystemResult SimulatedSystem::Answer(int failure, std::string reason) {
  Last().failure = failure;
  Last().reason = reason;
  return FailedWith(failure, std::move(reason));
}

void SimulatedSystem::RaceOnce() {
  if (race.kind == Race::Kind::kNone || race_run_) return;
  race_run_ = true;
  const bool there = files.Find(race.name).has_value();
  switch (race.kind) {
    case Race::Kind::kCreate: {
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

SystemResult SimulatedSystem::WriteConsole(std::string_view text) {
  console += text;
  Event event;
  event.text = std::string(text);
  if (std::optional<int> failure = Begin(Call::kWriteConsole, event))
    return Answer(*failure, "");
  return Succeeded();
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
  ++clock_readings_;
  if (std::optional<int> failure = Begin(Call::kReadClock, event))
    return Answer(*failure, "");
  *now = LocalTime(Now());
  Last().clock = *now;
  return Succeeded();
}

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
    entry.regular_file =
        type == NodeType::kRegular || type == NodeType::kDamaged;
    entries->push_back(entry);
    Last().listing.push_back(entry);
  }
  if (failure) return Answer(*failure, "Input/output error");
  return Succeeded();
}

SystemResult SimulatedSystem::TidyAbandonedCopies() {
  RaceOnce();
  Event event;
  if (std::optional<int> failure = Begin(Call::kTidyAbandonedCopies, event))
    return Answer(*failure, "Permission denied");
  return Succeeded();
}

SystemResult SimulatedSystem::CopyFile(const std::string& source,
                                       const std::string& target,
                                       const CopyConditions& conditions,
                                       CopyStatus* status) {
  RaceOnce();
  Event event;
  event.name = source;
  event.target = target;
  event.conditions = conditions;
  // Any other failure leaves *status as it was.
  event.status = *status;
  if (std::optional<int> failure = Begin(Call::kCopyFile, event))
    return Answer(*failure, "Input/output error");

  const std::optional<NodeId> from = files.Find(source);
  if (!from) return Answer(kFileNotFound, kNoSuchFile);
  Node& member = files.nodes[static_cast<std::size_t>(*from)];
  if (member.type == NodeType::kDamaged)
    return Answer(kPathFileAccessError, kBadMessage);
  if (!Regular(member)) return Answer(kPathFileAccessError, kNotRegular);
  if (conditions.modified_before &&
      !(member.modified < *conditions.modified_before)) {
    *status = Last().status = CopyStatus::kSourceChanged;
    return Answer(kPathFileAccessError, "changed after the period end");
  }

  const std::optional<NodeId> there = files.Find(target);
  if (there &&
      files.nodes[static_cast<std::size_t>(*there)].type == NodeType::kDamaged)
    return Answer(kPathFileAccessError, kBadMessage);
  // The member is its own copy only under its own name, in any case.
  if (there && *there == *from && SameAsciiName(source, target)) {
    *status = Last().status = CopyStatus::kSameFile;
    return Succeeded();
  }
  if (source == changing_member && changes_made < changes) {
    // Another program rewrites the member in place meanwhile.
    ++changes_made;
    member.data += "+";
    member.modified = member.changed = Now() + changes_made;
    *status = Last().status = CopyStatus::kChangedWhileCopied;
    return Answer(kPathFileAccessError, "changed while it was copied");
  }

  Node copy = member;
  copy.mode &= 0777;
  copy.append_only = false;
  copy.changed = Now();
  if (!conditions.replace_target && there) {
    *status = Last().status = CopyStatus::kTargetExists;
    return Answer(kPathFileAccessError, "a file of that name exists");
  }
  if (there && files.nodes[static_cast<std::size_t>(*there)].type ==
                   NodeType::kDirectory)
    return Answer(kPathFileAccessError, "Is a directory");
  Last().replaced = there.has_value();
  Last().copied = member;
  files.Bind(target, files.Add(copy));
  entries_not_flushed.insert(target);
  *status = Last().status = CopyStatus::kCopied;
  return Succeeded();
}

SystemResult SimulatedSystem::ModificationTime(const std::string& name,
                                               std::int64_t* seconds) {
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
  *seconds = node.modified;
  return Succeeded();
}

SystemResult SimulatedSystem::StartOfLocalDay(const DateTime& date,
                                              std::int64_t* seconds) {
  Event event;
  event.clock = date;
  if (std::optional<int> failure = Begin(Call::kStartOfLocalDay, event))
    return Answer(*failure, "");
  *seconds = MidnightOf(date);
  return Succeeded();
}

SystemResult SimulatedSystem::SyncDirectory() {
  Event event;
  if (std::optional<int> failure = Begin(Call::kSyncDirectory, event))
    return Answer(*failure, "Input/output error");
  entries_not_flushed.clear();
  return Succeeded();
}

SystemResult SimulatedSystem::WriteRecordLine(const std::string& name,
                                              std::string_view line,
                                              std::size_t tail_window,
                                              LineOffsetRule rule,
                                              RecordStep* failed_step) {
  Event event;
  event.name = name;
  event.text = std::string(line);
  std::optional<int> injected = Begin(Call::kWriteRecordLine, event);
  auto failed = [&](RecordStep step, int failure, std::string reason) {
    *failed_step = Last().step = step;
    return Answer(failure, std::move(reason));
  };
  auto injected_at = [&](RecordStep step) {
    return injected && injection.step == step;
  };
  if (injected_at(RecordStep::kLogOpen))
    return failed(RecordStep::kLogOpen, *injected, "Permission denied");

  std::optional<NodeId> found = files.Find(name);
  if (!found) {
    if (!IsPlainName(name))
      return failed(RecordStep::kLogOpen, kPathNotFound, kNoSuchFile);
    Node made;
    made.modified = made.changed = Now();
    found = files.Add(made);
    files.Bind(name, *found);
    entries_not_flushed.insert(name);
  }
  Node& log = files.nodes[static_cast<std::size_t>(*found)];
  if (log.type == NodeType::kDamaged)
    return failed(RecordStep::kLogOpen, kPathFileAccessError, kBadMessage);
  if (!Regular(log))
    return failed(RecordStep::kLogOpen, kPathFileAccessError, kNotRegular);
  if (files.LinkCount(*found) > 1)
    return failed(RecordStep::kLogOpen, kPathFileAccessError,
                  "the file has another hard link");
  if (injected && injection.step != RecordStep::kLogFlush)
    return failed(RecordStep::kLogWrite, *injected, "No space left on device");

  const std::size_t size = log.data.size();
  const std::size_t tail_size = std::min(tail_window, size);
  const std::uint64_t offset =
      rule(std::string_view(log.data).substr(size - tail_size), size);
  if (log.append_only && offset != size)
    return failed(RecordStep::kLogOpen, kPathFileAccessError,
                  "the log is append-only and ends in a mark");
  if (offset > size + line.size())
    return failed(RecordStep::kLogWrite, kDeviceIoError, "offset out of range");
  const std::string before = log.data;
  const std::size_t at = static_cast<std::size_t>(offset);
  if (log.data.size() < at + line.size()) log.data.resize(at + line.size());
  log.data.replace(at, line.size(), line);
  if (injected) {
    log.data = before;  // put back as it was, as the platform does
    return failed(RecordStep::kLogFlush, *injected, "Input/output error");
  }
  log.modified = log.changed = Now();
  return Succeeded();
}

SystemResult SimulatedSystem::TruncateRecordFile(const std::string& name) {
  Event event;
  event.name = name;
  if (std::optional<int> failure = Begin(Call::kTruncateRecordFile, event))
    return Answer(*failure, "Permission denied");
  std::optional<NodeId> found = files.Find(name);
  if (!found) {
    if (!IsPlainName(name)) return Answer(kPathNotFound, kNoSuchFile);
    Node made;
    made.modified = made.changed = Now();
    files.Bind(name, files.Add(made));
    entries_not_flushed.insert(name);
    return Succeeded();
  }
  Node& marker = files.nodes[static_cast<std::size_t>(*found)];
  if (marker.type == NodeType::kDamaged)
    return Answer(kPathFileAccessError, kBadMessage);
  if (!Regular(marker)) return Answer(kPathFileAccessError, kNotRegular);
  if (files.LinkCount(*found) > 1)
    return Answer(kPathFileAccessError, "the file has another hard link");
  if (marker.append_only)
    return Answer(kPathFileAccessError, "Operation not permitted");
  marker.data.clear();
  marker.has_holes = false;
  marker.modified = marker.changed = Now();
  return Succeeded();
}

std::string SimulatedSystem::ConsoleFailureReason() {
  Event event;
  (void)Begin(Call::kConsoleFailureReason, event);  // cannot fail
  for (const Event& written : events)
    if (written.call == Call::kWriteConsole && written.failure != kNoFailure)
      return "No space left on device";
  return {};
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

SystemResult SimulatedSystem::ProbeFile(const std::string& name, FileUse,
                                        FileProbe* probe) {
  Event event;
  event.name = name;
  *probe = FileProbe{};
  if (std::optional<int> failure = Begin(Call::kProbeFile, event))
    return Answer(*failure, "Input/output error");
  const std::optional<NodeId> found = files.Find(name);
  if (!found) return Succeeded();
  const Node& node = files.nodes[static_cast<std::size_t>(*found)];
  switch (node.type) {
    case NodeType::kRegular:
      probe->kind = FileKind::kRegular;
      probe->links = static_cast<std::uint64_t>(files.LinkCount(*found));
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

SystemResult SimulatedSystem::ReadRecordTail(const std::string& name,
                                             std::size_t max_bytes,
                                             std::string* tail,
                                             bool* starts_file) {
  Event event;
  event.name = name;
  if (std::optional<int> failure = Begin(Call::kReadRecordTail, event))
    return Answer(*failure, "Input/output error");
  const std::optional<NodeId> found = files.Find(name);
  if (!found) return Answer(kFileNotFound, kNoSuchFile);
  const Node& node = files.nodes[static_cast<std::size_t>(*found)];
  if (node.type == NodeType::kDamaged)
    return Answer(kPathFileAccessError, kBadMessage);
  if (!Regular(node)) return Answer(kPathFileAccessError, kNotRegular);
  const std::size_t start =
      node.data.size() > max_bytes ? node.data.size() - max_bytes : 0;
  *tail = node.data.substr(start);
  *starts_file = start == 0;
  return Succeeded();
}

}  // namespace kepstamp::fuzz
