// The security of the files a copy makes on Windows: a member's access
// rules carried to its copy, and the owner of a file told.
#ifndef KEPSTAMP_PLATFORM_WIN32_SECURITY_H_
#define KEPSTAMP_PLATFORM_WIN32_SECURITY_H_

#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// The answer of CarryAccessRules when the copy did not keep the rules.
inline constexpr DWORD kRulesNotKept = ERROR_INVALID_ACL;

// Gives the copy the member's own access rules, so that no copy is more
// open than its member. A copy that already has the very same rules is left
// alone; one that cannot be given them exactly (a file system that keeps
// only some of them) is no copy: answers the error that fails it, or 0.
DWORD CarryAccessRules(HANDLE in, HANDLE out);

// Whether a file's owner is the one this run gives the files it creates:
// the user, or the group an elevated administrator's files belong to.
bool OwnedByThisUser(HANDLE file);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_SECURITY_H_
