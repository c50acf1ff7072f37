#pragma once
// Private files: security descriptors from SDDL text, as far as the files
// of this system need them (a protected DACL that grants access to the
// owner alone), and the flag that keeps links from being followed. The
// descriptor is the self-relative binary form Windows builds; CreateFileW
// honours it when it creates a file (only the owner can open it).
#include <cstddef>

#include "velwin/win_types.h"

using PSECURITY_DESCRIPTOR = PVOID;

#define SDDL_REVISION_1 1u

// CreateFileW: a link in the last part of the path is not followed and the
// open fails with ERROR_CANT_ACCESS_FILE (Windows would open the link
// itself, which Linux cannot do for reading or writing).
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u
#define ERROR_INVALID_SECURITY_DESCR 1338L
#define ERROR_CANT_ACCESS_FILE 1920L

#define SE_DACL_PRESENT 0x0004u
#define SE_DACL_PROTECTED 0x1000u
#define SE_SELF_RELATIVE 0x8000u
#define ACCESS_ALLOWED_ACE_TYPE 0u
#define FILE_ALL_ACCESS 0x001F01FFu

struct SECURITY_DESCRIPTOR_RELATIVE {
  BYTE Revision;
  BYTE Sbz1;
  WORD Control;
  DWORD Owner;
  DWORD Group;
  DWORD Sacl;
  DWORD Dacl;
};
struct ACL {
  BYTE AclRevision;
  BYTE Sbz1;
  WORD AclSize;
  WORD AceCount;
  WORD Sbz2;
};
struct ACE_HEADER {
  BYTE AceType;
  BYTE AceFlags;
  WORD AceSize;
};
static_assert(sizeof(SECURITY_DESCRIPTOR_RELATIVE) == 20 && sizeof(ACL) == 8 && sizeof(ACE_HEADER) == 4);

// Accepts a DACL ("D:", optionally protected "P") whose entries are
// allow entries "(A;;FA;;;OW)" or "(A;;GA;;;OW)" for the owner rights;
// ERROR_INVALID_PARAMETER for text that is not SDDL, ERROR_NOT_SUPPORTED
// for SDDL this layer cannot enforce (other trustees, deny entries, owner
// or group parts). The descriptor is freed with LocalFree.
VELWIN_API BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR StringSecurityDescriptor,
                                                                           DWORD StringSDRevision,
                                                                           PSECURITY_DESCRIPTOR* SecurityDescriptor,
                                                                           PULONG SecurityDescriptorSize);
