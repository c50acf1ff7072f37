// SDDL to self-relative security descriptors, limited to the owner-only
// DACL that private files need, and the reading of such a descriptor when a
// file is created.
#include <cstring>
#include <string_view>
#include <vector>

#include "fs/fs_common.h"
#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/security.h"
#include "velwin/win_error.h"

namespace {

// S-1-3-4, the owner rights of an object.
constexpr BYTE kOwnerRightsSid[12] = {1, 1, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0};
constexpr DWORD kGenericAll = 0x10000000u;
constexpr size_t kAceSize = sizeof(ACE_HEADER) + sizeof(DWORD) + sizeof kOwnerRightsSid;

template <typename T>
void Put(std::vector<BYTE>& out, size_t at, const T& value) {
  std::memcpy(out.data() + at, &value, sizeof value);
}

// One "(type;flags;rights;guid;guid;trustee)" entry: 0 and the mask, or
// the error.
DWORD ParseAce(std::u16string_view ace, DWORD* mask) {
  std::u16string_view fields[6];
  size_t n = 0;
  for (size_t start = 0;;) {
    const size_t semi = ace.find(u';', start);
    if (n == 6) return ERROR_INVALID_PARAMETER;
    fields[n++] = ace.substr(start, semi == std::u16string_view::npos ? std::u16string_view::npos : semi - start);
    if (semi == std::u16string_view::npos) break;
    start = semi + 1;
  }
  if (n != 6) return ERROR_INVALID_PARAMETER;
  if (fields[0] != u"A" || !fields[1].empty() || !fields[3].empty() || !fields[4].empty() || fields[5] != u"OW")
    return ERROR_NOT_SUPPORTED;
  if (fields[2] == u"FA") *mask = FILE_ALL_ACCESS;
  else if (fields[2] == u"GA") *mask = kGenericAll;
  else return ERROR_NOT_SUPPORTED;
  return ERROR_SUCCESS;
}

}  // namespace

BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR StringSecurityDescriptor,
                                                                 DWORD StringSDRevision,
                                                                 PSECURITY_DESCRIPTOR* SecurityDescriptor,
                                                                 PULONG SecurityDescriptorSize) {
  if (!StringSecurityDescriptor || !SecurityDescriptor || StringSDRevision != SDDL_REVISION_1)
    return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  *SecurityDescriptor = nullptr;
  std::u16string_view text(StringSecurityDescriptor);
  if (text.starts_with(u"O:") || text.starts_with(u"G:") || text.starts_with(u"S:"))
    return velwin::Fail(ERROR_NOT_SUPPORTED, FALSE);
  if (!text.starts_with(u"D:")) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  text.remove_prefix(2);
  WORD control = SE_SELF_RELATIVE | SE_DACL_PRESENT;
  if (text.starts_with(u"P")) {
    control |= SE_DACL_PROTECTED;
    text.remove_prefix(1);
  }
  std::vector<DWORD> masks;
  while (!text.empty()) {
    if (text.front() != u'(') return velwin::Fail(text.front() == u'A' ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER, FALSE);
    const size_t close = text.find(u')');
    if (close == std::u16string_view::npos) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
    DWORD mask = 0;
    if (const DWORD error = ParseAce(text.substr(1, close - 1), &mask); error != ERROR_SUCCESS)
      return velwin::Fail(error, FALSE);
    masks.push_back(mask);
    text.remove_prefix(close + 1);
  }

  const size_t aclSize = sizeof(ACL) + masks.size() * kAceSize;
  std::vector<BYTE> block(sizeof(SECURITY_DESCRIPTOR_RELATIVE) + aclSize, 0);
  const SECURITY_DESCRIPTOR_RELATIVE head{1, 0, control, 0, 0, 0, sizeof(SECURITY_DESCRIPTOR_RELATIVE)};
  Put(block, 0, head);
  const ACL acl{2, 0, static_cast<WORD>(aclSize), static_cast<WORD>(masks.size()), 0};
  Put(block, sizeof head, acl);
  size_t at = sizeof head + sizeof acl;
  for (const DWORD mask : masks) {
    Put(block, at, ACE_HEADER{ACCESS_ALLOWED_ACE_TYPE, 0, static_cast<WORD>(kAceSize)});
    Put(block, at + 4, mask);
    std::memcpy(block.data() + at + 8, kOwnerRightsSid, sizeof kOwnerRightsSid);
    at += kAceSize;
  }
  void* out = LocalAlloc(LMEM_FIXED, block.size());
  if (!out) return velwin::Fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
  std::memcpy(out, block.data(), block.size());
  *SecurityDescriptor = out;
  if (SecurityDescriptorSize) *SecurityDescriptorSize = static_cast<ULONG>(block.size());
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

namespace velwin {

bool DescriptorIsOwnerOnly(const SECURITY_ATTRIBUTES* attributes, bool* ownerOnly) {
  *ownerOnly = false;
  if (!attributes || !attributes->lpSecurityDescriptor) return true;
  const auto* base = static_cast<const BYTE*>(attributes->lpSecurityDescriptor);
  SECURITY_DESCRIPTOR_RELATIVE head;
  std::memcpy(&head, base, sizeof head);
  if (head.Revision != 1 || !(head.Control & SE_SELF_RELATIVE)) return false;
  if (!(head.Control & SE_DACL_PRESENT) || head.Dacl == 0) return true;
  ACL acl;
  std::memcpy(&acl, base + head.Dacl, sizeof acl);
  size_t at = head.Dacl + sizeof acl;
  for (WORD i = 0; i < acl.AceCount; ++i) {
    ACE_HEADER ace;
    std::memcpy(&ace, base + at, sizeof ace);
    if (ace.AceType != ACCESS_ALLOWED_ACE_TYPE || ace.AceSize != kAceSize ||
        std::memcmp(base + at + 8, kOwnerRightsSid, sizeof kOwnerRightsSid) != 0)
      return false;
    at += ace.AceSize;
  }
  // An empty DACL grants no one; the owner keeps the right to change it.
  *ownerOnly = true;
  return true;
}

}  // namespace velwin
