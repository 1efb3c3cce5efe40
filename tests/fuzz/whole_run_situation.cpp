// The decoder of whole-run situations.
//
// The order in which the input is read is part of the corpus's meaning:
// a new choice goes at the end, so that the committed inputs keep theirs.
#include "tests/fuzz/whole_run_situation.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "app/command_line.h"
#include "calendar/period_dates.h"
#include "calendar/target_base.h"
#include "copyset/member_rules.h"
#include "core/dos_name.h"
#include "records/activity_log.h"
#include "tests/fuzz/input_reader.h"

namespace kepstamp::fuzz {
namespace {

constexpr std::int64_t kDay = 86400;

const std::vector<std::string> kPeriodWords = {
    "",    " /M", " /W",      " /D",    "/D",    " /m", " /w",
    " /d", " /X", " /WEEKLY", " /D /W", " /M/W", " /",  " /D/X"};
const std::vector<std::string> kCatchUpWords = {"",   " /C",       " /c",
                                                "/C", " /CATCHUP", " /C /C"};
const std::vector<std::string> kNearMisses = {"",
                                              "   ",
                                              "/?",
                                              "--help",
                                              "-h",
                                              "--version",
                                              "SALES.DAT /D",
                                              "sales\r /D",
                                              std::string("SALES /D\0 /C", 12),
                                              "  sales /d /c",
                                              "SALES\t/D",
                                              "SALES /D ",
                                              "/P SALES /C",
                                              "SALES /P/C/D",
                                              "SALES/C/D",
                                              "C:SALES /D",
                                              "ABCDEFGHIJ /C",
                                              "SALES /D /P /C"};

// Search words; the two empty ones stand for a name that is today's or the
// caught-up period's target base of SALES.
const std::vector<std::string> kSearchWords = {"SALES",
                                               "sales",
                                               "Sales",
                                               "S",
                                               "AB",
                                               "A B",
                                               "ABCDEFGH",
                                               "ABCDEFGHI",
                                               "\xC3\x84\xC3\x96\xC3\x9C",
                                               "\xC3\x9C"
                                               "BERS\xC3\x84TZ",
                                               "KEPSTAMP",
                                               "LOG",
                                               "USE",
                                               "001",
                                               "",
                                               "",
                                               "S\x01",
                                               "S*",
                                               "\xFF\xFE",
                                               "SAL",
                                               "SALE",
                                               "S.X"};
constexpr int kTodaysBaseWord = 14;
constexpr int kCatchUpBaseWord = 15;

const std::vector<std::string> kExtensions = {"001",
                                              "002",
                                              "999",
                                              "000",
                                              "USE",
                                              "use",
                                              "Log",
                                              "LOG",
                                              "1",
                                              "12",
                                              "12A",
                                              "A12",
                                              "BAK",
                                              "2024",
                                              "0012",
                                              "001.BAK",
                                              "",
                                              " ",
                                              "\x01",
                                              "\x7F",
                                              "\xFF",
                                              "\xC2\x9B"
                                              "2J",
                                              "\xC3\xA9"
                                              "01",
                                              "0 1",
                                              "001 ",
                                              "run",
                                              "RUN",
                                              "log",
                                              "uSe",
                                              "003"};

const std::vector<Call> kInjectedCalls = {
    Call::kIgnoreInterrupts,    Call::kReadClock,
    Call::kStartOfLocalDay,     Call::kListDirectory,
    Call::kTidyAbandonedCopies, Call::kCopyFile,
    Call::kModificationTime,    Call::kSyncDirectory,
    Call::kWriteRecordLine,     Call::kTruncateRecordFile,
    Call::kWriteConsole,        Call::kWaitForKey,
    Call::kReadRecordTail};

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The letters beyond ASCII that the names are made of, in UTF-8: each is
// its two-byte sequence, and its other case differs from it in the second
// byte's 0x20 bit (Ä and ä are C3 84 and C3 A4).
bool IsLatinLetter(std::string_view pair) {
  if (pair.size() < 2 || static_cast<unsigned char>(pair[0]) != 0xC3)
    return false;
  const unsigned char low = static_cast<unsigned char>(pair[1]) & ~0x20u;
  return low == 0x84 || low == 0x96 || low == 0x9C || low == 0x89;
}

// The name with the case of some of its letters turned, one bit each: the
// ASCII ones and Ä, Ö, Ü and É, so that the one case-blind compare is met
// with both cases beyond ASCII too.
std::string Recased(std::string name, std::uint8_t bits) {
  int letter = 0;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (IsLatinLetter(std::string_view(name).substr(at, 2))) {
      if (bits >> (letter++ % 8) & 1)
        name[at + 1] = static_cast<char>(name[at + 1] ^ 0x20);
      ++at;
      continue;
    }
    if (!IsAsciiLetter(name[at])) continue;
    if (bits >> (letter++ % 8) & 1)
      name[at] = static_cast<char>(name[at] ^ 0x20);
  }
  return name;
}

int RealDaysInMonth(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime DecodeToday(InputReader& in, const SimulatedSystem& system) {
  static const std::vector<int> kYears = {1995, 1996, 2000, 1900, 1753, 2078,
                                          2026, 1899, 2004, 1752, 2079, 0};
  DateTime date;
  date.year = in.Pick(kYears);
  if (date.year == 0) date.year = 1753 + in.Below(326);
  date.month = 1 + in.Below(12);
  const int days = RealDaysInMonth(date.month, date.year);
  int saturday_from = 0;
  switch (in.Below(7)) {
    case 0:
      date.day = days;
      break;
    case 1:
      date.day = 1;
      break;
    case 2:
      date.day = saturday_from = 1 + in.Below(days);
      break;
    case 3:
      date.day = 1 + in.Below(days);
      break;
    case 4:
      date.day = 28;
      break;
    case 5:
      date.day = saturday_from = 1;
      break;
    default:
      date.day = days < 29 ? days : 29;
      break;
  }
  static const std::vector<std::vector<int>> kTimes = {
      {23, 58, 0}, {23, 55, 0},  {0, 0, 0},    {12, 0, 0}, {11, 59, 0},
      {9, 15, 0},  {23, 59, 59}, {12, 59, 30}, {-1, 0, 0}};
  const std::vector<int>& time = in.Pick(kTimes);
  if (time[0] < 0) {
    date.hour = in.Below(24);
    date.minute = in.Below(60);
    date.second = in.Below(60);
  } else {
    date.hour = time[0];
    date.minute = time[1];
    date.second = time[2];
  }
  std::int64_t seconds = system.Seconds(date);
  if (saturday_from != 0) {
    const int weekday = system.LocalTime(seconds).weekday;
    seconds += (7 - weekday) * kDay;
  }
  return system.LocalTime(seconds);
}

struct Bases {
  std::string search;
  Period period = Period::kNone;
  std::string today;
  std::string catch_up;
  std::string next;
  std::int64_t closed_at = 0;  // the caught-up period's close, else midnight
  // The period ends before the last one, newest first, with their bases and
  // closes: a log line of one of them makes the catch-up reach back.
  std::vector<DateTime> earlier_ends;
  std::vector<std::string> earlier_bases;
  std::vector<std::int64_t> earlier_closes;
};

Bases FindBases(const SimulatedSystem& system) {
  const ParsedCommandLine parsed =
      ParseCommandText(NormalizeCommandText(system.command_text));
  Bases bases;
  bases.search = parsed.search_name;
  bases.period = parsed.period;
  bases.today =
      BuildTargetBase(parsed.search_name, parsed.period, system.clock);
  bases.closed_at = system.MidnightOf(system.clock);
  if (std::optional<DateTime> end =
          PreviousPeriodEnd(parsed.period, system.clock)) {
    bases.catch_up = BuildTargetBase(parsed.search_name, parsed.period, *end);
    bases.closed_at = system.MidnightOf(*end) + kDay;
    bases.earlier_ends.push_back(*end);
    for (int back = 0; back < 3; ++back) {
      std::optional<DateTime> earlier =
          PreviousPeriodEnd(parsed.period, bases.earlier_ends.back());
      if (!earlier) break;
      bases.earlier_ends.push_back(*earlier);
    }
    for (const DateTime& earlier : bases.earlier_ends) {
      bases.earlier_bases.push_back(
          BuildTargetBase(parsed.search_name, parsed.period, earlier));
      bases.earlier_closes.push_back(system.MidnightOf(earlier) + kDay);
    }
  }
  if (std::optional<DateTime> next = NextPeriodEnd(parsed.period, system.clock))
    bases.next = BuildTargetBase(parsed.search_name, parsed.period, *next);
  return bases;
}

void DecodeCommand(InputReader& in, SimulatedSystem& system) {
  const std::string period = in.Pick(kPeriodWords);
  const std::string catch_up = in.Pick(kCatchUpWords);
  const std::string preview = in.Chance(10) ? " /P" : "";
  const bool catch_up_first = in.Chance(30);
  const int word_choice = in.Below(static_cast<int>(kSearchWords.size()));
  const std::optional<std::string> near_miss =
      in.Chance(8) ? std::optional<std::string>(in.Pick(kNearMisses))
                   : std::nullopt;
  auto command = [&](const std::string& word) {
    return word + (catch_up_first ? catch_up + period : period + catch_up) +
           preview;
  };
  std::string word = kSearchWords[static_cast<std::size_t>(word_choice)];
  if (word_choice == kTodaysBaseWord || word_choice == kCatchUpBaseWord) {
    // A set named as its own copies are: its members are its targets.
    system.command_text = command("SALES");
    const Bases bases = FindBases(system);
    word = word_choice == kTodaysBaseWord ? bases.today : bases.catch_up;
    if (word.empty()) word = "SALES";
  }
  system.command_text = near_miss ? *near_miss : command(word);
}

std::string FileData(InputReader& in, bool* has_holes) {
  static const std::vector<int> kSizes = {16, 0, 300, 4096, -1, 1};
  int size = in.Pick(kSizes);
  if (size < 0) size = in.Below(3000);
  const unsigned seed = in.Byte();
  std::string data(static_cast<std::size_t>(size), '\0');
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>((seed * 131 + i * 17 + i / 7) & 0xFF);
  *has_holes = size >= 8 && in.Chance(15);
  if (*has_holes)
    for (std::size_t i = data.size() / 4; i < data.size() / 2; ++i)
      data[i] = '\0';
  return data;
}

// A line for the set of one of the period ends before today (or for
// another set, or of another period's form), on that day or the next, as
// the catch-up reads the set's history from it.
std::string HistoryLine(InputReader& in, const Bases& bases) {
  if (bases.earlier_ends.empty())
    return "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";
  const std::size_t k = static_cast<std::size_t>(
      in.Below(static_cast<int>(bases.earlier_ends.size())));
  DateTime on = bases.earlier_ends[k];
  if (in.Chance(30)) on = AddDays(on, 1);  // a catch-up's line, the day after
  std::string base = bases.earlier_bases[k];
  if (in.Chance(15)) base = in.PickText({"SALE0195", "SAL495w", "SS013195"});
  const std::string name =
      in.Chance(80) ? Recased(bases.search, in.Byte()) : "OTHER";
  return FormatLogLine(name, base, on) + (in.Chance(80) ? "\r\n" : "\n");
}

std::string LogData(InputReader& in, const Bases& bases) {
  std::string data;
  const int lines = in.Below(5);
  for (int i = 0; i < lines; ++i) data += HistoryLine(in, bases);
  switch (in.Below(7)) {
    case 1:
      data += "\x1A";
      break;
    case 2:  // the mark is the first byte of the last 128
      data += "\x1A" + std::string(127, 'x');
      break;
    case 3:  // one byte before the last 128
      data += "\x1A" + std::string(128, 'x');
      break;
    case 4:
      data +=
          "\x1A"
          "ab\x1A";
      break;
    case 5:
      data +=
          "\x1A"
          "abc";
      break;
    case 6:
      data += "no line end";
      break;
    default:
      break;
  }
  return data;
}

bool Usable(const std::string& name) {
  return IsPlainName(name) && name.find_first_of("\\>:") == std::string::npos;
}

std::string DecodeName(InputReader& in, const Bases& bases) {
  std::string base;
  switch (in.Below(10)) {
    case 0:
    case 1:
    case 2:
      base = Recased(bases.search, in.Byte());
      break;
    case 3:
      base = bases.search;
      break;
    case 4:
      base = Recased(bases.today, in.Byte());
      break;
    case 5:
      base = bases.earlier_bases.empty() || in.Chance(50)
                 ? Recased(bases.catch_up, in.Byte())
                 : Recased(in.Pick(bases.earlier_bases), in.Byte());
      break;
    case 6: {
      // One read a statement: the order of a call's operands is unspecified.
      const std::string kind = in.PickText({"log", "run"});
      const std::string record = Recased("Kepstamp", in.Byte());
      return record + "." + Recased(kind, in.Byte());
    }
    case 7:
      base = in.PickText(
          {"OTHER", "SALESX", "", "SALES ", "S", "KEPSTAMP", "SALE"});
      break;
    case 8:
      base = Recased(bases.next, in.Byte());
      break;
    default:
      base = bases.search + in.PickText({" ", "x", "\xC3\xA9", "\x01"});
      break;
  }
  const std::string extension = in.Pick(kExtensions);
  return in.Chance(90) ? base + "." + extension : base;
}

void DecodeEntry(InputReader& in, SimulatedSystem& system, const Bases& bases) {
  FileSystem& files = system.files;
  const std::string name = DecodeName(in, bases);
  const std::int64_t now = system.Seconds(system.clock);
  const std::vector<std::int64_t> times = {
      bases.closed_at - 3 * kDay,
      bases.closed_at - 1,
      bases.closed_at,
      bases.closed_at + 1,
      now - 60,
      now + kDay,
      bases.closed_at - 400 * kDay,
      bases.earlier_closes.size() > 1 ? bases.earlier_closes[1] + 1 : now,
      bases.earlier_closes.size() > 2 ? bases.earlier_closes[2] - 1 : now};
  Node node;
  const int kind = in.Below(20);
  node.data = FileData(in, &node.has_holes);
  if (SameDosName(name, kLogName)) node.data = LogData(in, bases);
  node.mode = static_cast<unsigned>(in.Pick(
      std::vector<int>{0644, 0600, 0640, 0444, 04755, 0664, 02750, 01777}));
  const std::vector<int> users = {0, 1000, 65534};
  node.owner = in.Pick(users);
  node.group = in.Pick(users);
  node.modified = in.Pick(times);
  node.changed = node.modified;
  node.access_list = in.Chance(20);
  node.append_only = kind == 19 || in.Chance(5);
  const std::string link_to =
      in.PickText({"/etc/shadow", "/home/victim/notes", "missing", "SALES.001",
                   "../outside", "Kepstamp.log"});
  const int earlier = in.Below(static_cast<int>(files.directory.size()) + 1);

  if (!Usable(name) || files.Find(name)) return;
  switch (kind) {
    case 13:
      node.type = NodeType::kSymlink;
      node.data = link_to;
      break;
    case 14:
      node.type = NodeType::kDirectory;
      node.data.clear();
      break;
    case 15:
      node.type = NodeType::kFifo;
      node.data.clear();
      break;
    case 16:
      if (static_cast<std::size_t>(earlier) < files.directory.size()) {
        files.directory.emplace_back(
            name, files.directory[static_cast<std::size_t>(earlier)].second);
        return;
      }
      break;
    case 17:
      node.type = NodeType::kDamaged;
      break;
    case 18:
      files.directory.emplace_back(name, files.outside.at("/etc/shadow"));
      return;
    default:
      break;
  }
  files.directory.emplace_back(name, files.Add(node));
}

void DecodeDisturbances(InputReader& in, SimulatedSystem& system,
                        const Bases& bases) {
  if (in.Chance(45)) {
    Injection& injection = system.injection;
    const Call call = in.Pick(kInjectedCalls);
    injection.call = call;
    injection.nth = in.Below(3);
    if (call == Call::kReadClock || call == Call::kStartOfLocalDay)
      injection.failure = kIllegalFunctionCall;
    else if (call == Call::kWriteConsole)
      injection.failure = in.Pick(std::vector<int>{kDeviceIoError, kDiskFull});
    else
      injection.failure = in.Pick(
          std::vector<int>{kPathFileAccessError, kDeviceIoError, kDiskFull,
                           kPermissionDenied, kFileNotFound, kPathNotFound,
                           kTooManyFiles, kOutOfMemory, kBadFileName});
    injection.step = in.Pick(std::vector<Failed>{
        Failed::kLogOpen, Failed::kLogWrite, Failed::kLogFlush});
  }
  const auto& directory = system.files.directory;
  auto some_name = [&]() -> std::string {
    if (directory.empty()) return "SALES.001";
    return directory[static_cast<std::size_t>(
                         in.Below(static_cast<int>(directory.size())))]
        .first;
  };
  if (in.Chance(20)) {
    system.changing_member = some_name();
    system.changes = 1 + in.Below(4);
  }
  if (in.Chance(12)) {
    system.race.kind = static_cast<Race::Kind>(1 + in.Below(3));
    const std::string name = some_name();
    switch (in.Below(3)) {
      case 0:
        system.race.name = name;
        break;
      case 1:
        system.race.name = Recased(TargetName(bases.today, name), in.Byte());
        break;
      default:
        system.race.name = Recased(TargetName(bases.catch_up, name), in.Byte());
        break;
    }
  }
  system.interactive = in.Chance(10);
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127 && c != '\\') {
      shown += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      shown += hex;
    }
  }
  return shown;
}

SimulatedSystem DecodeSituation(const std::uint8_t* data, std::size_t size) {
  InputReader in(data, size);
  SimulatedSystem system;
  system.zone_offset = in.Pick(
      std::vector<std::int64_t>{0, -5 * 3600, 14 * 3600, -12 * 3600, 19800});
  system.clock = DecodeToday(in, system);
  system.clock_step =
      in.Pick(std::vector<std::int64_t>{0, 0, 0, 1, 59, 61, 3600, kDay, 120});
  DecodeCommand(in, system);

  Node shadow;
  shadow.data = "root:secret\n";
  shadow.mode = 0600;
  system.files.outside["/etc/shadow"] = system.files.Add(shadow);
  Node notes;
  notes.data = "private notes\n";
  notes.owner = notes.group = 1000;
  system.files.outside["/home/victim/notes"] = system.files.Add(notes);

  const Bases bases = FindBases(system);
  const int entries = in.Below(13);
  for (int i = 0; i < entries; ++i) DecodeEntry(in, system, bases);
  DecodeDisturbances(in, system, bases);
  return system;
}

std::string DescribeSituation(const SimulatedSystem& system) {
  char line[160];
  const DateTime& c = system.clock;
  std::snprintf(
      line, sizeof line,
      "  clock %04d-%02d-%02d %02d:%02d:%02d (weekday %d), step %llds, "
      "zone %+llds%s\n",
      c.year, c.month, c.day, c.hour, c.minute, c.second, c.weekday,
      static_cast<long long>(system.clock_step),
      static_cast<long long>(system.zone_offset),
      system.interactive ? ", at a terminal" : "");
  std::string text = "  command \"" + Escaped(system.command_text) + "\"\n";
  text += line;
  static const char* kTypes[] = {"file", "directory", "FIFO", "link to",
                                 "damaged file"};
  const FileSystem& files = system.files;
  for (const auto& [name, id] : files.directory) {
    const Node& node = files.nodes[static_cast<std::size_t>(id)];
    std::snprintf(
        line, sizeof line,
        " (node %d, %d links) %s %zu bytes, mode %04o, %d:%d, "
        "modified %+lld s from the clock%s%s%s",
        id, files.LinkCount(id), kTypes[static_cast<int>(node.type)],
        node.data.size(), node.mode, node.owner, node.group,
        static_cast<long long>(node.modified - system.Seconds(system.clock)),
        node.has_holes ? ", holes" : "",
        node.access_list ? ", access list" : "",
        node.append_only ? ", append-only" : "");
    text += "  \"" + Escaped(name) + "\"" + line;
    if (node.type == NodeType::kSymlink) text += " -> " + Escaped(node.data);
    text += "\n";
  }
  if (system.injection.call) {
    std::snprintf(line, sizeof line,
                  "  call %s number %d fails with %d (record step %d)\n",
                  CallName(*system.injection.call), system.injection.nth,
                  system.injection.failure,
                  static_cast<int>(system.injection.step));
    text += line;
  }
  if (system.changes > 0)
    text += "  \"" + Escaped(system.changing_member) + "\" changes " +
            std::to_string(system.changes) + " times while copied\n";
  if (system.race.kind != Race::Kind::kNone) {
    static const char* kRaces[] = {"", "created", "removed", "made a link"};
    text += "  at the first copy, \"" + Escaped(system.race.name) + "\" is " +
            kRaces[static_cast<int>(system.race.kind)] + "\n";
  }
  return text;
}

}  // namespace kepstamp::fuzz
