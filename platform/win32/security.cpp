// Access rules and owners of files, on Windows.
#include "platform/win32/security.h"

#include <aclapi.h>

#include <cstring>
#include <memory>

#include "platform/win32/handle.h"

namespace kepstamp::win32 {
namespace {

// Whether a DACL holds rules of its own, rather than only what the
// directory passes down to every new file.
bool IsExplicit(PACL dacl, SECURITY_DESCRIPTOR_CONTROL control) {
  if (dacl == nullptr) return false;
  if (control & SE_DACL_PROTECTED) return true;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (::GetAce(dacl, i, &ace) == 0) return true;  // unreadable: carry it
    if (!(static_cast<ACE_HEADER*>(ace)->AceFlags & INHERITED_ACE)) return true;
  }
  return false;
}

// The DACL of a file, in a descriptor that LocalFree releases.
struct AccessRules {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  AccessRules() = default;
  AccessRules(const AccessRules&) = delete;
  AccessRules& operator=(const AccessRules&) = delete;
  // LocalFree answers the block when it could not free it: nothing more
  // can be done with it than leave it.
  ~AccessRules() { (void)::LocalFree(descriptor); }
};

DWORD ReadAccessRules(HANDLE file, AccessRules* rules) {
  DWORD error = ::GetSecurityInfo(file, SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                  &rules->dacl, nullptr, &rules->descriptor);
  if (error != ERROR_SUCCESS) return error;
  DWORD revision = 0;
  if (::GetSecurityDescriptorControl(rules->descriptor, &rules->control,
                                     &revision) == 0)
    return ::GetLastError();
  return 0;
}

// Whether two DACLs grant and deny the same: the same entries in the same
// order, whether each came down from the directory or not.
bool SameRules(const AccessRules& a, const AccessRules& b) {
  if (a.dacl == nullptr || b.dacl == nullptr)
    return a.dacl == nullptr && b.dacl == nullptr;
  if (a.dacl->AceCount != b.dacl->AceCount) return false;
  for (DWORD i = 0; i < a.dacl->AceCount; ++i) {
    void* first = nullptr;
    void* second = nullptr;
    if (::GetAce(a.dacl, i, &first) == 0 || ::GetAce(b.dacl, i, &second) == 0)
      return false;
    const auto* x = static_cast<const ACE_HEADER*>(first);
    const auto* y = static_cast<const ACE_HEADER*>(second);
    if (x->AceType != y->AceType || x->AceSize != y->AceSize ||
        (x->AceFlags & ~INHERITED_ACE) != (y->AceFlags & ~INHERITED_ACE) ||
        std::memcmp(x + 1, y + 1, x->AceSize - sizeof *x) != 0)
      return false;
  }
  return true;
}

// The SID a token holds for one of its user or default-owner entries.
bool TokenHoldsSid(HANDLE token, TOKEN_INFORMATION_CLASS what, PSID sid) {
  DWORD size = 0;
  // Asked with no room, only for the size it needs: this call fails by
  // design (ERROR_INSUFFICIENT_BUFFER), and a size of 0 says it failed
  // otherwise.
  (void)::GetTokenInformation(token, what, nullptr, 0, &size);
  if (size == 0) return false;
  std::unique_ptr<char[]> buffer(new char[size]);
  if (::GetTokenInformation(token, what, buffer.get(), size, &size) == 0)
    return false;
  PSID held = what == TokenUser
                  ? reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid
                  : reinterpret_cast<TOKEN_OWNER*>(buffer.get())->Owner;
  return ::EqualSid(held, sid) != 0;
}

}  // namespace

DWORD CarryAccessRules(HANDLE in, HANDLE out) {
  AccessRules source;
  if (DWORD error = ReadAccessRules(in, &source)) return error;
  if (!IsExplicit(source.dacl, source.control)) return 0;
  {
    AccessRules copy;
    if (DWORD error = ReadAccessRules(out, &copy)) return error;
    if (SameRules(source, copy)) return 0;
  }
  // Protected: exactly the member's entries, inherited ones included, and
  // nothing more passed down from the directory.
  if (DWORD error = ::SetSecurityInfo(
          out, SE_FILE_OBJECT,
          DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
          nullptr, nullptr, source.dacl, nullptr))
    return error;
  AccessRules carried;
  if (DWORD error = ReadAccessRules(out, &carried)) return error;
  return SameRules(source, carried) ? 0 : kRulesNotKept;
}

bool OwnedByThisUser(HANDLE file) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                        &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
    return false;
  bool mine = false;
  HANDLE raw_token = nullptr;
  if (owner != nullptr &&
      ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw_token) != 0) {
    UniqueHandle token(raw_token);
    mine = TokenHoldsSid(token.get(), TokenUser, owner) ||
           TokenHoldsSid(token.get(), TokenOwner, owner);
  }
  (void)::LocalFree(descriptor);  // as in ~AccessRules
  return mine;
}

}  // namespace kepstamp::win32
