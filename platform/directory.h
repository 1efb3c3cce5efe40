// The current directory: what it holds, its path, what a run may do there
// (looked at without writing), making its entries durable, and removing an
// old copy.
#ifndef KEPSTAMP_PLATFORM_DIRECTORY_H_
#define KEPSTAMP_PLATFORM_DIRECTORY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/directory_entry.h"
#include "core/file_look.h"
#include "core/file_stamp.h"
#include "core/system_result.h"

namespace kepstamp {

// What a name of the current directory is, as a run would meet it.
enum class FileKind {
  kAbsent,
  kRegular,    // a regular file itself
  kLink,       // a symbolic link, or on Windows a junction or mount point
  kDirectory,  // a directory
  kOther,      // a FIFO, socket or device
};

// What a run would do with a name, as the preview asks whether it may.
enum class FileUse {
  kRead,       // a member: opened for reading, its access list carried
  kReplace,    // a copy's target that is there: renamed over
  kCreate,     // a copy's target that is not there: created
  kReadWrite,  // the log: opened for reading and writing
  kWrite,      // the marker: opened for writing only
};

// Which file a name is: two names of one file have one identity.
struct FileIdentity {
  std::uint64_t volume = 0;  // the device, or the volume's serial number
  std::uint64_t index = 0;   // the inode, or the file index
  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && index == other.index;
  }
};

struct FileProbe {
  FileKind kind = FileKind::kAbsent;
  std::uint64_t links = 0;  // the names a regular file has
  FileIdentity identity;    // of a regular file
  // The system's words when the run may not do with the name what the use
  // says (open the regular file so; replace what is there, whatever it is;
  // create a name that is not there); empty when it may, or when the
  // system cannot tell without trying.
  std::string use_refused;
  // For reading: the system's words when the access list that a copy would
  // carry cannot be read, where the system can tell; empty otherwise.
  std::string access_list_refused;
};

class Directory {
 public:
  virtual ~Directory() = default;

  // Lists the current directory into *entries, in the order the directory
  // gives; only names the filter wants are kept and classified, so unrelated
  // entries cost nothing beyond being read. A listing that fails part way
  // leaves *entries incomplete: it is not to be used.
  virtual SystemResult ListDirectory(
      const std::function<bool(std::string_view)>& wanted,
      std::vector<DirectoryEntry>* entries) = 0;
  // The size of a regular file (never a link) and when it was last
  // modified. Anything else under the name is a Path/File access error.
  virtual SystemResult ReadFileStamp(const std::string& name,
                                     FileStamp* stamp) = 0;
  // Makes the directory's entries (new names, renames) durable.
  virtual SystemResult SyncDirectory() = 0;

  // The current directory's absolute path, as the system names it.
  virtual SystemResult CurrentPath(std::string* path) = 0;
  // Whether the run may create, rename and remove files in the current
  // directory: success, or a failure with the system's words why not.
  // Looks only: nothing is created.
  virtual SystemResult MayWriteDirectory() = 0;
  // What the name is, never following a link, and whether the run may use
  // it as given; a name to create is taken to be absent, as the listing
  // found it, and only its length is looked at. Looks only: nothing is
  // opened for writing, created or changed, no FIFO or device is opened,
  // and nothing is waited for. Fails when the name cannot be looked at (a
  // damaged entry).
  virtual SystemResult ProbeFile(const std::string& name, FileUse use,
                                 FileProbe* probe) = 0;

  // What the name is, never following a link: its kind, its own last
  // modification time, whether Windows hides it, and which file it is. An
  // absent name is kAbsent. Looks only: nothing is opened for writing, and
  // no FIFO or device is opened. Fails when the name cannot be looked at.
  virtual SystemResult LookAtFile(const std::string& name, FileLook* look) = 0;
  // Removes the name from the current directory, but only while it is
  // still the file looked at (SameFileLooked) and a regular file or a link:
  // a link is removed itself, never what it names, and never a directory.
  // On Windows a read-only file is removed too. *removed says whether it
  // was; a name that changed or went since the look is left as it is.
  virtual SystemResult RemoveFile(const std::string& name,
                                  const FileLook& looked, bool* removed) = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_DIRECTORY_H_
