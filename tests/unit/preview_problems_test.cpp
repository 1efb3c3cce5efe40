// The problems the preview names, from what was looked at.
#include "app/preview_problems.h"

#include <gtest/gtest.h>

#include <string>

namespace kepstamp {
namespace {

// Checks the sentences the preview prints for things that would make a run fail, from probes
// filled in by hand, so no file is touched. The first tests take one kind of file at a time, where
// an empty string means no problem. The later ones pass lists of files to FileProblems, which
// remembers between calls which names copies replace, and so can tell whether a record file still
// has a second name when the run opens it. The last test covers refused copies and the printed
// list.
FileProbe Probe(FileKind kind, std::uint64_t links = 1,
                std::string use_refused = {},
                std::string access_list_refused = {}) {
  FileProbe probe;
  probe.kind = kind;
  probe.links = links;
  probe.use_refused = std::move(use_refused);
  probe.access_list_refused = std::move(access_list_refused);
  return probe;
}

// The result of the look itself, apart from what the look found: with kDamaged there is no
// finding, so those checks pass an empty probe.
const SystemResult kLooked = Succeeded();
const SystemResult kDamaged =
    FailedWith(kPathFileAccessError, "Structure needs cleaning");

TEST(PreviewProblems, TheDirectory) {
  EXPECT_EQ(DirectoryProblem(kLooked, "/srv/accounts"), "");
  EXPECT_EQ(
      DirectoryProblem(FailedWith(75, "Permission denied"), "/srv/accounts"),
      "the directory /srv/accounts cannot be written: Permission denied");
  // An empty path is worded as the current directory, so the sentence never has a gap where the
  // name belongs.
  EXPECT_EQ(DirectoryProblem(FailedWith(70, "Read-only file system"), ""),
            "the current directory cannot be written: Read-only file system");
}

TEST(PreviewProblems, AMemberToCopy) {
  const std::string name = "SALES.001";
  EXPECT_EQ(MemberProblem(name, kLooked, Probe(FileKind::kRegular)), "");
  // A member that is absent is no problem, unlike one that is there and cannot be read.
  EXPECT_EQ(MemberProblem(name, kLooked, Probe(FileKind::kAbsent)), "");
  EXPECT_EQ(MemberProblem(name, kLooked,
                          Probe(FileKind::kRegular, 1, "Permission denied")),
            "SALES.001 cannot be read: Permission denied");
  // The link count of 2 brings no problem of its own: a second name matters for record files, not
  // for a member that is just read.
  EXPECT_EQ(
      MemberProblem(name, kLooked,
                    Probe(FileKind::kRegular, 2, {}, "Permission denied")),
      "SALES.001 has an access list that cannot be read: Permission "
      "denied");
  EXPECT_EQ(MemberProblem(name, kLooked, Probe(FileKind::kLink)),
            "SALES.001 is not a regular file");
  // The control character in the name is printed as \x1B, so a file name cannot send an escape
  // sequence to the terminal.
  EXPECT_EQ(MemberProblem("SALES.\x1b", kDamaged, FileProbe{}),
            "SALES.\\x1B cannot be looked at: Structure needs cleaning");
}

TEST(PreviewProblems, ATargetThatIsThere) {
  const std::string name = "SALE0195.001";
  // A file or a link there is replaced.
  EXPECT_EQ(TargetProblem(name, kLooked, Probe(FileKind::kRegular, 3)), "");
  // A link or a special file is accepted here though a member of that kind is refused, because the
  // target is replaced and never read. A directory is the exception.
  EXPECT_EQ(TargetProblem(name, kLooked, Probe(FileKind::kLink)), "");
  EXPECT_EQ(TargetProblem(name, kLooked, Probe(FileKind::kOther)), "");
  EXPECT_EQ(TargetProblem(name, kLooked, Probe(FileKind::kDirectory)),
            "SALE0195.001 is a directory, which a copy cannot replace");
  EXPECT_EQ(TargetProblem(name, kLooked,
                          Probe(FileKind::kRegular, 1, "it is immutable")),
            "SALE0195.001 cannot be replaced: it is immutable");
}

TEST(PreviewProblems, ANewName) {
  EXPECT_EQ(NewNameProblem("SALE0195.001", kLooked, Probe(FileKind::kAbsent)),
            "");
  // The file is absent, so the refusal is about making the name, and the wording is "cannot be
  // made" and not "cannot be replaced".
  EXPECT_EQ(NewNameProblem("SALE0195.001", kLooked,
                           Probe(FileKind::kAbsent, 0, "File name too long")),
            "SALE0195.001 cannot be made: File name too long");
}

TEST(PreviewProblems, ARecordFileThatIsThere) {
  const std::string log = "KEPSTAMP.LOG";
  // The touch chooses the verb: kReadWrite gives "cannot be read and written", kWrite just "cannot
  // be written".
  const Touch rw = Touch::kReadWrite;
  EXPECT_EQ(RecordFileProblem(log, rw, kLooked, Probe(FileKind::kRegular)), "");
  EXPECT_EQ(RecordFileProblem(log, rw, kLooked, Probe(FileKind::kAbsent)), "");
  EXPECT_EQ(RecordFileProblem(log, rw, kLooked, Probe(FileKind::kLink)),
            "KEPSTAMP.LOG is a symbolic link, which the run refuses");
  EXPECT_EQ(RecordFileProblem(log, rw, kLooked, Probe(FileKind::kDirectory)),
            "KEPSTAMP.LOG is not a regular file");
  // The same count of 2 is a problem or not by the last argument, the names that copies replace
  // first: with 1 of them gone, a single name is left.
  EXPECT_EQ(RecordFileProblem(log, rw, kLooked, Probe(FileKind::kRegular, 2)),
            "KEPSTAMP.LOG has another hard link, which the run refuses");
  // Its other name is a target that a copy replaces first.
  EXPECT_EQ(
      RecordFileProblem(log, rw, kLooked, Probe(FileKind::kRegular, 2), 1), "");
  EXPECT_EQ(
      RecordFileProblem(log, rw, kLooked,
                        Probe(FileKind::kRegular, 1, "Read-only file system")),
      "KEPSTAMP.LOG cannot be read and written: Read-only file system");
  EXPECT_EQ(
      RecordFileProblem("Kepstamp.run", Touch::kWrite, kLooked,
                        Probe(FileKind::kRegular, 1, "Permission denied")),
      "Kepstamp.run cannot be written: Permission denied");
  EXPECT_EQ(RecordFileProblem(log, rw, kDamaged, FileProbe{}),
            "KEPSTAMP.LOG cannot be looked at: Structure needs cleaning");
}

// The problems of the files, as one part of the list.
std::vector<std::string> ProblemsOf(const std::vector<LookedAt>& files) {
  std::vector<std::string> problems;
  // A new FileProblems for every call, so no replaced name is carried over from an earlier list.
  FileProblems().Add(files, RunPart::kTodaysCopies, &problems);
  return problems;
}

// A record file's other name that a copy replaces is no name of it by the
// time the run opens it; one the copy may not replace still is.
TEST(PreviewProblems, NamesThatCopiesReplaceBeforeTheRecordFilesAreOpened) {
  // Two names with the same identity are the same file. The log has two links, and a target with
  // identity {7, 42} is its other name.
  FileProbe log = Probe(FileKind::kRegular, 2);
  log.identity = {7, 42};
  // Differs from the log in identity alone, so replacing it must not count as taking away one of
  // the log's names.
  FileProbe other_file = Probe(FileKind::kRegular, 1);
  other_file.identity = {7, 43};
  // The log's other name again, but one that cannot be replaced, so it is still there when the log
  // is opened.
  FileProbe kept = log;
  kept.use_refused = "it is immutable";
  auto looked = [](Touch touch, const std::string& name, FileProbe probe) {
    LookedAt at;
    at.file.touch = touch;
    at.file.name = name;
    at.looked = Succeeded();
    at.probe = std::move(probe);
    return at;
  };
  const LookedAt the_log = looked(Touch::kReadWrite, "Kepstamp.log", log);
  const std::vector<std::string> linked = {
      "Kepstamp.log has another hard link, which the run refuses"};
  // The copy takes away one of the two links before the log is opened, which leaves one and no
  // problem.
  EXPECT_EQ(ProblemsOf({looked(Touch::kReplace, "SALE0195.001", log), the_log}),
            std::vector<std::string>{});
  EXPECT_EQ(ProblemsOf(
                {looked(Touch::kReplace, "SALE0195.001", other_file), the_log}),
            linked);
  // One cause gives two problems, the failed replacement first, in the order of the files.
  EXPECT_EQ(
      ProblemsOf({looked(Touch::kReplace, "SALE0195.001", kept), the_log}),
      (std::vector<std::string>{
          "SALE0195.001 cannot be replaced: it is immutable", linked[0]}));
  // A member read is not replaced: its name stays.
  EXPECT_EQ(ProblemsOf({looked(Touch::kRead, "SALES.001", log), the_log}),
            linked);
  // The parts of one list, in the order the preview adds them: today's
  // copies come after every caught-up period's, and the log is opened by
  // the first line, the marker after the last.
  const LookedAt the_marker = looked(Touch::kWrite, "Kepstamp.run", log);
  const LookedAt replacing = looked(Touch::kReplace, "SALE0195.001", log);
  // The marker is probed with the log's identity, so one replacing copy can clear both, or just
  // the one that is opened after it.
  const std::vector<std::string> marker_linked = {
      "Kepstamp.run has another hard link, which the run refuses"};
  // One call of Add: the files looked at and the part of the run that touches them. An empty list
  // still counts, since a period with a line opens the log even when it copies nothing.
  struct Part {
    std::vector<LookedAt> files;
    RunPart part;
  };
  struct Case {
    const char* what;
    std::vector<Part> parts;
    std::vector<std::string> problems;
  };
  // Parts stand in the order they are added, which is not the order they run in. In the second row
  // today's copy is added first but made after the caught-up period's line, so the log is opened
  // with both links and is reported. The marker is opened after that copy, with one link left, and
  // is not. In the third row the period's copy comes before its own line, so neither is reported.
  const Case cases[] = {
      {"today's copy replaces it, then both are opened",
       {{{replacing}, RunPart::kTodaysCopies},
        {{the_log, the_marker}, RunPart::kRecordFiles}},
       {}},
      {"a caught-up period's line opens the log before today's copy",
       {{{replacing}, RunPart::kTodaysCopies},
        {{}, RunPart::kCaughtUpPeriodAndLine},
        {{the_log, the_marker}, RunPart::kRecordFiles}},
       linked},
      {"that period's own copy replaces it before its line",
       {{{}, RunPart::kTodaysCopies},
        {{replacing}, RunPart::kCaughtUpPeriodAndLine},
        {{the_log, the_marker}, RunPart::kRecordFiles}},
       {}},
      {"a later period's copy replaces it after the log is opened",
       {{{}, RunPart::kTodaysCopies},
        {{}, RunPart::kCaughtUpPeriodAndLine},
        {{replacing}, RunPart::kCaughtUpPeriod},
        {{the_log, the_marker}, RunPart::kRecordFiles}},
       linked},
      {"nothing replaces it",
       {{{}, RunPart::kTodaysCopies},
        {{the_log, the_marker}, RunPart::kRecordFiles}},
       {linked[0], marker_linked[0]}},
  };
  for (const Case& c : cases) {
    // One object takes all parts of a case, because the answer for the record files depends on the
    // parts added before them.
    FileProblems parts;
    std::vector<std::string> problems;
    for (const Part& part : c.parts)
      parts.Add(part.files, part.part, &problems);
    EXPECT_EQ(problems, c.problems) << c.what;
  }
}

TEST(PreviewProblems, ARefusedCopyAndTheList) {
  EXPECT_EQ(
      RefusalProblem("sales.001", "SALE0195.001", MemberDecision::kTwinTarget),
      "sales.001 -> SALE0195.001: another member has the same target");
  // No problems print nothing at all, not even the heading.
  EXPECT_EQ(FormatProblems({}), "");
  EXPECT_EQ(FormatProblems({"one", "two"}), "Problems:\n  one\n  two\n");
}

}  // namespace
}  // namespace kepstamp
