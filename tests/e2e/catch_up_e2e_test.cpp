// The preview (/P) and the catch-up of a missed period end (/C), run by the
// real binary with members whose modification times the tests set.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

void Member(const TempDir& dir, const std::string& name, std::time_t modified) {
  dir.Write(name, "content of " + name + "\n");
  dir.SetModified(name, modified);
}

class CatchUp : public RunTest {
 protected:
  void Member(const std::string& name, std::time_t modified) {
    e2e::Member(dir_, name, modified);
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Shows the preview (/P) of a run on a copying day and then makes the run at
// the same time, and checks that the run does what the preview said,
// whatever that was.
void ExpectTheRunDoesWhatThePreviewShows(const TempDir& dir,
                                         std::vector<std::string> args,
                                         const std::string& when) {
  struct Refusal {
    std::string member, target, reason;  // no target: a member line's
  };
  std::vector<std::pair<std::string, std::string>> made;  // member, target
  std::vector<std::string> kept, not_made;                // targets
  std::vector<Refusal> refused_today, refused_catch_up;
  std::vector<std::string> problems;
  std::string log_line, today_base, catch_up_base;

  const Snapshot before = TakeSnapshot(dir);
  args.push_back("/P");
  RunResult preview = RunKepstamp(dir, args, At(when));
  args.pop_back();
  ASSERT_EQ(TakeSnapshot(dir), before);
  enum { kOther, kMembers, kCatchUp, kProblems } section = kOther;
  for (const std::string& line : Lines(preview.out)) {
    const std::size_t arrow = line.find(" -> ");
    const std::size_t colon =
        line.find(": ", arrow == std::string::npos ? 0 : arrow);
    if (StartsWith(line, "Today: ")) {
      const std::string copies = "closes the period: copies as ";
      ASSERT_NE(line.find(copies), std::string::npos) << line;
      today_base = line.substr(line.find(copies) + copies.size());
    } else if (line == "Members:") {
      section = kMembers;
    } else if (StartsWith(line, "Log line: ")) {
      log_line = line.substr(10);
      section = kOther;
    } else if (StartsWith(line, "Catch-up for ")) {
      catch_up_base = line.substr(line.find(", as ") + 5);
      catch_up_base.pop_back();  // the ":"
      section = kCatchUp;
    } else if (line == "Problems:") {
      section = kProblems;
    } else if (section == kProblems) {
      problems.push_back(line.substr(2));
    } else if (section == kMembers && arrow != std::string::npos) {
      made.emplace_back(line.substr(2, arrow - 2), line.substr(arrow + 4));
    } else if (section == kMembers) {
      const std::string reason = line.substr(colon + 2);
      for (const char* refusal :
           {"another member has the same target",
            "the target is another member of the file set"}) {
        if (reason == std::string("not copied, ") + refusal)
          refused_today.push_back({line.substr(2, colon - 2), "", refusal});
      }
    } else if (section == kCatchUp) {
      const std::string member = line.substr(2, arrow - 2);
      const std::string target = line.substr(arrow + 4, colon - arrow - 4);
      const std::string decision = line.substr(colon + 2);
      if (decision == "to be made" || StartsWith(decision, "to be made again"))
        made.emplace_back(member, target);
      else if (decision == "not made, a copy of that name exists" ||
               StartsWith(decision, "made already") ||
               decision == "not made, unchanged since its copy")
        kept.push_back(target);
      else if (StartsWith(decision, "not made, changed after "))
        not_made.push_back(target);
      else
        refused_catch_up.push_back({member, target, decision.substr(10)});
    }
  }
  ASSERT_FALSE(log_line.empty()) << preview.out;
  // Each refusal is a problem too, and the preview says so in its exit code.
  EXPECT_EQ(problems.size(), refused_today.size() + refused_catch_up.size())
      << preview.out;
  for (const auto* refusals : {&refused_today, &refused_catch_up}) {
    for (const Refusal& refusal : *refusals) {
      EXPECT_NE(std::find_if(problems.begin(), problems.end(),
                             [&](const std::string& problem) {
                               return StartsWith(problem,
                                                 refusal.member + " -> ") &&
                                      EndsWith(problem, ": " + refusal.reason);
                             }),
                problems.end())
          << refusal.member << "\n"
          << preview.out;
    }
  }
  EXPECT_EQ(preview.exit_code, problems.empty() ? 0 : 1) << preview.out;

  RunResult result = RunKepstamp(dir, args, At(when));
  Snapshot after = TakeSnapshot(dir);
  for (const auto& [member, target] : made)
    EXPECT_EQ(after[target].content, before.at(member).content)
        << member << " -> " << target;
  for (const std::string& target : kept) {
    if (before.count(target) == 0)
      ADD_FAILURE() << "no copy named " << target << " was there";
    else
      EXPECT_EQ(after[target], before.at(target)) << target;
  }
  for (const std::string& target : not_made)
    EXPECT_EQ(after.count(target), 0u) << target;
  // No file that the preview did not name.
  for (const auto& [name, state] : after) {
    bool named = before.count(name) != 0 || name == "Kepstamp.log" ||
                 name == "Kepstamp.run";
    for (const auto& copy : made) named = named || copy.second == name;
    EXPECT_TRUE(named) << name;
  }

  // Each refusal is a "Cannot copy" line of the run, and there is no other.
  std::vector<std::string> cannot;
  for (const std::string& line : Lines(result.out)) {
    if (StartsWith(line, "Cannot copy ")) cannot.push_back(line);
  }
  std::vector<Refusal> refusals = refused_catch_up;
  refusals.insert(refusals.end(), refused_today.begin(), refused_today.end());
  for (const Refusal& refusal : refusals) {
    auto line = std::find_if(cannot.begin(), cannot.end(), [&](auto& text) {
      return StartsWith(text, "Cannot copy " + refusal.member + " to " +
                                  refusal.target) &&
             EndsWith(text, ": " + refusal.reason);
    });
    if (line == cannot.end()) {
      ADD_FAILURE() << "not refused: " << refusal.member << ": "
                    << refusal.reason << "\n"
                    << result.out;
    } else {
      cannot.erase(line);
    }
  }
  EXPECT_TRUE(cannot.empty()) << result.out;
  if (refusals.empty()) {
    EXPECT_EQ(result.exit_code, 0) << result.out;
  } else {
    EXPECT_EQ(result.exit_code, 255);
    // The first failure is the one reported: the catch-up's comes first.
    EXPECT_TRUE(EndsWith(result.out, refused_catch_up.empty()
                                         ? "at address 0003:0010\n"
                                         : "at address 0003:0020\n"))
        << result.out;
  }

  // Each part of the run that refused nothing and copied is recorded, the
  // catch-up first, under its own name; after a part that failed, no line.
  std::string log = before.count("Kepstamp.log") != 0
                        ? before.at("Kepstamp.log").content
                        : std::string();
  const bool catch_up_made =
      std::any_of(made.begin(), made.end(), [&](const auto& copy) {
        return StartsWith(copy.second, catch_up_base + ".");
      });
  if (catch_up_made && refused_catch_up.empty()) {
    std::string line = log_line;
    line.replace(line.find(" to " + today_base + " "), today_base.size() + 4,
                 " to " + catch_up_base);
    log += line + "\r\n";
  }
  if (refused_today.empty() && refused_catch_up.empty())
    log += log_line + "\r\n";
  EXPECT_EQ(after["Kepstamp.log"].content, log);
}

TEST_F(CatchUp, MonthEndMissedIsCaughtUpFromUnchangedMembersOnly) {
  Member("SALES.001", Utc(1995, 1, 20));
  Member("SALES.002", Utc(1995, 1, 10));
  Member("SALES.USE", Utc(1995, 2, 1, 8));  // changed after 31 January
  Member("SALES.BAK", Utc(1995, 1, 5));
  dir_.Write("SALE0195.002", "an earlier copy\n");
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  Snapshot after = TakeSnapshot(dir_);
  EXPECT_EQ(after["SALE0195.001"].content, "content of SALES.001\n");
  EXPECT_EQ(after["SALE0195.001"].mtime_seconds, Utc(1995, 1, 20));
  EXPECT_EQ(after["SALE0195.002"].content, "an earlier copy\n");
  EXPECT_FALSE(dir_.Exists("SALE0195.USE"));
  EXPECT_FALSE(dir_.Exists("SALE0195.BAK"));
  EXPECT_FALSE(dir_.Exists("SALE0295.001"));  // 1 February closes nothing
  const std::string line =
      "SALES was Copied to SALE0195 on 02/01/95 at 9:15 AM\r\n";
  EXPECT_EQ(dir_.Read("Kepstamp.log"), line);
  EXPECT_EQ(dir_.Read("Kepstamp.run"), "");

  // A second run the same day finds the copies made: nothing more.
  const Snapshot before = TakeSnapshot(dir_);
  EXPECT_EQ(
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 10:00:00")).exit_code,
      0);
  EXPECT_EQ(TakeSnapshot(dir_), before);
}

TEST_F(CatchUp, WeeklyAndDailySetsCatchUpTheirLastPeriodEnd) {
  // Wednesday 1 February 1995: the last Saturday was 28 January, week 4.
  Member("WEEK.001", Utc(1995, 1, 27));
  Member("WEEK.002", Utc(1995, 1, 29));
  EXPECT_EQ(RunKepstamp(dir_, {"WEEK", "/W", "/C"}, At("1995-02-01 09:15:00"))
                .exit_code,
            0);
  EXPECT_EQ(dir_.Read("WEE495w.001"), "content of WEEK.001\n");
  EXPECT_FALSE(dir_.Exists("WEE495w.002"));

  // Daily: yesterday, 31 January, up to its last second.
  Member("DAY.001", Utc(1995, 1, 31, 23, 59, 59));
  Member("DAY.002", Utc(1995, 2, 1, 0, 0, 0));
  EXPECT_EQ(RunKepstamp(dir_, {"DAY", "/D", "/C"}, At("1995-02-01 09:15:00"))
                .exit_code,
            0);
  EXPECT_EQ(dir_.Read("DY013195.001"), "content of DAY.001\n");
  EXPECT_FALSE(dir_.Exists("DY013195.002"));
  // ... and today's own copies, since every day closes a daily period.
  EXPECT_EQ(dir_.Read("DY020195.002"), "content of DAY.002\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "WEEK was Copied to WEE495w on 02/01/95 at 9:15 AM\r\n"
            "DAY was Copied to DY013195 on 02/01/95 at 9:15 AM\r\n"
            "DAY was Copied to DY020195 on 02/01/95 at 9:15 AM\r\n");
}

TEST_F(CatchUp, OnAPeriodEndBothTheMissedAndTodaysCopiesAreMade) {
  Member("SALES.001", Utc(1995, 1, 15));
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-28 23:58:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(dir_.Read("SALE0195.001"), "content of SALES.001\n");
  EXPECT_EQ(dir_.Read("SALE0295.001"), "content of SALES.001\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SALE0195 on 02/28/95 at 11:58 PM\r\n"
            "SALES was Copied to SALE0295 on 02/28/95 at 11:58 PM\r\n");
}

// After the failure the run writes no line: today's copies are made, and
// the log still says the set's last copy is of December.
TEST_F(CatchUp, AFailedCatchUpCopyIsReportedAfterTodaysCopiesWithNoLine) {
  Member("SALES.001", Utc(1995, 1, 20));
  Member("SALES.002", Utc(1995, 1, 20));
  const std::string history =
      "SALES was Copied to SALE1294 on 12/31/94 at 11:58 PM\r\n";
  dir_.Write("Kepstamp.log", history);
  // Only the catch-up copy of SALES.002 cannot be put in place.
  RunOptions options = At("1995-02-28 23:58:00");
  options.preload = {KEPSTAMP_REFUSE_SHIM};
  options.extra_environment = {"KEPSTAMP_TEST_REFUSE=SALE0195.002"};
  RunResult result = RunKepstamp(dir_, {"SALES", "/C"}, options);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "Cannot copy SALES.002 to SALE0195.002: Permission denied\n"
            "\nPath/File access error in module KEPSTAMP at address "
            "0003:0020\n");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "content of SALES.001\n");
  EXPECT_EQ(dir_.Read("SALE0295.001"), "content of SALES.001\n");
  EXPECT_EQ(dir_.Read("SALE0295.002"), "content of SALES.002\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), history);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             "Kepstamp.log", "SALE0195.001", "SALE0295.001",
                             "SALE0295.002", "SALES.001", "SALES.002"}));

  // The next run finds January's and February's copies there, makes the
  // one that failed, and records both.
  RunResult next =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-03-01 08:00:00"));
  EXPECT_EQ(next.exit_code, 0) << next.out;
  EXPECT_EQ(dir_.Read("SALE0195.002"), "content of SALES.002\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            history +
                "SALES was Copied to SALE0195 on 03/01/95 at 8:00 AM\r\n"
                "SALES was Copied to SALE0295 on 03/01/95 at 8:00 AM\r\n");
  EXPECT_TRUE(dir_.Exists("Kepstamp.run"));
}

// The catch-up plans as a normal run of that period: a case twin is refused
// there too, and its refusal fails the catch-up as a failed copy would.
TEST_F(CatchUp, ACaseTwinIsRefusedAndFailsTheCatchUp) {
  Member("SALES.001", Utc(1995, 1, 20));
  Member("sales.001", Utc(1995, 1, 20));
  Member("SALES.002", Utc(1995, 1, 20));
  dir_.Write("Kepstamp.log", "an earlier line\r\n");
  dir_.Write("Kepstamp.run", "");
  dir_.SetModified("Kepstamp.log", Utc(1995, 1, 2));
  dir_.SetModified("Kepstamp.run", Utc(1995, 1, 2));
  const Snapshot before = TakeSnapshot(dir_);

  RunResult preview =
      RunKepstamp(dir_, {"SALES", "/P", "/C"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(preview.exit_code, 1);  // the twin would fail the run
  EXPECT_EQ(TakeSnapshot(dir_), before);
  // Which twin comes first is the directory's order: that one is copied.
  const std::string first =
      preview.out.find("  SALES.001 -> SALE0195.001: to be made\n") !=
              std::string::npos
          ? "SALES.001"
          : "sales.001";
  const std::string second = first == "SALES.001" ? "sales.001" : "SALES.001";
  const std::string catch_up_lines[] = {
      "  " + first + " -> SALE0195.001: to be made\n",
      "  " + second +
          " -> SALE0195.001: not made, another member has the same target\n",
      "  SALES.002 -> SALE0195.002: to be made\n",
  };
  for (const std::string& line : catch_up_lines)
    EXPECT_NE(preview.out.find(line), std::string::npos) << preview.out;

  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out, "Cannot copy " + second +
                            " to SALE0195.001: another member has the same "
                            "target\n"
                            "\nPath/File access error in module KEPSTAMP at "
                            "address 0003:0020\n");
  Snapshot after = TakeSnapshot(dir_);
  EXPECT_EQ(after["SALE0195.001"].content, "content of " + first + "\n");
  EXPECT_EQ(after["SALE0195.002"].content, "content of SALES.002\n");
  // Nothing recorded: the log and the marker are as they were.
  EXPECT_EQ(after["Kepstamp.log"], before.at("Kepstamp.log"));
  EXPECT_EQ(after["Kepstamp.run"], before.at("Kepstamp.run"));
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"Kepstamp.log", "Kepstamp.run",
                                      "SALE0195.001", "SALE0195.002",
                                      "SALES.001", "SALES.002", "sales.001"}));
}

// On 28 February both the catch-up of January and February's own copies are
// made: one directory with each decision that needs no case twin.
TEST_F(CatchUp, TheRunDoesWhatThePreviewShows) {
  Member("SALES.001", Utc(1995, 1, 20));
  Member("SALES.USE", Utc(1995, 1, 20));
  Member("SALES.002", Utc(1995, 2, 10));  // changed after 31 January
  Member("SALES.BAK", Utc(1995, 1, 20));
  dir_.Write("Sale0195.use", "January's copy from a DOS disk\n");
  dir_.Write("sale0295.001", "February's copy from a DOS disk\n");
  ExpectTheRunDoesWhatThePreviewShows(dir_, {"SALES", "/C"},
                                      "1995-02-28 23:58:00");
}

// The same with the refusals: case twins, and a set named like January's
// copies, whose January target can be another member.
TEST_F(CatchUp, TheRunDoesWhatThePreviewShowsOfRefusals) {
  Member("SALES.001", Utc(1995, 1, 20));
  Member("sales.001", Utc(1995, 1, 20));
  Member("SALES.USE", Utc(1995, 1, 20));
  Member("SALES.002", Utc(1995, 2, 10));
  Member("SALES.BAK", Utc(1995, 1, 20));
  dir_.Write("Sale0195.use", "January's copy from a DOS disk\n");
  dir_.Write("sale0295.001", "February's copy from a DOS disk\n");
  ExpectTheRunDoesWhatThePreviewShows(dir_, {"SALES", "/C"},
                                      "1995-02-28 23:58:00");

  TempDir named_like_copies;
  for (const char* name :
       {"SALE0195.001", "sale0195.003", "SALE0195.003", "SALE0195.BAK"})
    e2e::Member(named_like_copies, name, Utc(1995, 1, 20));
  named_like_copies.Write("sale0295.001", "February's copy\n");
  ExpectTheRunDoesWhatThePreviewShows(named_like_copies, {"SALE0195", "/C"},
                                      "1995-02-28 23:58:00");
}

TEST_F(CatchUp, NothingToCatchUpWritesNothing) {
  Member("SALES.001", Utc(1995, 2, 1, 8));
  const Snapshot before = TakeSnapshot(dir_);
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(TakeSnapshot(dir_), before);
}

TEST_F(CatchUp, PreviewWritesNothingAndSaysWhatARunWouldDo) {
  Member("SALES.001", Utc(1995, 1, 20));
  Member("SALES.USE", Utc(1995, 2, 1, 8));
  Member("SALES.BAK", Utc(1995, 1, 5));
  Member("SALES.002", Utc(1995, 1, 10));
  dir_.Write("SALE0195.002", "an earlier copy\n");
  ASSERT_EQ(::mkdir(dir_.PathOf("SALES.003").c_str(), 0755), 0);
  const Snapshot before = TakeSnapshot(dir_);
  RunResult result =
      RunKepstamp(dir_, {"sales", "/p", "/c"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(TakeSnapshot(dir_), before);

  // The member lines come in directory order; compare them as a set.
  const std::string head =
      "File set: SALES, monthly\n"
      "Today: 02/01/95, closes no period; next copying day 02/28/95, copies "
      "as SALE0295\n"
      "Members:\n";
  ASSERT_EQ(result.out.compare(0, head.size(), head), 0) << result.out;
  const std::string member_lines[] = {
      "  SALES.001 -> SALE0295.001\n",
      "  SALES.USE -> SALE0295.USE\n",
      "  SALES.002 -> SALE0295.002\n",
      "  SALES.BAK: not copied, extension neither three digits nor USE or "
      "LOG\n",
      "  SALES.003: not copied, not a regular file\n",
  };
  for (const std::string& line : member_lines)
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  EXPECT_NE(result.out.find(
                "Log line: SALES was Copied to SALE0295 on 02/28/95 at 9:15 "
                "AM\nCatch-up for 01/31/95, as SALE0195:\n"),
            std::string::npos)
      << result.out;
  const std::string catch_up_lines[] = {
      "  SALES.001 -> SALE0195.001: to be made\n",
      "  SALES.USE -> SALE0195.USE: not made, changed after 01/31/95\n",
      "  SALES.002 -> SALE0195.002: not made, a copy of that name exists\n",
  };
  for (const std::string& line : catch_up_lines)
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  std::size_t lines = 0;
  for (char c : result.out) lines += c == '\n';
  EXPECT_EQ(lines, 3u + 5u + 2u + 3u);
}

TEST_F(CatchUp, PreviewOfACopyingDayAndOfNoPeriod) {
  Member("SALES.001", Utc(1995, 1, 20));
  const Snapshot before = TakeSnapshot(dir_);
  EXPECT_EQ(RunKepstamp(dir_, {"SALES", "/P"}, At("1995-01-31 23:58:00")).out,
            "File set: SALES, monthly\n"
            "Today: 01/31/95, closes the period: copies as SALE0195\n"
            "Members:\n"
            "  SALES.001 -> SALE0195.001\n"
            "Log line: SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\n");
  EXPECT_EQ(
      RunKepstamp(dir_, {"SALES", "/X", "/P", "/C"}, At("1995-01-31 23:58:00"))
          .out,
      "File set: SALES, no period\n"
      "Today: 01/31/95, closes no period; no day ever does\n"
      "Members:\n"
      "  SALES.001: not copied, no period\n"
      "Catch-up: none, no period\n");
  // A set with no member: the run still writes its line, and the preview
  // warns of it.
  RunResult none =
      RunKepstamp(dir_, {"OTHER", "/D", "/P"}, At("1995-01-31 23:58:00"));
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(WithDirectoryAsDir(none.out, dir_),
            "File set: OTHER, daily\n"
            "Today: 01/31/95, closes the period: copies as OR013195\n"
            "Members: none\n"
            "Log line: OTHER was Copied to OR013195 on 01/31/95 at 11:58 PM\n"
            "Warnings:\n"
            "  the set \"OTHER\" has no member in DIR: nothing is copied, yet "
            "the log line is written, as on DOS\n");
  // Failures are reported as on any run.
  RunResult bad = RunKepstamp(dir_, {"/P"}, At("1995-01-31 23:58:00"));
  EXPECT_EQ(bad.exit_code, 0);
  EXPECT_EQ(bad.out,
            "Please read the Docs, and Execute according to Syntax!\n");
  RunResult bad_name =
      RunKepstamp(dir_, {"A|B", "/P"}, At("1995-01-31 23:58:00"));
  EXPECT_EQ(bad_name.exit_code, 255);
  EXPECT_EQ(TakeSnapshot(dir_), before);
}

// A day that the clock moves on is 23 hours long: the end of the missed
// day is local midnight, not UTC's, nor a fixed offset's.
TEST_F(CatchUp, TheMissedDayEndsAtLocalMidnightAcrossAClockChange) {
  // 2 April 1995: New York moved its clocks from EST (-5) to EDT (-4).
  Member("SALES.001", Utc(1995, 4, 3, 3, 30));  // 23:30 on 2 April, local
  Member("SALES.002", Utc(1995, 4, 3, 4, 30));  // 00:30 on 3 April, local
  RunOptions options = At("1995-04-03 09:00:00");
  options.extra_environment = {"TZ=America/New_York"};
  RunResult result = RunKepstamp(dir_, {"SALES", "/D", "/C"}, options);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("SS040295.001"), "content of SALES.001\n");
  EXPECT_FALSE(dir_.Exists("SS040295.002"));
  EXPECT_EQ(dir_.Read("SS040395.002"), "content of SALES.002\n");
}

}  // namespace
}  // namespace kepstamp::e2e
