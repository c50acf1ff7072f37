// The job-monitor library's entry points. Each call appends its name as a
// line to the file VEL_TAVLIB_RECORD names; Tavlib_SetW also appends the
// request block and the job block it points to, in that order, to the same
// name with ".blocks". VEL_TAVLIB_FAIL names one entry point (without its
// "Tavlib_" prefix) that answers failure.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "velwin/export.h"
#include "velwin/win_types.h"

namespace {

constexpr size_t kRequestBlockSize = 1192;
constexpr size_t kJobBlockSize = 1620;
constexpr size_t kJobBlockAddress = 1184;
int g_library = 0;  // the library handle's target

void Record(const char* call) {
  if (const char* file = std::getenv("VEL_TAVLIB_RECORD")) std::ofstream(file, std::ios::app) << call << '\n';
}

bool Fails(const char* call) {
  const char* which = std::getenv("VEL_TAVLIB_FAIL");
  return which && std::strcmp(which, call) == 0;
}

bool Valid(void* library) { return library == &g_library; }

void CopyText(const char16_t* text, WCHAR* out, size_t chars) {
  size_t i = 0;
  for (; text[i] && i + 1 < chars; ++i) out[i] = text[i];
  out[i] = 0;
}

}  // namespace

VEL_EXPORT_C void Tavlib_SetLogMethodW(void (*)(const WCHAR*)) { Record("SetLogMethodW"); }

VEL_EXPORT_C void* Tavlib_Init(void*) {
  Record("Init");
  return Fails("Init") ? nullptr : &g_library;
}

VEL_EXPORT_C BOOL Tavlib_Uninit(void* library) {
  Record("Uninit");
  return Valid(library) && !Fails("Uninit");
}

VEL_EXPORT_C const WCHAR* Tavlib_GetClientIdW(void* library) {
  Record("GetClientIdW");
  return Valid(library) && !Fails("GetClientIdW") ? u"CL-7" : nullptr;
}

VEL_EXPORT_C BOOL Tavlib_GetJobIdW(void* library, WCHAR* out, DWORD chars) {
  Record("GetJobIdW");
  if (!Valid(library) || !out || Fails("GetJobIdW")) return FALSE;
  CopyText(u"JOB-42", out, chars);
  return TRUE;
}

VEL_EXPORT_C BOOL Tavlib_SetW(void* library, void* request) {
  Record("SetW");
  if (!Valid(library) || !request || Fails("SetW")) return FALSE;
  if (const char* file = std::getenv("VEL_TAVLIB_RECORD")) {
    std::ofstream blocks(std::string(file) + ".blocks", std::ios::app | std::ios::binary);
    const auto* bytes = static_cast<const char*>(request);
    std::uint64_t address = 0;
    std::memcpy(&address, bytes + kJobBlockAddress, sizeof address);
    blocks.write(bytes, kRequestBlockSize);
    blocks.write(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address)), kJobBlockSize);
  }
  return TRUE;
}

VEL_EXPORT_C BOOL Tavlib_Send(void* library) {
  Record("Send");
  return Valid(library) && !Fails("Send");
}
