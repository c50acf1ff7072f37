/*
 * Keeps the support layer's process-wide state and builds the log, the printer library loader and
 * the credential prompt on it. A prompt creates the COM tool, loads the printer library for one
 * number, sends the field rules, asks, and copies the fitting values of the reply into the
 * caller's record. The loader reports a failed load through the log, which writes nothing until a
 * level is set. The state is read and written without a lock.
 */
#include "description/support/support.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "description/crypt/string_crypt.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/resource.h"
#include "velwin/text.h"
#include "velwin/utf.h"
#include "velwin/win_time.h"

namespace Qvps {
namespace {

const char* const kLevelNames[] = {"NONE", "INFO", "NOTICE", "WARN", "ERROR", "ASSERT"};

// The folder of the module that holds this code: the driver's folder.
std::u16string OwnModuleFolder() {
  // The address of this function selects the module, so the result is the library that contains
  // this code and not the program that loaded it. The reference count is left unchanged, so there
  // is no handle to free.
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&OwnModuleFolder), &self))
    return {};
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut off, and a cut path would name a wrong folder.
  if (length == 0 || length >= MAX_PATH) return {};
  std::u16string folder(path, length);
  const size_t slash = folder.find_last_of(u"\\/");
  // The folder comes back without its last separator: C:\drv\a.dll gives C:\drv.
  return slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash);
}

void AppendLogLine(const std::string& line) {
  const SupportState& state = GetSupportState();
  WCHAR temp[MAX_PATH] = {};
  const DWORD length = GetTempPathW(MAX_PATH, temp);
  if (length == 0 || length >= MAX_PATH) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d ", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  // GetTempPathW ends its result with a backslash, so the stem can follow directly.
  const std::u16string path = std::u16string(temp, length) + state.logFileStem + u".log";
  // OPEN_ALWAYS keeps the existing contents, and the move to the end makes the write an append.
  // The file is opened without sharing, so while another handle holds it the open fails and the
  // line is dropped.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  std::string text = stamp;
  text += line.find('\n') != std::string::npos ? line.substr(0, line.size() - 1) : line;
  text += "\r\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

// The wide form of an 8-bit value of the tool's reply, when it fits in
// capacity units with its terminator.
bool FitWide(const char* value, size_t capacity, std::u16string* out) {
  if (!value) return false;
  // The length of -1 makes the count include the terminator. A capacity of 33 thus admits 32
  // characters, and an empty value counts as 1 and fits.
  const int length = MultiByteToWideChar(CP_ACP, 0, value, -1, nullptr, 0);
  if (length <= 0 || static_cast<size_t>(length) > capacity) return false;
  out->assign(static_cast<size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, value, -1, out->data(), length);
  out->pop_back();
  return true;
}

// Copies the terminator too and does not check the room; callers pass the text through FitWide or
// a length test first.
void Store(const std::u16string& text, WCHAR* field) {
  std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
}

bool ReadCredentials(CredentialRequest* request, LONG_PTR window, bool* cancelled) {
  ICredentialTool* tool = request->tool;
  LoadPrinterDll();
  WCHAR text[1024] = {};
  // The loader's result is not needed here: without the string the buffer stays empty and the tool
  // is given 0.
  LoadStringW(GetSupportState().printerLibrary, 8308, text, 1024);
  tool->SetResourceValue(static_cast<LONG>(std::strtol(velwin::ToUtf8(velwin::WideView(text)).c_str(), nullptr, 10)));

  static const struct {
    const char* field;
    DWORD flags;
    int minLength;
    int maxLength;
  } kFields[] = {{"UserID", 0x31, 1, 32}, {"Password", 0x02, 4, 12}, {"AccountID", 0x12, 0, 32}};
  // The rules must reach the tool before it asks. If one is refused, the prompt ends with no
  // question shown and the record unchanged.
  for (const auto& f : kFields) {
    CMultiSzA rules;
    MakeFieldRules(f.flags, f.minLength, f.maxLength, &rules);
    if (FAILED(tool->SetFieldRule(f.field, rules.GetBuffer()))) return false;
  }

  // Two more NULs than the tool may fill, so that the reply always ends.
  char reply[1024 + 2] = {};
  const LONG answer = tool->Ask(window, "UserID", reply, 1024);
  // The flag is written on a cancel alone, so the caller has to clear it beforehand.
  if (answer == 1 && cancelled) *cancelled = true;
  if (answer != 0) return false;
  reply[1024] = reply[1025] = 0;
  CMultiSzPairA pairs('=');
  pairs.Assign(reply);

  CredentialRecord* record = request->record;
  std::u16string value;
  // Each value is stored on its own: one that is missing or too long leaves its old field in
  // place, and the prompt still succeeds.
  if (FitWide(pairs.GetValue("UserID"), 33, &value)) Store(value, record->userId);
  if (FitWide(pairs.GetValue("AccountID"), 33, &value)) Store(value, record->accountId);
  const char* password = pairs.GetValue("Password");
  // The limit of 16 characters applies to the typed password, before any encryption.
  if (FitWide(password, 17, &value)) {
    if (!request->encryptPassword) {
      Store(value, record->password);
    } else if (value.empty()) {
      // An empty password stays empty instead of becoming encrypted text.
      record->password[0] = 0;
    } else {
      std::string encrypted;
      Qvpf::EncryptStringToBase64(encrypted, std::string(password).substr(0, 127));
      // At most 128 characters and the terminator are written, which gives the 129 units named at
      // the record.
      if (!encrypted.empty() && encrypted.size() <= 128) Store(velwin::ToUtf16(encrypted), record->password);
    }
  }
  return true;
}

}  // namespace

SupportState& GetSupportState() {
  static SupportState state;
  return state;
}

bool LoadPrinterDll() {
  SupportState& state = GetSupportState();
  // Both must be present. A library that was loaded without its entry is released below and loaded
  // again.
  if (state.printerLibrary && state.libraryEntry) return true;
  WCHAR name[257] = {};
  const int length = LoadStringW(state.resourceModule, 2, name, 257);
  if (length <= 0) return false;
  const std::u16string fileName = std::u16string(name, static_cast<size_t>(length)) + u".qpl";
  const std::u16string folder = state.libraryFolder.empty() ? OwnModuleFolder() : state.libraryFolder;
  if (state.printerLibrary) {
    FreeLibrary(state.printerLibrary);
    state.printerLibrary = nullptr;
    state.libraryEntry = nullptr;
  }
  // A bare name, from the driver's folder only: never the search path.
  state.printerLibrary = folder.empty() ? nullptr : velwin::LoadLibraryFromFolder(folder, fileName);
  if (!state.printerLibrary) {
    // Read before the conversion and the logging, which could change the thread's last error.
    const DWORD error = GetLastError();
    const std::string path = velwin::ToUtf8(folder + u"\\" + fileName);
    WriteDebugLog(kLogError, "coremain", 609, "LoadPrinterDll", "Cannot load the Printer DLL [name = %s, err = %d].",
                  path.c_str(), static_cast<int>(error));
    return false;
  }
  state.libraryEntry = GetProcAddress(state.printerLibrary, "OupmFunction");
  return state.libraryEntry != nullptr;
}

int WriteDebugLog(int level, const char* sourceFile, int line, const char* function, const char* format, ...) {
  if (!format) return -1;
  const SupportState& state = GetSupportState();
  // At level 3 a notice (2) is dropped and an error (4) is written. A dropped line still counts as
  // success.
  if (state.logLevel == kLogNone || level < state.logLevel) return 0;
  char text[256];
  size_t used = 0;
  const auto room = [&] { return used < sizeof text ? sizeof text - used : 0; };
  // snprintf returns the length it wanted, not what it wrote. Once that reaches the 256 bytes the
  // later parts are skipped, but the text remains terminated at 255 characters and is still
  // logged.
  const auto advance = [&](int n) {
    if (n < 0) return false;
    used += static_cast<size_t>(n);
    return used < sizeof text;
  };
  const char* levelName = level >= 0 && level <= kLogAssert ? kLevelNames[level] : "";
  bool complete = advance(std::snprintf(text, room(), "QVPS[%s]: ", levelName));
  if (complete && sourceFile) {
    const char* base = std::strrchr(sourceFile, '\\');
    complete = advance(std::snprintf(text + used, room(), "%s(%d): ", base ? base + 1 : sourceFile, line));
  }
  if (complete && function) complete = advance(std::snprintf(text + used, room(), "%s: ", function));
  if (complete) {
    va_list args;
    va_start(args, format);
    complete = advance(std::vsnprintf(text + used, room(), format, args));
    va_end(args);
  }
  AppendLogLine(text);
  return complete ? 0 : 1;
}

bool MakeFieldRules(DWORD flags, int minLength, int maxLength, CMultiSzA* out) {
  const char* range = nullptr;
  // The order of the tests decides when several flags are set: 0x0E holds 0x02, 0x04 and 0x08 and
  // gets the range of 0x04.
  if (flags & 0x01) {
    range = "CodeRange=0x20-0x7e,0xa1-0xdf,0x8140-0xfcfc";
  } else if (flags & 0x04) {
    range = "CodeRange=0xa0-0xff";
  } else if (flags & 0x02) {
    range = "CodeRange=0x20-0x7e";
  } else if (flags & 0x08) {
    range = "CodeRange=0x30-0x39";
  }
  bool ok = !range || out->Add(range);
  // The call stands before "&& ok" so that the remaining rules are added even after an earlier one
  // failed.
  ok = out->Add(("ValidLength=" + std::to_string(minLength) + "-" + std::to_string(maxLength)).c_str()) && ok;
  ok = out->Add((flags & 0x20) ? "NullValid=False" : "NullValid=True") && ok;
  return ok;
}

bool QueryCredentialTool(CredentialRequest* request, LONG_PTR window, bool* cancelled) {
  void* object = nullptr;
  if (!request || !request->record ||
      FAILED(CoCreateInstance(CLSID_CredentialTool, nullptr, CLSCTX_INPROC_SERVER, IID_ICredentialTool, &object)) ||
      !object) {
    // This path also gives up the caller's COM initialisation, even for a null request, so the
    // caller never balances it itself.
    CoUninitialize();
    return false;
  }
  request->tool = static_cast<ICredentialTool*>(object);
  const bool result = ReadCredentials(request, window, cancelled);
  // The tool must be released before COM is uninitialised, since that can unload its server. The
  // pointer is cleared so that the request does not keep a dead reference.
  request->tool->Release();
  request->tool = nullptr;
  CoUninitialize();
  return result;
}

}  // namespace Qvps
