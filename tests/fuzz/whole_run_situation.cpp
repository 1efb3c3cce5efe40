// The decoder of whole-run situations. The names and dates it makes come
// from the oracle's rules, never the program's, so that a fault in the
// program cannot shape the situations that would show it.
//
// The order in which the input is read is part of the corpus's meaning:
// a new choice goes at the end, so that the committed inputs keep theirs.
#include "tests/fuzz/whole_run_situation.h"

#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "tests/fuzz/input_reader.h"
#include "tests/fuzz/oracle_calendar.h"
#include "tests/fuzz/oracle_command.h"
#include "tests/fuzz/oracle_log.h"
#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz {
namespace {

using oracle::Day;
using oracle::Period;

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

DateTime AtDay(const Day& day, const DateTime& time) {
  DateTime when = time;
  when.year = day.year;
  when.month = day.month;
  when.day = day.day;
  when.weekday = oracle::Weekday(day);
  return when;
}

// The latest day that closes the period, on or before the day given.
std::optional<Day> EndOnOrBefore(Period period, Day day) {
  for (int back = 0; back < 62; ++back, day = oracle::PreviousDay(day))
    if (oracle::ClosesPeriod(period, day)) return day;
  return std::nullopt;
}

std::optional<Day> EndOnOrAfter(Period period, Day day) {
  for (int ahead = 0; ahead < 62; ++ahead, day = oracle::NextDay(day))
    if (oracle::ClosesPeriod(period, day)) return day;
  return std::nullopt;
}

// The Sunday of a year on which New York's clocks go forward (April) or
// back (October).
Day ClockChange(int year, bool spring) {
  if (spring) {
    Day day{year, 4, 1};
    while (oracle::Weekday(day) != 1) day = oracle::NextDay(day);
    return day;
  }
  Day day{year, 10, 31};
  while (oracle::Weekday(day) != 1) day = oracle::PreviousDay(day);
  return day;
}

DateTime DecodeToday(InputReader& in, const SimulatedSystem& system) {
  static const std::vector<int> kYears = {1995, 1996, 2000, 1900, 1753, 2078,
                                          2026, 1899, 2004, 1752, 2079, 0};
  Day day;
  day.year = in.Pick(kYears);
  if (day.year == 0) day.year = 1753 + in.Below(326);
  day.month = 1 + in.Below(12);
  int days = 31;
  while (days > 28 &&
         oracle::DaysLater(Day{day.year, day.month, 1}, days - 1).month !=
             day.month)
    --days;
  bool to_saturday = false;
  // With summer time, a day after the clocks changed is what the zone is
  // there for: three choices in ten.
  switch (in.Below(system.daylight_saving ? 10 : 8)) {
    case 0:
      day.day = days;
      break;
    case 1:
      day.day = 1;
      break;
    case 2:
      day.day = 1 + in.Below(days);
      to_saturday = true;
      break;
    case 3:
      day.day = 1 + in.Below(days);
      break;
    case 4:
      day.day = 28;
      break;
    case 5:
      day.day = 1;
      to_saturday = true;
      break;
    case 6:
      day.day = days < 29 ? days : 29;
      break;
    default: {
      // A day or two after the clocks went forward or back: the period
      // end before it had 23 or 25 hours.
      const Day change = ClockChange(day.year, in.Chance(50));
      day = oracle::DaysLater(change, 1 + in.Below(2));
      break;
    }
  }
  while (to_saturday && oracle::Weekday(day) != 7) day = oracle::NextDay(day);
  static const std::vector<std::vector<int>> kTimes = {
      {23, 58, 0}, {23, 55, 0},  {0, 0, 0},    {12, 0, 0}, {11, 59, 0},
      {9, 15, 0},  {23, 59, 59}, {12, 59, 30}, {-1, 0, 0}};
  const std::vector<int>& time = in.Pick(kTimes);
  DateTime when;
  if (time[0] < 0) {
    when.hour = in.Below(24);
    when.minute = in.Below(60);
    when.second = in.Below(60);
  } else {
    when.hour = time[0];
    when.minute = time[1];
    when.second = time[2];
  }
  // Through the zone and back: a time the clocks skip moves on an hour.
  return system.LocalTime(system.Seconds(AtDay(day, when)));
}

struct Bases {
  std::string search;
  Period period = Period::kNone;
  Day today;
  std::string today_base;
  std::string catch_up;
  std::string next;
  std::int64_t closed_at = 0;  // the caught-up period's close, else midnight
  // The period ends before today, newest first, with their bases and
  // closes: a log line of one of them makes the catch-up reach back.
  std::vector<Day> earlier_ends;
  std::vector<std::string> earlier_bases;
  std::vector<std::int64_t> earlier_closes;
};

Bases FindBases(const SimulatedSystem& system) {
  const oracle::Command command = oracle::ReadCommand(system.command_text);
  Bases bases;
  bases.search = command.search_name;
  bases.period = command.period;
  bases.today = oracle::DayOf(system.clock);
  auto base_of = [&](const Day& day) {
    return oracle::TargetBase(bases.search, bases.period, day);
  };
  auto close_of = [&](const Day& day) {
    return system.MidnightOf(AtDay(oracle::NextDay(day), DateTime{}));
  };
  bases.today_base = base_of(bases.today);
  bases.closed_at = system.MidnightOf(system.clock);
  if (bases.period == Period::kNone) return bases;
  std::optional<Day> end =
      EndOnOrBefore(bases.period, oracle::PreviousDay(bases.today));
  for (int back = 0; back < 4 && end; ++back) {
    bases.earlier_ends.push_back(*end);
    bases.earlier_bases.push_back(base_of(*end));
    bases.earlier_closes.push_back(close_of(*end));
    end = EndOnOrBefore(bases.period, oracle::PreviousDay(*end));
  }
  if (!bases.earlier_ends.empty()) {
    bases.catch_up = bases.earlier_bases.front();
    bases.closed_at = bases.earlier_closes.front();
  }
  if (std::optional<Day> next = EndOnOrAfter(bases.period, bases.today))
    bases.next = base_of(*next);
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
    word = word_choice == kTodaysBaseWord ? bases.today_base : bases.catch_up;
    if (word.empty()) word = "SALES";
  }
  system.command_text = near_miss ? *near_miss : command(word);
}

std::string FileData(InputReader& in, bool* has_holes) {
  static const std::vector<int> kSizes = {16, 0, 300, 4096, -1, 1};
  int size = in.Pick(kSizes);
  if (size < 0) size = in.Below(3000);
  const unsigned seed = in.Byte();
  // A block of 61 bytes made from the seed, repeated: the fuzzer's own
  // tracing makes a loop over every byte of a file cost more than the run.
  std::string block(61, '\0');
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<char>((seed * 131 + i * 17 + i / 7) & 0xFF);
  std::string data;
  data.reserve(static_cast<std::size_t>(size));
  while (data.size() + block.size() <= static_cast<std::size_t>(size))
    data += block;
  data += block.substr(0, static_cast<std::size_t>(size) - data.size());
  *has_holes = size >= 8 && in.Chance(15);
  if (*has_holes)
    data.replace(data.size() / 4, data.size() / 2 - data.size() / 4,
                 data.size() / 2 - data.size() / 4, '\0');
  return data;
}

// A line for the set of a period end before today (one of the last few,
// or one about a year or more back), on that day or the next, or for
// another set or another period's form, as the catch-up reads the set's
// history from it. A line may follow a Ctrl-Z: a DOS log that was
// continued by a program that appends.
std::string HistoryLine(InputReader& in, const Bases& bases) {
  if (bases.earlier_ends.empty())
    return "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";
  std::optional<Day> end;
  const int kind = in.Below(static_cast<int>(bases.earlier_ends.size()) + 2);
  if (kind < static_cast<int>(bases.earlier_ends.size())) {
    end = bases.earlier_ends[static_cast<std::size_t>(kind)];
  } else {
    // About the catch-up's reach of 366 days, or well beyond it.
    static const std::vector<int> kDaysBack = {364, 365, 366, 367,
                                               368, 400, 800};
    end = EndOnOrBefore(bases.period,
                        oracle::DaysLater(bases.today, -in.Pick(kDaysBack)));
  }
  if (!end) end = bases.earlier_ends.back();
  Day on = *end;
  if (in.Chance(30)) on = oracle::NextDay(on);  // a catch-up's line, a day on
  std::string base = oracle::TargetBase(bases.search, bases.period, *end);
  if (in.Chance(15)) base = in.PickText({"SALE0195", "SAL495w", "SS013195"});
  const std::string name =
      in.Chance(80) ? Recased(bases.search, in.Byte()) : "OTHER";
  DateTime at;
  at.hour = 23;
  at.minute = 58;
  std::string line = oracle::LogLine(name, base, AtDay(on, at));
  if (!in.Chance(80)) line.replace(line.size() - 2, 2, "\n");
  return in.Chance(15) ? "\x1A" + line : line;
}

// A log larger than the catch-up's window: lines of another set before the
// recent ones, and perhaps a line of the set that begins before the
// window, at the log's start or cut by the window's start. The other set's
// lines are long (a kibibyte, padded), so that a megabyte of them costs
// little to read.
std::string LongPrefix(InputReader& in, const Bases& bases,
                       std::size_t rest_size) {
  const std::string filler =
      "OTHER was Copied to OTHE0195 on 01/31/95 at 11:58 PM" +
      std::string(970, ' ') + "\r\n";
  const int placing = in.Below(3);  // at the start, cut, or none
  const std::string set_line = HistoryLine(in, bases);
  const std::size_t cut = 1 + static_cast<std::size_t>(in.Below(40));
  std::string prefix;
  prefix.reserve(oracle::kHistoryWindow + 8192);
  std::size_t wanted = oracle::kHistoryWindow + 64 +
                       static_cast<std::size_t>(in.Below(4096)) - rest_size;
  if (placing == 0) {
    prefix = set_line;
  } else if (placing == 1 && cut < set_line.size()) {
    // The window then starts cut bytes into the set's line.
    prefix = filler + set_line;
    wanted = prefix.size() + oracle::kHistoryWindow + cut - set_line.size() -
             rest_size;
  }
  while (prefix.size() + filler.size() + 8 <= wanted) prefix += filler;
  if (prefix.size() + 8 <= wanted)
    prefix += "OTHER " + std::string(wanted - prefix.size() - 8, '.') + "\r\n";
  prefix.resize(wanted, '.');
  if (!prefix.empty()) prefix.back() = '\n';
  return prefix;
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
  if (in.Chance(10)) data = LongPrefix(in, bases, data.size()) + data;
  return data;
}

// What a log carried over from DOS or edited by hand may also hold, read
// last (the corpus keeps its meaning): a UTF-8 byte-order mark from
// Notepad; its set names written in code page 437, as DOS wrote them; a
// line of the set written while the clock was ahead, or after it lost its
// time and read 1980; and an early period-end copy, recorded in the
// morning of its own day.
void DressLog(InputReader& in, SimulatedSystem& system, const Bases& bases) {
  std::optional<NodeId> log;
  for (const auto& [name, id] : system.files.directory)
    if (oracle::IsLogName(name) &&
        system.files.nodes[static_cast<std::size_t>(id)].type ==
            NodeType::kRegular)
      log = id;
  if (!log || bases.period == Period::kNone) return;
  std::string& data = system.files.nodes[static_cast<std::size_t>(*log)].data;
  const bool dos = in.Chance(15);
  const bool mark = in.Chance(10);
  const int added = in.Below(5);  // none, ahead, 1980, a year back, early
  DateTime at;
  at.hour = 23;
  at.minute = 55;
  std::optional<Day> on;
  std::string base;
  if (added == 1) {
    // A clock a few days, or a year, ahead.
    on = oracle::DaysLater(bases.today, in.Chance(50) ? 1 + in.Below(40) : 367);
    if (std::optional<Day> end = EndOnOrAfter(bases.period, *on))
      base = oracle::TargetBase(bases.search, bases.period, *end);
  } else if (added == 2) {
    on = Day{1980, 1, 1};
    at.hour = 0;
    at.minute = 5;
    base = oracle::TargetBase(bases.search, bases.period, *on);
  } else if (added == 3) {
    on = oracle::DaysLater(bases.today, -367 - in.Below(30));
    base = oracle::TargetBase(bases.search, bases.period, *on);
  } else if (added == 4 && !bases.earlier_ends.empty()) {
    on = bases.earlier_ends.front();
    at.hour = 8;
    at.minute = in.Below(60);
    base = bases.earlier_bases.front();
  }
  if (on && !base.empty()) {
    const std::string line =
        oracle::LogLine(bases.search, base, AtDay(*on, at));
    if (!data.empty() && data.back() != '\n') data += "\r\n";
    data += line;
  }
  if (dos) {
    // Only a name of letters the PC's code page has reads back.
    std::string in_dos;
    for (std::size_t from = 0; from < data.size();) {
      const std::size_t end = data.find('\n', from);
      const std::size_t to = end == std::string::npos ? data.size() : end + 1;
      const std::string line = data.substr(from, to - from);
      const std::optional<std::string> read = oracle::InCodePage437(line);
      in_dos += read ? *read : line;
      from = to;
    }
    data = in_dos;
  }
  if (mark) data = "\xEF\xBB\xBF" + data;
}

bool Usable(const std::string& name) {
  return IsPlainName(name) && name.find_first_of("\\>:") == std::string::npos;
}

std::string DecodeName(InputReader& in, const Bases& bases,
                       const FileSystem& files) {
  std::string base;
  switch (in.Below(11)) {
    case 0:
    case 1:
    case 2:
      base = Recased(bases.search, in.Byte());
      break;
    case 3:
      base = bases.search;
      break;
    case 4:
      base = Recased(bases.today_base, in.Byte());
      break;
    case 5: {
      // One read a statement: the order of a call's operands is unspecified.
      if (bases.earlier_bases.empty() || in.Chance(50)) {
        base = Recased(bases.catch_up, in.Byte());
      } else {
        const std::uint8_t b = in.Byte();
        base = Recased(in.Pick(bases.earlier_bases), b);
      }
      break;
    }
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
    case 9:
      base = bases.search + in.PickText({" ", "x", "\xC3\xA9", "\x01"});
      break;
    default: {
      // A case twin of an earlier entry, as a disk from DOS and one from
      // Unix leave them side by side.
      if (files.directory.empty()) return "SALES.001";
      const std::string& earlier = in.Pick(files.directory).first;
      return Recased(earlier, static_cast<std::uint8_t>(in.Byte() | 1));
    }
  }
  const std::string extension = in.Pick(kExtensions);
  return in.Chance(90) ? base + "." + extension : base;
}

// The times a file may have been modified at: about the close of the
// period ends a catch-up makes, and now.
std::vector<std::int64_t> Times(const SimulatedSystem& system,
                                const Bases& bases) {
  const std::int64_t now = system.Seconds(system.clock);
  return {bases.closed_at - 3 * kDay,
          bases.closed_at - 1,
          bases.closed_at,
          bases.closed_at + 1,
          now - 60,
          now + kDay,
          bases.closed_at - 400 * kDay,
          bases.earlier_closes.size() > 1 ? bases.earlier_closes[1] + 1 : now,
          bases.earlier_closes.size() > 2 ? bases.earlier_closes[2] - 1 : now};
}

void DecodeEntry(InputReader& in, SimulatedSystem& system, const Bases& bases,
                 std::optional<std::string> name_given = std::nullopt) {
  FileSystem& files = system.files;
  const std::string name =
      name_given ? *name_given : DecodeName(in, bases, files);
  Node node;
  const int kind = in.Below(20);
  node.data = FileData(in, &node.has_holes);
  if (oracle::IsLogName(name)) node.data = LogData(in, bases);
  node.mode = static_cast<unsigned>(in.Pick(
      std::vector<int>{0644, 0600, 0640, 0444, 04755, 0664, 02750, 01777}));
  const std::vector<int> users = {0, 1000, 65534};
  node.owner = in.Pick(users);
  node.group = in.Pick(users);
  node.modified = in.Pick(Times(system, bases));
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

// Many entries from a few bytes: members with numbered extensions, copies
// of today's and the caught-up period's names, and other files, as a
// directory of years of copies holds them.
void DecodeManyEntries(InputReader& in, SimulatedSystem& system,
                       const Bases& bases) {
  // A daily set may catch up a year of period ends, each planned over the
  // members: fewer of them there, so that such an input stays quick.
  const int count = in.Below(201) / (bases.period == Period::kDaily ? 5 : 1);
  std::minstd_rand random(in.Byte() + 1u);
  // Times about the last period end only: a year of daily period ends for
  // each of two hundred members is the product the plan avoids, and would
  // make each such input take seconds to check.
  const std::int64_t now = system.Seconds(system.clock);
  const std::vector<std::int64_t> times = {bases.closed_at - 3 * kDay,
                                           bases.closed_at - 1, bases.closed_at,
                                           now - 60, now + kDay};
  FileSystem& files = system.files;
  for (int i = 0; i < count; ++i) {
    char extension[8];
    std::snprintf(extension, sizeof extension, "%03u",
                  static_cast<unsigned>(random() % 1000));
    std::string name;
    switch (random() % 4) {
      case 0:
      case 1:
        name = bases.search + "." + extension;
        break;
      case 2:
        name = (random() % 2 ? bases.today_base : bases.catch_up) + "." +
               extension;
        break;
      default:
        name = "OTHER" + std::to_string(i) + "." + extension;
        break;
    }
    if (!Usable(name) || files.Find(name)) continue;
    Node node;
    node.data = "data " + name;
    node.modified = node.changed = times[random() % times.size()];
    files.directory.emplace_back(name, files.Add(node));
  }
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
        system.race.name =
            Recased(oracle::TargetName(bases.today_base, name), in.Byte());
        break;
      default:
        system.race.name =
            Recased(oracle::TargetName(bases.catch_up, name), in.Byte());
        break;
    }
  }
  system.interactive = in.Chance(10);
}

// With /K:n: the word at the command's end, old copies of the earlier
// period ends (some with newer data, a link or a directory of a copy's
// name), perhaps a line of another set whose copies can take the set's
// names, and perhaps a look or a removal that fails.
void DecodeKeep(InputReader& in, SimulatedSystem& system, const Bases& bases) {
  if (!in.Chance(35)) return;
  system.command_text +=
      in.PickText({" /K:1", " /K:2", " /K:3", " /KEEP:2", " /k:4", " /K:9999",
                   " /K", " /K:0", " /K:10000"});
  FileSystem& files = system.files;
  const int copies = bases.earlier_ends.empty() ? 0 : in.Below(7);
  for (int i = 0; i < copies; ++i) {
    const std::size_t end = static_cast<std::size_t>(
        in.Below(static_cast<int>(bases.earlier_ends.size())));
    const std::uint8_t recased = in.Byte();
    const std::string extension =
        in.PickText({"001", "USE", "002", "BAK", "log", "2024"});
    const std::string name =
        Recased(bases.earlier_bases[end], recased) + "." + extension;
    Node node;
    node.data = "old copy " + name;
    const std::int64_t closed = bases.earlier_closes[end];
    node.modified = in.Pick(std::vector<std::int64_t>{
        closed - 3600, closed - 1, closed, closed + kDay, closed - 40 * kDay});
    node.changed = node.modified;
    switch (in.Below(10)) {
      case 0:
        node.type = NodeType::kSymlink;
        node.data = "/etc/shadow";
        break;
      case 1:
        node.type = NodeType::kDirectory;
        node.data.clear();
        break;
      default:
        break;
    }
    if (!Usable(name) || files.Find(name)) continue;
    files.directory.emplace_back(name, files.Add(node));
  }
  if (in.Chance(30) && !bases.earlier_ends.empty()) {
    const std::string set =
        in.PickText({"STATS", "SALEM", "SAL1", "SS01", "AB12", "A", "OTHER"});
    const Period period = in.Pick(std::vector<Period>{
        Period::kDaily, Period::kWeekly, Period::kMonthly, bases.period});
    const Day& day = bases.earlier_ends.front();
    DateTime at;
    at.hour = 23;
    at.minute = 58;
    const std::string line = oracle::LogLine(
        set, oracle::TargetBase(set, period, day), AtDay(day, at));
    if (std::optional<NodeId> log = files.Find("Kepstamp.log")) {
      Node& node = files.nodes[static_cast<std::size_t>(*log)];
      if (node.type == NodeType::kRegular) node.data = line + node.data;
    }
  }
  if (!system.injection.call && in.Chance(15)) {
    system.injection.call =
        in.Chance(50) ? Call::kLookAtFile : Call::kRemoveFile;
    system.injection.nth = in.Below(3);
    system.injection.failure =
        in.Chance(50) ? kPathFileAccessError : kDeviceIoError;
  }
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
  const std::int64_t zone = in.Pick(
      std::vector<std::int64_t>{0, -5 * 3600, 14 * 3600, -12 * 3600, 19800, 1});
  system.daylight_saving = zone == 1;
  system.zone_offset = system.daylight_saving ? 0 : zone;
  system.clock = DecodeToday(in, system);
  system.clock_step =
      in.Pick(std::vector<std::int64_t>{0, 0, 0, 1, 59, 61, 3600, kDay, 120});
  DecodeCommand(in, system);
  system.files.case_blind = in.Chance(15);

  Node shadow;
  shadow.data = "root:secret\n";
  shadow.mode = 0600;
  system.files.outside["/etc/shadow"] = system.files.Add(shadow);
  Node notes;
  notes.data = "private notes\n";
  notes.owner = notes.group = 1000;
  system.files.outside["/home/victim/notes"] = system.files.Add(notes);

  const Bases bases = FindBases(system);
  // The log first, often: the catch-up's history is read from it.
  if (in.Chance(40))
    DecodeEntry(
        in, system, bases,
        in.Chance(80) ? "Kepstamp.log" : Recased("Kepstamp.log", in.Byte()));
  const int entries = in.Below(13);
  for (int i = 0; i < entries; ++i) DecodeEntry(in, system, bases);
  if (in.Chance(8)) DecodeManyEntries(in, system, bases);
  DecodeDisturbances(in, system, bases);
  DecodeKeep(in, system, bases);
  DressLog(in, system, bases);
  return system;
}

std::string DescribeSituation(const SimulatedSystem& system) {
  char line[160];
  const DateTime& c = system.clock;
  std::snprintf(
      line, sizeof line,
      "  clock %04d-%02d-%02d %02d:%02d:%02d (weekday %d), step %llds, "
      "zone %+llds%s%s%s\n",
      c.year, c.month, c.day, c.hour, c.minute, c.second, c.weekday,
      static_cast<long long>(system.clock_step),
      static_cast<long long>(system.zone_offset),
      system.daylight_saving ? " (New York, with summer time)" : "",
      system.files.case_blind ? ", case-blind directory" : "",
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
