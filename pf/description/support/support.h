#pragma once
// The support layer: its module state, its levelled debug log, the loader of
// the optional printer library and the print-time credential prompt through
// the credential tool's in-process COM server.
#include <string>

#include "description/multisz/multi_sz.h"
#include "velwin/com.h"
#include "velwin/win_types.h"

namespace Qvps {

enum LogLevel : int { kLogNone = 0, kLogInfo = 1, kLogNotice = 2, kLogWarn = 3, kLogError = 4, kLogAssert = 5 };

// Process-wide state, zero at load. Nothing of this system sets the first
// four items: string resources come from the main module, the log is off.
struct SupportState {
  HMODULE resourceModule = nullptr;
  std::u16string libraryFolder;  // empty: the folder of the driver's own module
  int logLevel = kLogNone;
  std::u16string logFileStem;
  HMODULE printerLibrary = nullptr;
  FARPROC libraryEntry = nullptr;
};
SupportState& GetSupportState();

// Loads the printer library named by string 2 (with ".qpl") and finds its
// "OupmFunction".
bool LoadPrinterDll();

// -1 for a null format, 0 otherwise (1 when the line cannot be completed).
int WriteDebugLog(int level, const char* sourceFile, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// What the tool fills in: user ID and account ID of at most 32 characters;
// the password as typed (16 at most) or, encrypted, as Base64 text. The
// password's room is the account block's (173 units); the prompt writes at
// most 129 of it.
struct CredentialRecord {
  WCHAR userId[33];
  WCHAR password[173];
  WCHAR accountId[33];
};
static_assert(sizeof(CredentialRecord) == (33 + 173 + 33) * sizeof(WCHAR));

inline constexpr CLSID CLSID_CredentialTool = {
    0xF2A5AEC9, 0x686E, 0x4C95, {0xBD, 0x6D, 0xDD, 0x58, 0xDD, 0x40, 0xE3, 0xA7}};
inline constexpr IID IID_ICredentialTool = {
    0xF8CEAD2F, 0xBF3E, 0x4DA0, {0xA9, 0x61, 0x29, 0x74, 0x14, 0xCF, 0xCA, 0x4C}};

// The credential tool as the prompt calls it, in its slot order.
struct ICredentialTool : public IUnknown {
  STDMETHOD(SetResourceValue)(LONG value) PURE;
  STDMETHOD(Reserved)() PURE;  // not called by the prompt
  STDMETHOD(SetFieldRule)(const char* field, const char* rules) PURE;
  // 0 confirmed, 1 cancelled, anything else a failure; the reply is a
  // multi-string of "key=value" entries.
  STDMETHOD_(LONG, Ask)(LONG_PTR window, const char* field, char* reply, DWORD replySize) PURE;
};

struct CredentialRequest {
  BOOL encryptPassword = FALSE;
  CredentialRecord* record = nullptr;
  ICredentialTool* tool = nullptr;
};

// The rule multi-string of one field: a code range by the first of the
// flags 0x01, 0x04, 0x02, 0x08 that is set, the valid length, and whether
// an empty value is allowed (not with 0x20).
bool MakeFieldRules(DWORD flags, int minLength, int maxLength, CMultiSzA* out);

// Asks the tool for user ID, password and account ID. COM is initialised on
// the thread by the caller and uninitialised once here.
bool QueryCredentialTool(CredentialRequest* request, LONG_PTR window, bool* cancelled);

}  // namespace Qvps
