// The Windows version the emulated machine reports, from its settings.
#include <charconv>
#include <cstring>
#include <string>

#include "velwin/last_error.h"
#include "velwin/sysinfo.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace {

struct Version {
  DWORD major, minor, build, platform;
  std::u16string csd;
  WORD spMajor, spMinor, suiteMask;
  BYTE productType;
};

// A number setting; a missing or unreadable value keeps the default.
DWORD Number(const char* name, DWORD fallback, DWORD maximum = 0xFFFFFFFF) {
  const auto text = velwin::GetMachineSetting(name);
  if (!text) return fallback;
  DWORD value = 0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (ec != std::errc() || end != text->data() + text->size() || value > maximum) return fallback;
  return value;
}

Version Current() {
  Version v;
  v.major = Number("version.major", 10);
  v.minor = Number("version.minor", 0);
  v.build = Number("version.build", 19045);
  v.platform = Number("version.platform", VER_PLATFORM_WIN32_NT);
  v.csd = velwin::ToUtf16(velwin::GetMachineSetting("version.csd", ""));
  if (v.csd.size() > 127) v.csd.resize(127);
  v.spMajor = static_cast<WORD>(Number("version.sp.major", 0, 0xFFFF));
  v.spMinor = static_cast<WORD>(Number("version.sp.minor", 0, 0xFFFF));
  v.suiteMask = static_cast<WORD>(Number("version.suite_mask", VER_SUITE_SINGLEUSERTS, 0xFFFF));
  v.productType = static_cast<BYTE>(Number("version.product_type", VER_NT_WORKSTATION, 0xFF));
  return v;
}

template <typename Info, typename InfoEx>
bool FillVersion(Info* info) {
  if (!info) return velwin::Fail(ERROR_INVALID_PARAMETER, false);
  const DWORD size = info->dwOSVersionInfoSize;
  if (size != sizeof(Info) && size != sizeof(InfoEx)) return velwin::Fail(ERROR_INSUFFICIENT_BUFFER, false);
  const Version v = Current();
  info->dwMajorVersion = v.major;
  info->dwMinorVersion = v.minor;
  info->dwBuildNumber = v.build;
  info->dwPlatformId = v.platform;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  for (size_t i = 0; i < v.csd.size(); ++i) {
    if constexpr (sizeof(info->szCSDVersion[0]) == sizeof(WCHAR)) info->szCSDVersion[i] = v.csd[i];
    else info->szCSDVersion[i] = v.csd[i] < 0x80 ? static_cast<CHAR>(v.csd[i]) : '?';
  }
  if (size == sizeof(InfoEx)) {
    auto* ex = reinterpret_cast<InfoEx*>(info);
    ex->wServicePackMajor = v.spMajor;
    ex->wServicePackMinor = v.spMinor;
    ex->wSuiteMask = v.suiteMask;
    ex->wProductType = v.productType;
    ex->wReserved = 0;
  }
  return true;
}

BYTE ConditionOf(DWORDLONG mask, DWORD type) {
  int index = 0;
  while (!(type & 1)) {
    type >>= 1;
    ++index;
  }
  return static_cast<BYTE>((mask >> (3 * index)) & 7);
}

bool Holds(DWORD actual, DWORD wanted, BYTE condition) {
  switch (condition) {
    case VER_EQUAL: return actual == wanted;
    case VER_GREATER: return actual > wanted;
    case VER_GREATER_EQUAL: return actual >= wanted;
    case VER_LESS: return actual < wanted;
    case VER_LESS_EQUAL: return actual <= wanted;
    default: return false;
  }
}

}  // namespace

BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW lpVersionInformation) {
  return FillVersion<OSVERSIONINFOW, OSVERSIONINFOEXW>(lpVersionInformation) ? TRUE : FALSE;
}

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
  return FillVersion<OSVERSIONINFOA, OSVERSIONINFOEXA>(lpVersionInformation) ? TRUE : FALSE;
}

ULONGLONG WINAPI VerSetConditionMask(ULONGLONG ConditionMask, DWORD TypeMask, BYTE Condition) {
  if (!TypeMask || !Condition) return ConditionMask;
  Condition &= 7;
  for (int index = 0; index < 8; ++index)
    if (TypeMask & (1u << index)) ConditionMask |= ULONGLONG{Condition} << (3 * index);
  return ConditionMask;
}

BOOL WINAPI VerifyVersionInfoW(LPOSVERSIONINFOEXW lpVersionInformation, DWORD dwTypeMask, DWORDLONG dwlConditionMask) {
  const auto* want = lpVersionInformation;
  if (!want) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  dwTypeMask &= 0xFF;
  if (!dwTypeMask) return velwin::Fail(ERROR_BAD_ARGUMENTS, FALSE);
  for (DWORD type = 1; type <= VER_PRODUCT_TYPE; type <<= 1) {
    if (!(dwTypeMask & type)) continue;
    const BYTE condition = ConditionOf(dwlConditionMask, type);
    const bool suite = type == VER_SUITENAME;
    if (suite ? (condition != VER_AND && condition != VER_OR) : (condition < VER_EQUAL || condition > VER_LESS_EQUAL))
      return velwin::Fail(ERROR_BAD_ARGUMENTS, FALSE);
  }
  const Version v = Current();
  bool ok = true;

  // Major, minor and service-pack numbers compare as one version, most
  // significant part first: the first part that differs decides under its
  // own condition, so "major >= 6 and minor >= 1" holds for 10.0.
  struct Part {
    DWORD type, actual, wanted;
  };
  const Part parts[] = {{VER_MAJORVERSION, v.major, want->dwMajorVersion},
                        {VER_MINORVERSION, v.minor, want->dwMinorVersion},
                        {VER_SERVICEPACKMAJOR, v.spMajor, want->wServicePackMajor},
                        {VER_SERVICEPACKMINOR, v.spMinor, want->wServicePackMinor}};
  BYTE last = 0;
  bool decided = false;
  for (const Part& part : parts) {
    if (!(dwTypeMask & part.type)) continue;
    last = ConditionOf(dwlConditionMask, part.type);
    if (part.actual != part.wanted) {
      ok = Holds(part.actual, part.wanted, last);
      decided = true;
      break;
    }
  }
  if (!decided && last) ok = Holds(0, 0, last);

  if (ok && (dwTypeMask & VER_BUILDNUMBER))
    ok = Holds(v.build, want->dwBuildNumber, ConditionOf(dwlConditionMask, VER_BUILDNUMBER));
  if (ok && (dwTypeMask & VER_PLATFORMID))
    ok = Holds(v.platform, want->dwPlatformId, ConditionOf(dwlConditionMask, VER_PLATFORMID));
  if (ok && (dwTypeMask & VER_PRODUCT_TYPE))
    ok = Holds(v.productType, want->wProductType, ConditionOf(dwlConditionMask, VER_PRODUCT_TYPE));
  if (ok && (dwTypeMask & VER_SUITENAME)) {
    const WORD wanted = want->wSuiteMask;
    ok = ConditionOf(dwlConditionMask, VER_SUITENAME) == VER_AND ? (v.suiteMask & wanted) == wanted
                                                                  : (wanted == 0 || (v.suiteMask & wanted) != 0);
  }
  if (!ok) return velwin::Fail(ERROR_OLD_WIN_VERSION, FALSE);
  return TRUE;
}
