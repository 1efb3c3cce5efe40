// The temporary files that copies are made in, and how a run tells its own
// from those a crashed run left behind.
//
// A run holds an exclusive lock on its temporary file from before the first
// byte is written until the file has its final name. A temporary file with
// data in it and no lock on it therefore belongs to no living run.
#ifndef KEPSTAMP_PLATFORM_TEMPORARY_FILES_H_
#define KEPSTAMP_PLATFORM_TEMPORARY_FILES_H_

#include <string>
#include <string_view>

namespace kepstamp {

// A template for mkstemp. The leading "." keeps it out of every file set: a
// member's name must start with a non-empty search name.
std::string TemporaryNameTemplate();

bool IsTemporaryName(std::string_view name);

// Takes the lock that marks a temporary file as in use.
void LockTemporaryFile(int fd);

// Removes the temporary files of the current directory that no run holds.
void RemoveAbandonedTemporaryFiles();

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_TEMPORARY_FILES_H_
