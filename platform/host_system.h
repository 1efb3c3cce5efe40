// The machine the program runs on: the real class behind each interface,
// declared once for both systems. The files of posix/ define their methods on
// POSIX, those of win32/ on Windows, one service a file; the build takes
// one set.
#ifndef KEPSTAMP_PLATFORM_HOST_SYSTEM_H_
#define KEPSTAMP_PLATFORM_HOST_SYSTEM_H_

#include <memory>
#include <optional>

#include "platform/system.h"

namespace kepstamp {

class HostProcess final : public Process {
 public:
  HostProcess(int argc, char** argv) : argc_(argc), argv_(argv) {}

  std::string CommandText() override;
  SystemResult IgnoreInterrupts() override;

 private:
  // main's arguments. Windows leaves them unused: its command line is read
  // raw, as the DOS command tail was.
  int argc_;
  char** argv_;
};

class HostConsole final : public Console {
 public:
  // output_closed: standard output was closed when the run started (and is
  // on /dev/null now); every console line is then lost.
  explicit HostConsole(bool output_closed = false)
      : output_closed_(output_closed) {}

  SystemResult WriteDiagnostic(std::string_view text) override;
  bool ConsoleIsInteractive() override;
  SystemResult WaitForKey() override;

 private:
  LostOutput WriteOutput(std::string_view text) override;
  std::string ReasonForLostOutput(int code) override;

  bool output_closed_;
};

class HostClock final : public Clock {
 public:
  SystemResult ReadClock(DateTime* now) override;
  SystemResult LocalSeconds(const DateTime& local,
                            std::int64_t* seconds) override;
  SystemResult LocalTimeAt(std::int64_t seconds, DateTime* local) override;
};

class HostDirectory final : public Directory {
 public:
  SystemResult ListDirectory(
      const std::function<bool(std::string_view)>& wanted,
      std::vector<DirectoryEntry>* entries) override;
  SystemResult ReadFileStamp(const std::string& name,
                             FileStamp* stamp) override;
  SystemResult SyncDirectory() override;
  SystemResult CurrentPath(std::string* path) override;
  SystemResult MayWriteDirectory() override;
  SystemResult ProbeFile(const std::string& name, FileUse use,
                         FileProbe* probe) override;
  SystemResult LookAtFile(const std::string& name, FileLook* look) override;
  SystemResult RemoveFile(const std::string& name, const FileLook& looked,
                          bool* removed) override;

 private:
  // The longest name that the directory's file system takes, as the system
  // counts it, asked once for all the new names; 0 when it tells none.
  std::size_t LongestName();
  std::optional<std::size_t> longest_name_;
};

class HostCopier final : public Copier {
 public:
  SystemResult TidyAbandonedCopies() override;
  std::size_t PendingCopiesAtOnce() override;
  CopyAnswer PrepareCopy(const std::string& source, const std::string& target,
                         const CopyConditions& conditions,
                         std::unique_ptr<PendingCopy>* pending) override;
};

class HostRecordFiles final : public RecordFiles {
 public:
  SystemResult OpenRecordFile(const std::string& name, RecordUse use,
                              std::unique_ptr<RecordFile>* file) override;
};

// All of them, for the run of this process.
class HostSystem {
 public:
  // Made first of all, before the run opens anything (posix/host_system.cpp,
  // win32/host_system.cpp); none when the run must not start at all.
  static std::unique_ptr<HostSystem> Start(int argc, char** argv);

  HostSystem(int argc, char** argv, bool output_closed)
      : process_(argc, argv), console_(output_closed) {}

  System system() {
    return System{process_, console_, clock_, directory_, copier_, records_};
  }

 private:
  HostProcess process_;
  HostConsole console_;
  HostClock clock_;
  HostDirectory directory_;
  HostCopier copier_;
  HostRecordFiles records_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_HOST_SYSTEM_H_
