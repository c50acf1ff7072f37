// Processor, memory layout, user and computer name of the emulated machine.
#include "velwin/sysinfo.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "velwin/last_error.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace {

void FillSystemInfo(LPSYSTEM_INFO info) {
  if (!info) return;
  *info = SYSTEM_INFO{};
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  if (processors < 1) processors = 1;
  long page = sysconf(_SC_PAGESIZE);
  if (page < 1) page = 4096;
  info->dwPageSize = static_cast<DWORD>(page);
  info->dwAllocationGranularity = 0x10000;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(uintptr_t{0x10000});
#if defined(__x86_64__) || defined(__aarch64__)
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(uintptr_t{0x7FFFFFFEFFFF});
#else
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(uintptr_t{0x7FFEFFFF});
#endif
  info->dwNumberOfProcessors = static_cast<DWORD>(processors);
  const unsigned maskBits = static_cast<unsigned>(std::min<long>(processors, sizeof(DWORD_PTR) * 8));
  info->dwActiveProcessorMask = maskBits >= sizeof(DWORD_PTR) * 8 ? ~DWORD_PTR{0} : (DWORD_PTR{1} << maskBits) - 1;
#if defined(__x86_64__) || defined(__i386__)
#if defined(__x86_64__)
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  info->dwProcessorType = PROCESSOR_AMD_X8664;
#else
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
  info->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
#endif
  // Level and revision as Windows derives them: family, then model and stepping.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    unsigned family = (eax >> 8) & 0xF, model = (eax >> 4) & 0xF;
    const unsigned stepping = eax & 0xF;
    if (family == 0xF) family += (eax >> 20) & 0xFF;
    if (family == 0x6 || family >= 0xF) model |= ((eax >> 16) & 0xF) << 4;
    info->wProcessorLevel = static_cast<WORD>(family);
    info->wProcessorRevision = static_cast<WORD>((model << 8) | stepping);
  }
#elif defined(__aarch64__)
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
#else
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
}

}  // namespace

void WINAPI GetSystemInfo(LPSYSTEM_INFO lpSystemInfo) { FillSystemInfo(lpSystemInfo); }

// Processes here always run natively, so both answers agree.
void WINAPI GetNativeSystemInfo(LPSYSTEM_INFO lpSystemInfo) { FillSystemInfo(lpSystemInfo); }

BOOL WINAPI GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer) {
  if (!pcbBuffer) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  const std::u16string name = velwin::ToUtf16(velwin::EmulatedUserName());
  const auto needed = static_cast<DWORD>(name.size() + 1);
  if (!lpBuffer || *pcbBuffer < needed) {
    *pcbBuffer = needed;
    return velwin::Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  }
  std::memcpy(lpBuffer, name.c_str(), needed * sizeof(WCHAR));
  *pcbBuffer = needed;
  return TRUE;
}

BOOL WINAPI GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize) {
  if (!nSize) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::u16string name = velwin::ToUtf16(velwin::EmulatedComputerName());
  // The answer is the NetBIOS name, which holds at most 15 characters.
  if (name.size() > MAX_COMPUTERNAME_LENGTH) {
    size_t cut = MAX_COMPUTERNAME_LENGTH;
    if (name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF) --cut;  // keep surrogate pairs whole
    name.resize(cut);
  }
  const auto needed = static_cast<DWORD>(name.size() + 1);
  if (!lpBuffer || *nSize < needed) {
    *nSize = needed;
    return velwin::Fail(ERROR_BUFFER_OVERFLOW, FALSE);
  }
  std::memcpy(lpBuffer, name.c_str(), needed * sizeof(WCHAR));
  *nSize = needed - 1;
  return TRUE;
}
