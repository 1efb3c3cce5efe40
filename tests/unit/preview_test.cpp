// The preview's lines, from a run on the fake system.
#include "app/preview.h"

#include <gtest/gtest.h>

#include <string>

#include "app/run_sequence.h"
#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;
using testing::RegularFile;

// Checks the whole text of a preview by running the complete program on a fake system, whose
// clock, directory, file times and log are set by hand. PreviewOf runs it, checks the exit code
// and that the fake recorded no calls, and returns the console text. That text stays in the fake
// after the run, so a copy of a used system has to clear it before the next preview. The cases go
// from plain member decisions to a catch-up that depends on file times and on the log.
std::string PreviewOf(FakeSystem& system, int exit_code = 0) {
  EXPECT_EQ(RunKepstamp(system), exit_code);
  EXPECT_TRUE(system.calls.empty()) << "a preview writes nothing";
  return system.console;
}

TEST(FormatPreview, EveryMemberWithItsDecisionAndTheCatchUp) {
  FakeSystem system;
  system.command_text = "SALES /P /C";
  // The last number is the weekday with Sunday as 1, so Wednesday 1 February is 4. It has to agree
  // with the date.
  system.clock = DateTime{1995, 2, 1, 9, 15, 0, 4};
  // Given a name and nothing else, the entry is not marked as a regular file. It is refused for
  // that, although its extension would do.
  DirectoryEntry fifo;
  fifo.name = "SALES.003";
  system.directory = {RegularFile("SALES.001"), RegularFile("sales.001"),
                      RegularFile("SALES.BAK"), fifo,
                      RegularFile("SALE0195.001")};
  // The first second of 1 February 1995 in the fake's time zone.
  const std::int64_t february_first =
      testing::LocalMidnight(DateTime{1995, 2, 1, 0, 0, 0, 4});
  // The two times lie on either side of midnight, in the last second of January and the first of
  // February. The reasons expected below are others: SALES.001 already has its copy, and sales.001
  // is refused for its twin target.
  system.modified = {{"SALES.001", february_first - 1},
                     {"sales.001", february_first}};
  // The case twin fails both the next copying run and today's catch-up.
  EXPECT_EQ(
      PreviewOf(system, 1),
      "File set: SALES, monthly\n"
      "Today: 02/01/95, closes no period; next copying day 02/28/95, "
      "copies as SALE0295\n"
      "Members:\n"
      "  SALES.001 -> SALE0295.001\n"
      "  sales.001: not copied, another member has the same target\n"
      "  SALES.BAK: not copied, extension neither three digits nor USE "
      "or LOG\n"
      "  SALES.003: not copied, not a regular file\n"
      "Log line: SALES was Copied to SALE0295 on 02/28/95 at 9:15 AM\n"
      "Catch-up for 01/31/95, as SALE0195:\n"
      "  SALES.001 -> SALE0195.001: not made, a copy of that name "
      "exists\n"
      "  sales.001 -> SALE0195.001: not made, another member has the "
      "same target\n"
      "Problems:\n"
      "  sales.001 -> SALE0295.001: another member has the same target\n"
      "  sales.001 -> SALE0195.001: another member has the same target\n");
}

TEST(FormatPreview, NoPeriodAndNoMembers) {
  FakeSystem system;
  // The fake's own date, 31 January, ends a month, and still closes nothing for a set without a
  // period.
  system.command_text = "SALES /X /P /C";
  EXPECT_EQ(PreviewOf(system),
            "File set: SALES, no period\n"
            "Today: 01/31/95, closes no period; no day ever does\n"
            "Members: none\n"
            "Catch-up: none, no period\n");
}

// The completion of a copy taken early, the period end that has no line,
// and a log whose history cannot be read.
TEST(FormatPreview, ACompletionTheWarningsAndAnUnreadableLog) {
  FakeSystem system;
  system.command_text = "SALES /P /C";
  system.clock = DateTime{1995, 5, 1, 9, 15, 0, 2};
  system.directory = {RegularFile("SALES.001"), RegularFile("SALE0495.001"),
                      RegularFile("SALES.002"), RegularFile("Kepstamp.log")};
  // April's copy was logged at 8:30 AM on the period's last day, so a member changed later that
  // day is missing from it.
  system.record_contents["Kepstamp.log"] =
      "SALES was Copied to SALE0495 on 04/30/95 at 8:30 AM\r\n";
  const std::int64_t morning =
      testing::LocalMidnight(DateTime{1995, 4, 30, 0, 0, 0, 1}) + 8 * 3600;
  // SALES.001 and its copy both have the time 7:00, so that copy counts as made from the member as
  // it is. SALES.002 was changed at 9:00, after the logged copy but still on 30 April, so it is
  // yet to be made.
  system.modified = {{"SALES.001", morning - 3600},
                     {"SALE0495.001", morning - 3600},
                     {"SALES.002", morning + 3600}};
  // Kept apart because the preview with the unreadable log must begin with the same text: a failed
  // history changes the catch-up, not today's members.
  const std::string head =
      "File set: SALES, monthly\n"
      "Today: 05/01/95, closes no period; next copying day 05/31/95, "
      "copies as SALE0595\n"
      "Members:\n"
      "  SALES.001 -> SALE0595.001\n"
      "  SALES.002 -> SALE0595.002\n"
      "Log line: SALES was Copied to SALE0595 on 05/31/95 at 9:15 AM\n";
  EXPECT_EQ(PreviewOf(system),
            head +
                "Catch-up for 04/30/95, as SALE0495, completed after its copy "
                "of 8:30 AM:\n"
                "  SALES.001 -> SALE0495.001: made already, from the member "
                "as it is\n"
                "  SALES.002 -> SALE0495.002: to be made\n");

  // A month later, May has no line: the warning, and exit 1.
  FakeSystem june = system;
  // The copy was taken after a preview had run, so the console still holds that text.
  june.console.clear();
  june.clock = DateTime{1995, 6, 1, 9, 15, 0, 5};
  // The log now ends with the April set, completed on 1 May, and has nothing for the period that
  // closed on 31 May.
  june.record_contents["Kepstamp.log"] =
      "SALES was Copied to SALE0495 on 05/01/95 at 9:15 AM\r\n";
  // Without /C there is no catch-up section, and the missing period shows up as a warning.
  june.command_text = "SALES /P";
  const std::string preview = PreviewOf(june, 1);
  // Compares from the log line on, since the lines before it are covered by the other previews.
  EXPECT_EQ(preview.substr(preview.find("Log line:")),
            "Log line: SALES was Copied to SALE0695 on 06/30/95 at 9:15 AM\n"
            "Warnings:\n"
            "  the period end of 05/31/95 has no line in the log\n");

  // A log that cannot be read: no catch-up, and the problem that fails it.
  FakeSystem unread = system;
  unread.console.clear();
  // The log is still listed in the directory, but reading it fails, so the preview has to report
  // it and not take it for an empty history.
  unread.record_read_failure = kPermissionDenied;
  unread.failure_reason = "Resource temporarily unavailable";
  EXPECT_EQ(PreviewOf(unread, 1),
            head +
                "Catch-up: none, Kepstamp.log cannot be read\n"
                "Problems:\n"
                "  Kepstamp.log cannot be read for the catch-up: Resource "
                "temporarily unavailable\n");
}

}  // namespace
}  // namespace kepstamp
