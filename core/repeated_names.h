// A listing that names a file twice (some FUSE file systems do, and so
// can a directory that changes while it is read) still lists one entry.
#ifndef KEPSTAMP_CORE_REPEATED_NAMES_H_
#define KEPSTAMP_CORE_REPEATED_NAMES_H_

#include <vector>

#include "core/directory_entry.h"

namespace kepstamp {

// Drops every entry whose name an earlier entry has, exactly as spelt,
// keeping the listing's order. Sorts instead of hashing: the names are
// chosen by whoever may write the directory, and a hash with a fixed seed
// can be made to collide.
void DropRepeatedNames(std::vector<DirectoryEntry>* entries);

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_REPEATED_NAMES_H_
