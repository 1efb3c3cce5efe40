// Runs one input of the whole-run fuzzer.
#include "tests/fuzz/whole_run.h"

#include <cstdio>
#include <optional>

#include "app/run_sequence.h"
#include "tests/fuzz/oracle_command.h"
#include "tests/fuzz/whole_run_checks.h"
#include "tests/fuzz/whole_run_events.h"
#include "tests/fuzz/whole_run_situation.h"

namespace kepstamp::fuzz {
namespace {

// The same command with /P: only when the text reads the same but for it
// (a carriage return or a NUL ends the text before an added word).
bool IsPreviewOf(const std::string& preview, const std::string& command) {
  const oracle::Command with = oracle::ReadCommand(preview);
  const oracle::Command without = oracle::ReadCommand(command);
  return with.preview && !without.preview &&
         with.search_name == without.search_name &&
         with.period == without.period && with.catch_up == without.catch_up &&
         with.keep == without.keep &&
         with.keep_refused == without.keep_refused &&
         with.runs == without.runs && with.messages == without.messages;
}

std::string InHex(const std::uint8_t* data, std::size_t size) {
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x", data[i]);
    hex += byte;
  }
  return hex;
}

// The machine as a run left it, for the same command a day later at the
// same time of day: no fault, no race, nothing changing.
SimulatedSystem NextDay(const SimulatedSystem& after) {
  SimulatedSystem next;
  next.command_text = after.command_text;
  next.clock = after.LocalTime(after.Seconds(after.clock) + 86400);
  next.clock_step = after.clock_step;
  next.zone_offset = after.zone_offset;
  next.daylight_saving = after.daylight_saving;
  next.interactive = after.interactive;
  next.files = after.files;
  return next;
}

}  // namespace

void RunWholeRunInput(const std::uint8_t* data, std::size_t size,
                      const std::string& label) {
  SimulatedSystem system = DecodeSituation(data, size);
  // Decoded again for the words: the run changes the machine.
  SetSituationText([data, size, &label]() {
    std::string text;
    if (!label.empty())
      text = "  input " + label + " (" + InHex(data, size) + ")\n";
    return text + DescribeSituation(DecodeSituation(data, size));
  });
  Features().clear();
  const FileSystem before = system.files;

  std::optional<SimulatedSystem> preview;
  int preview_exit = 0;
  const std::string preview_command = system.command_text + " /P";
  if (IsPreviewOf(preview_command, system.command_text)) {
    preview = system;
    preview->command_text = preview_command;
    preview->injection = Injection{};
    preview->changes = 0;
    preview->race = Race{};
    preview_exit = RunKepstamp(*preview);
  }
  const int exit_code = RunKepstamp(system);
  const RunRecord run{before, system, exit_code};
  const oracle::Expectation expected_of_run = ExpectationOf(run);
  CheckRun(run, expected_of_run);
  // A catch-up that a fault made fail is taken up the next day.
  if (exit_code == kExitFailure && system.injection_hit &&
      expected_of_run.command.catch_up && !expected_of_run.command.preview &&
      expected_of_run.history_failure == 0) {
    SimulatedSystem next = NextDay(system);
    const int next_exit = RunKepstamp(next);
    const RunRecord next_run{system.files, next, next_exit};
    const oracle::Expectation expected_next = ExpectationOf(next_run);
    CheckRun(next_run, expected_next);
    CheckNextRunTakesUp(run, expected_of_run, expected_next);
  }
  if (preview) {
    const RunRecord previewed{before, *preview, preview_exit};
    const oracle::Expectation expected = ExpectationOf(previewed);
    CheckRun(previewed, expected);
    CheckPreviewMatchesRun(previewed, expected, run);
  }
  SetSituationText(nullptr);
}

}  // namespace kepstamp::fuzz
