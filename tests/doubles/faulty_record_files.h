// A system's own record files whose log fails where a test says, as a full
// or failing disk does: its first write takes half of its bytes and then
// fails, or its first flush fails, and with kWriteAndPutBack the write that
// puts the old bytes back fails too. Every other call is the real handle's,
// so that the taking back of a line is shown on each system's own files;
// the cases are the same for both.
#ifndef KEPSTAMP_TESTS_DOUBLES_FAULTY_RECORD_FILES_H_
#define KEPSTAMP_TESTS_DOUBLES_FAULTY_RECORD_FILES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/failure_numbers.h"
#include "core/what_failed.h"
#include "platform/record_files.h"
#include "tests/doubles/default_system.h"

namespace kepstamp::testing {

enum class LogFault { kWrite, kFlush, kWriteAndPutBack };

// A system whose record files are the real ones, faulted; its other calls
// are the doubles' defaults.
class FaultyRecordFiles final : public DefaultSystem {
 public:
  FaultyRecordFiles(RecordFiles& real, LogFault fault)
      : real_(real), fault_(fault) {}

  SystemResult OpenRecordFile(const std::string& name, RecordUse use,
                              std::unique_ptr<RecordFile>* file) override {
    std::unique_ptr<RecordFile> opened;
    SystemResult result = real_.OpenRecordFile(name, use, &opened);
    if (!result.ok()) return result;
    *file = std::make_unique<Faulty>(std::move(opened), fault_);
    return result;
  }

 private:
  // Forwards every primitive, so that a new one must be forwarded too.
  class Faulty final : public RecordFile {
   public:
    Faulty(std::unique_ptr<RecordFile> real, LogFault fault)
        : real_(std::move(real)), fault_(fault) {}

    SystemResult Lock(LockKind kind, ByteRange range, bool* locked) override {
      return real_->Lock(kind, range, locked);
    }
    SystemResult Size(std::uint64_t* size) override {
      return real_->Size(size);
    }
    SystemResult ReadAt(std::uint64_t offset, std::size_t length,
                        std::string* data) override {
      return real_->ReadAt(offset, length, data);
    }
    SystemResult WriteAt(std::uint64_t offset, std::string_view data) override {
      ++writes_;
      const bool fails = (writes_ == 1 && fault_ != LogFault::kFlush) ||
                         (writes_ == 2 && fault_ == LogFault::kWriteAndPutBack);
      if (!fails) return real_->WriteAt(offset, data);
      SystemResult half =
          real_->WriteAt(offset, data.substr(0, data.size() / 2));
      if (!half.ok()) return half;
      return FailedWith(kDiskFull, "No space left on device");
    }
    SystemResult Truncate(std::uint64_t length) override {
      return real_->Truncate(length);
    }
    SystemResult Flush() override {
      if (fault_ == LogFault::kFlush && ++flushes_ == 1)
        return FailedWith(kDeviceIoError, "Input/output error");
      return real_->Flush();
    }
    SystemResult Close() override { return real_->Close(); }
    bool Appends() const override { return real_->Appends(); }

   private:
    std::unique_ptr<RecordFile> real_;
    LogFault fault_;
    int writes_ = 0;
    int flushes_ = 0;
  };

  RecordFiles& real_;
  LogFault fault_;
};

// A log as it was, the fault its line meets, and the log the line leaves:
// its old bytes, or as near them as the fault lets it be, but never a byte
// of the line past the old end.
struct TakeBackCase {
  const char* what;
  std::string before;
  LogFault fault;
  Failed failed;
  std::string after;
};

// The line is "second\r\n".
inline std::vector<TakeBackCase> TakeBackCases() {
  return {
      {"a line at the end that fills the disk", "first\r\n", LogFault::kWrite,
       Failed::kLogWrite, "first\r\n"},
      {"a line over the end mark that fills the disk", "first\r\n\x1a",
       LogFault::kWrite, Failed::kLogWrite, "first\r\n\x1a"},
      {"a line that cannot be flushed", "first\r\n\x1a", LogFault::kFlush,
       Failed::kLogFlush, "first\r\n\x1a"},
      // The mark cannot be put back, but the log is cut to its old length.
      {"a mark that cannot be put back", "first\r\n\x1a",
       LogFault::kWriteAndPutBack, Failed::kLogWrite, "first\r\ns"},
  };
}

}  // namespace kepstamp::testing

#endif  // KEPSTAMP_TESTS_DOUBLES_FAULTY_RECORD_FILES_H_
