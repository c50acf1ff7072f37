/*
 * Answers questions about the system the driver runs on: Windows version, user name, local
 * addresses, and how a property sheet was opened. The sheet query combines several of the others:
 * the version decides how the window chain is read, and the sheet's caption is compared with a
 * title taken from the system's own print-UI resources. The address queries load Winsock at run
 * time and report a code beside the text. Libraries are loaded for the length of a call, while
 * some version answers are kept for the life of the process.
 */
#include "description/system/platform_queries.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "description/text/string_convert.h"
#include "velwin/files.h"
#include "velwin/locale.h"
#include "velwin/module.h"
#include "velwin/registry.h"
#include "velwin/resource.h"
#include "velwin/sysinfo.h"
#include "velwin/utf.h"
#include "velwin/window.h"
#include "velwin/winsock.h"

namespace Qvpf {
namespace {

constexpr UINT kTitleOfOldSystems = 18026;
// This ID does double duty: it selects the string, and it tells LoadPrintingDefaultsTitle to
// remove the placeholder.
constexpr UINT kTitleWithPlaceholder = 15382;
// Includes the terminator. A buffer given to LoadPrintingDefaultsTitle needs this many units.
constexpr int kTitleChars = 260;

// The system's print-UI resource file and the number of the title in it.
bool FindPrintUiResources(std::u16string* file, UINT* id) {
  HKEY desktop = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Control Panel\\Desktop", 0, KEY_READ, &desktop) == ERROR_SUCCESS) {
    std::array<WCHAR, 261> value{};
    // 520 bytes are 260 of the 261 units, so the last one stays zero and ends the text even if the
    // stored value has no terminator.
    DWORD size = 520;
    const LSTATUS status =
        RegQueryValueExW(desktop, u"MultiUILanguageID", nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size);
    RegCloseKey(desktop);
    if (status == ERROR_SUCCESS) {
      // The registry text is hexadecimal without a prefix: "00000411" becomes 0x0411 and then the
      // folder name "0411". The mask keeps the number to four digits, which fit the buffer below.
      const unsigned language = ParseUnsignedAuto(("0x" + WStringToUtf8(value.data())).c_str()) & 0xFFFF;
      WCHAR windows[MAX_PATH] = {};
      GetWindowsDirectoryW(windows, MAX_PATH);
      char number[8];
      std::snprintf(number, sizeof number, "%04x", language);
      *file = std::u16string(windows) + u"\\MUI\\Fallback\\" + Utf8ToWString(number) + u"\\printui.dll.mui";
      *id = kTitleOfOldSystems;
      return true;
    }
  }
  WCHAR system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  // Reached when the registry value is absent. Generations 1 to 3 read the library itself, 4 and 5
  // a language file beside it, and 0 gives no title.
  switch (GetWindowsGeneration()) {
    case 1:
    case 2:
    case 3:
      *file = std::u16string(system) + u"\\printui.dll";
      *id = kTitleOfOldSystems;
      return true;
    case 4:
    case 5: {
      HMODULE kernel = LoadLibraryW(u"Kernel32.dll");
      using Fn = BOOL(WINAPI*)(DWORD, PULONG, PZZWSTR, PULONG);
      // Looked up at run time, so a system without the function yields no title instead of a
      // failed load.
      auto preferred = kernel ? velwin::ProcAs<Fn>(GetProcAddress(kernel, "GetUserPreferredUILanguages")) : nullptr;
      ULONG count = 0;
      ULONG chars = 0;
      std::vector<WCHAR> names;
      // The first call, without a buffer, returns the size in characters. The second fills a list
      // of NUL-terminated names, of which the path below uses the first.
      bool ok = preferred && preferred(MUI_LANGUAGE_NAME, &count, nullptr, &chars) && chars > 0;
      if (ok) {
        names.resize(chars);
        ok = preferred(MUI_LANGUAGE_NAME, &count, names.data(), &chars) && names[0] != 0;
      }
      // Freed after the last call through the pointer obtained from it.
      if (kernel) FreeLibrary(kernel);
      if (!ok) return false;
      *file = std::u16string(system) + u"\\" + names.data() + u"\\printui.dll.mui";
      *id = kTitleWithPlaceholder;
      return true;
    }
    default:
      return false;
  }
}

// The walk of the address functions needs all of these from Winsock.
struct Winsock {
  HMODULE library = nullptr;
  LPFN_WSASTARTUP startup = nullptr;
  LPFN_WSACLEANUP cleanup = nullptr;
  LPFN_GETHOSTNAME gethostname = nullptr;
  bool started = false;

  // The order matters: cleanup is a function inside the library, so it has to run before the
  // library is freed. It is called only after a successful startup.
  ~Winsock() {
    if (started) cleanup();
    if (library) FreeLibrary(library);
  }
  template <typename Fn>
  Fn Find(const char* name) const {
    return velwin::ProcAs<Fn>(GetProcAddress(library, name));
  }
  // 0, or the code of the first step that fails.
  WORD Start(std::array<char, 260>* host) {
    // Callers check the three pointers first; nothing is tested here.
    WSADATA data;
    if (startup(MAKEWORD(2, 2), &data) != 0) return kAddrStartupFailed;
    // Set before the version is compared, so that a startup which succeeded with another version
    // is still cleaned up.
    started = true;
    if (data.wVersion != MAKEWORD(2, 2)) return kAddrStartupFailed;
    if (gethostname(host->data(), static_cast<int>(host->size())) != 0) return kAddrNoHostName;
    return kAddrOk;
  }
};

// The common exit of the address functions. A failure clears the text and returns 0, success
// copies the address and returns 1, and the code is stored when the caller wants it.
int Finish(std::string& out, const std::string& address, WORD code, WORD* result) {
  if (result) *result = code;
  if (code != kAddrOk) {
    out.clear();
    return 0;
  }
  out = address;
  return 1;
}

}  // namespace

bool IsWindowsVersionOrLater(DWORD major, DWORD minor) {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  info.dwMajorVersion = major;
  info.dwMinorVersion = minor;
  DWORDLONG mask = 0;
  // With both conditions set, the minor version counts only when the major versions are equal, so
  // 6.0 satisfies a request for 5.1.
  VER_SET_CONDITION(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  VER_SET_CONDITION(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, mask) != FALSE;
}

bool IsWindowsVistaOrLater() {
  static const bool vista = IsWindowsVersionOrLater(6, 0);
  return vista;
}

// Maps 5.0, 5.1 and 5.2 to 1, 2 and 3, every 6.x to 4, and 10.0 or later to 5. Anything else, or a
// failed query, gives 0.
DWORD GetWindowsGeneration() {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)) || info.dwMajorVersion < 5) return 0;
  if (info.dwMajorVersion == 5) return info.dwMinorVersion <= 2 ? info.dwMinorVersion + 1 : 0;
  if (info.dwMajorVersion == 6) return 4;
  static const bool ten = IsWindowsVersionOrLater(10, 0);
  return ten ? 5 : 0;
}

// On failure the buffer is left untouched, so a caller has to set its own fallback.
bool LoadPrintingDefaultsTitle(WCHAR* buffer) {
  if (!buffer) return false;
  std::u16string file;
  UINT id = 0;
  if (!FindPrintUiResources(&file, &id)) return false;
  HMODULE resources = LoadLibraryW(file.c_str());
  if (!resources) return false;
  WCHAR text[kTitleChars] = {};
  const int length = LoadStringW(resources, id, text, kTitleChars);
  // The string is already copied into the local buffer, so the library can go before the text is
  // used.
  FreeLibrary(resources);
  if (length <= 0) return false;
  std::u16string title(text, static_cast<size_t>(length));
  if (id == kTitleWithPlaceholder) {
    // The title carries a three-character placeholder for the printer.
    const size_t percent = title.rfind(u'%');
    // A "%" at the very start means the first three characters go; otherwise the last three do. A
    // title of 20 characters keeps 17 either way, and one of three or fewer becomes empty.
    if (percent == 0) {
      title = title.size() > 3 ? title.substr(3) : std::u16string();
    } else {
      title.resize(title.size() > 3 ? title.size() - 3 : 0);
    }
  }
  title.copy(buffer, title.size());
  buffer[title.size()] = 0;
  return true;
}

bool IsIEProtectedModeProcess() {
  HMODULE frame = LoadLibraryExW(u"ieframe.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!frame) return false;
  using Fn = HRESULT(WINAPI*)(BOOL*);
  BOOL protectedMode = FALSE;
  // The function's own result is not examined: if it is missing or fails without writing, the flag
  // keeps its initial FALSE.
  if (auto query = velwin::ProcAs<Fn>(GetProcAddress(frame, "IEIsProtectedModeProcess"))) query(&protectedMode);
  FreeLibrary(frame);
  return protectedMode != FALSE;
}

bool GetCurrentUserName(std::u16string& out) {
  DWORD size = 0;
  // The call without a buffer is expected to fail; it is made for the size, which includes the
  // terminator.
  GetUserNameW(nullptr, &size);
  if (size == 0) return false;
  std::vector<WCHAR> name(size);
  if (!GetUserNameW(name.data(), &size)) return false;
  // Assigned as a C string, so the terminator counted in the size does not become part of the
  // name.
  out = name.data();
  return true;
}

// Prefers an ordinary address, then a link-local one. Loopback is never returned as the address
// but has a code of its own.
int GetLocalIPv4Address(std::string& out, WORD* code) {
  Winsock ws;
  // The library is held by the local object, so each return below also cleans up and unloads
  // Winsock.
  ws.library = LoadLibraryW(u"Ws2_32");
  LPFN_GETHOSTBYNAME gethostbyname = nullptr;
  LPFN_INET_NTOA inet_ntoa = nullptr;
  LPFN_INET_ADDR inet_addr = nullptr;
  if (ws.library) {
    ws.startup = ws.Find<LPFN_WSASTARTUP>("WSAStartup");
    ws.cleanup = ws.Find<LPFN_WSACLEANUP>("WSACleanup");
    ws.gethostname = ws.Find<LPFN_GETHOSTNAME>("gethostname");
    gethostbyname = ws.Find<LPFN_GETHOSTBYNAME>("gethostbyname");
    inet_ntoa = ws.Find<LPFN_INET_NTOA>("inet_ntoa");
    inet_addr = ws.Find<LPFN_INET_ADDR>("inet_addr");
  }
  if (!ws.startup || !ws.cleanup || !ws.gethostname || !gethostbyname || !inet_ntoa || !inet_addr)
    return Finish(out, {}, kAddrLibraryMissing, code);
  std::array<char, 260> host{};
  // A nonzero code is a failure, which relies on kAddrOk being 0.
  if (WORD failed = ws.Start(&host)) return Finish(out, {}, failed, code);
  const HOSTENT* entry = gethostbyname(host.data());
  if (!entry) return Finish(out, {}, kAddrHostNotResolved, code);

  std::string candidate;
  std::string linkLocal;
  for (char** a = entry->h_addr_list; a && *a; ++a) {
    WS_IN_ADDR in;
    // Copied out because the list holds plain byte pointers with no promise of alignment.
    std::memcpy(&in, *a, sizeof in);
    const char* text = inet_ntoa(in);
    if (!text) continue;
    const auto* bytes = reinterpret_cast<const BYTE*>(*a);
    // The first link-local address is set aside and the search goes on. For a list of loopback,
    // link-local and ordinary addresses, the loopback becomes the candidate, the second is
    // remembered, and the third replaces the candidate and ends the loop.
    if (bytes[0] == 169 && bytes[1] == 254 && linkLocal.empty()) {
      linkLocal = text;
      continue;
    }
    candidate = text;
    if (candidate != "127.0.0.1") break;
  }
  // Loopback as the candidate means that no ordinary address followed it.
  if (candidate == "127.0.0.1") {
    if (linkLocal.empty()) return Finish(out, {}, kAddrLoopbackOnly, code);
    candidate = linkLocal;
  } else if (candidate.empty()) {
    if (linkLocal.empty()) return Finish(out, {}, kAddrNoAddress, code);
    candidate = linkLocal;
  }
  return Finish(out, candidate, kAddrOk, code);
}

// Follows the IPv4 query in its preferences, but returns the 16 address bytes as hexadecimal text
// rather than in the usual notation.
int GetLocalIPv6Address(std::string& out, WORD* code) {
  Winsock ws;
  ws.library = LoadLibraryW(u"Ws2_32");
  LPFN_GETADDRINFO getaddrinfo = nullptr;
  LPFN_GETNAMEINFO getnameinfo = nullptr;
  LPFN_FREEADDRINFO freeaddrinfo = nullptr;
  if (ws.library) {
    ws.startup = ws.Find<LPFN_WSASTARTUP>("WSAStartup");
    ws.cleanup = ws.Find<LPFN_WSACLEANUP>("WSACleanup");
    ws.gethostname = ws.Find<LPFN_GETHOSTNAME>("gethostname");
    getaddrinfo = ws.Find<LPFN_GETADDRINFO>("getaddrinfo");
    getnameinfo = ws.Find<LPFN_GETNAMEINFO>("getnameinfo");
    freeaddrinfo = ws.Find<LPFN_FREEADDRINFO>("freeaddrinfo");
  }
  if (!ws.startup || !ws.cleanup || !ws.gethostname || !getaddrinfo || !getnameinfo || !freeaddrinfo)
    return Finish(out, {}, kAddrLibraryMissing, code);
  std::array<char, 260> host{};
  if (WORD failed = ws.Start(&host)) return Finish(out, {}, failed, code);

  ADDRINFOA hints{};
  // No family is requested, so the list can also contain IPv4 entries; the loop skips them.
  hints.ai_flags = WS_AI_PASSIVE;
  hints.ai_family = WS_AF_UNSPEC;
  ADDRINFOA* list = nullptr;
  if (getaddrinfo(host.data(), nullptr, &hints, &list) != 0) return Finish(out, {}, kAddrResolveFailed, code);

  // The numeric text of an entry, or an empty string when the conversion fails.
  auto numeric = [&](const ADDRINFOA* a) {
    std::array<char, NI_MAXHOST> text{};
    if (getnameinfo(a->ai_addr, static_cast<int>(a->ai_addrlen), text.data(), static_cast<DWORD>(text.size()),
                    nullptr, 0, WS_NI_NUMERICHOST) != 0)
      return std::string();
    return std::string(text.data());
  };
  // The link-local addresses fe80::1 and fe80::ffff:ffff:fffd are not accepted as a fallback;
  // meeting one is only noted.
  static constexpr BYTE kReserved1[16] = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  static constexpr BYTE kReserved2[16] = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfd};
  std::string chosen;
  std::string linkLocal;
  bool reservedSeen = false;
  for (const ADDRINFOA* a = list; a; a = a->ai_next) {
    if (a->ai_family != WS_AF_INET6 || a->ai_addrlen < sizeof(SOCKADDR_IN6)) continue;
    const BYTE* bytes = reinterpret_cast<const SOCKADDR_IN6*>(a->ai_addr)->sin6_addr;
    // An address outside the fe80 prefix ends the search unless it is loopback, in which case a
    // later one may replace it.
    if (bytes[0] != 0xfe || bytes[1] != 0x80) {
      chosen = numeric(a);
      if (chosen != "::1") break;
    } else if (linkLocal.empty()) {
      if (std::memcmp(bytes, kReserved1, 16) == 0 || std::memcmp(bytes, kReserved2, 16) == 0) {
        reservedSeen = true;
      } else {
        linkLocal = numeric(a);
      }
    }
  }
  // What is needed has been copied to strings by now, so the list can be released before the
  // returns below.
  freeaddrinfo(list);

  if (chosen == "::1") {
    if (linkLocal.empty()) return Finish(out, {}, kAddrLoopbackOnly, code);
    chosen = linkLocal;
  } else if (chosen.empty()) {
    // With neither an ordinary address nor loopback found, a noted reserved address decides the
    // result, even if a usable link-local one was found as well.
    if (reservedSeen) return Finish(out, {}, kAddrLoopbackOnly, code);
    if (linkLocal.empty()) return Finish(out, {}, kAddrNoAddress, code);
    chosen = linkLocal;
  }

  // The chosen text is parsed back to obtain its bytes. The numeric flag keeps this step from
  // asking a name service.
  hints = ADDRINFOA{};
  hints.ai_flags = WS_AI_NUMERICHOST;
  hints.ai_family = WS_AF_INET6;
  list = nullptr;
  if (getaddrinfo(chosen.c_str(), nullptr, &hints, &list) != 0 || !list || list->ai_addrlen < sizeof(SOCKADDR_IN6)) {
    if (list) freeaddrinfo(list);
    return Finish(out, {}, kAddrResolveFailed, code);
  }
  // The hexadecimal text is made before the list that owns the bytes is freed.
  const std::string hex = BytesToHex(reinterpret_cast<const SOCKADDR_IN6*>(list->ai_addr)->sin6_addr, 16);
  freeaddrinfo(list);
  return Finish(out, hex, kAddrOk, code);
}

DWORD GetPropSheetOpenContext(HWND window, LPCWSTR driverName, DWORD kind, DWORD* match) {
  DWORD ignored = 0;
  if (!match) match = &ignored;
  *match = 0;
  // From 5.1 on the caller's kind is used as given. On older systems a window outside the shell
  // becomes kind 2 whatever was passed, and kind 2 under a shell window becomes 1.
  static const bool xpOrLater = IsWindowsVersionOrLater(5, 1);
  if (!xpOrLater) {
    // Older systems tell the printers folder's defaults sheet by its owner.
    if (!IsShell32TopWindow(window))
      kind = 2;
    else if (kind == 2)
      kind = 1;
  }
  switch (kind) {
    case 0:
      return 0;
    case 1:
      // Kind 1 is the one case that reads the caption and sets match. A recognised defaults title
      // (match 2 or 3) gives 1, and a caption without one (match 1) gives 2.
      return MatchPrintingDefaultsTitle(window, driverName, match) ? 2 : 1;
    case 2:
      return 3;
    case 3:
      return 4;
    case 4:
      return 5;
    default:
      return 10;
  }
}

bool IsShell32TopWindow(HWND window) {
  if (!window) return false;
  HWND top = window;
  // Climbs until a window has no parent. GetParent also returns the owner of a popup, so the climb
  // passes from a dialog to the window that opened it.
  for (HWND up; (up = GetParent(top)) != nullptr;) top = up;
  const auto creator = reinterpret_cast<HMODULE>(GetWindowLongPtrW(top, GWLP_HINSTANCE));
  WCHAR file[MAX_PATH] = {};
  if (!GetModuleFileNameW(creator, file, MAX_PATH)) return false;
  std::u16string_view name(file);
  // Cuts the folder and then the extension, so C:\Windows\System32\SHELL32.dll leaves SHELL32. The
  // comparison below is case-sensitive.
  if (const size_t slash = name.find_last_of(u"\\/"); slash != std::u16string_view::npos) name.remove_prefix(slash + 1);
  if (const size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) name = name.substr(0, dot);
  return name == u"SHELL32";
}

bool MatchPrintingDefaultsTitle(HWND window, LPCWSTR driverName, DWORD* match) {
  DWORD ignored = 0;
  if (!match) match = &ignored;
  // The caption of the window just below the top of the chain: the sheet's.
  WCHAR title[kTitleChars] = {};
  // Each step with a parent overwrites the caption, so the last one written belongs to the child
  // of the topmost window. For page, sheet and owner that is the sheet. A window without a parent
  // leaves the caption empty.
  for (HWND w = window, up; w && (up = GetParent(w)) != nullptr; w = up) GetWindowTextW(w, title, kTitleChars);
  WCHAR system[kTitleChars] = {};
  // An empty system title never matches, so the fixed texts are then the only ones compared.
  if (!LoadPrintingDefaultsTitle(system)) system[0] = 0;
  return detail::MatchTitleText(title, velwin::WideView(driverName), system, match);
}

namespace detail {

namespace {
// Occurs in the title, and again after its first place when the driver's
// own name already holds it.
bool Occurs(std::u16string_view title, std::u16string_view driverName, std::u16string_view text) {
  if (text.empty()) return false;
  const size_t first = title.find(text);
  if (first == std::u16string_view::npos) return false;
  // A driver named "Printing Defaults Demo" puts the text into every caption it has. The caption
  // "Printing Defaults Demo Properties" is therefore no match, while "Printing Defaults Demo
  // Printing Defaults" is.
  if (driverName.find(text) == std::u16string_view::npos) return true;
  return title.find(text, first + text.size()) != std::u16string_view::npos;
}
}  // namespace

// Returns true when no defaults title is found, and false when one is. The system's own title is
// tried before the fixed texts, so match tells which of them was recognised.
bool MatchTitleText(std::u16string_view title, std::u16string_view driverName, std::u16string_view systemTitle,
                    DWORD* match) {
  if (Occurs(title, driverName, systemTitle)) {
    *match = 3;
    return false;
  }
  for (std::u16string_view fixed : {std::u16string_view(u"標準の設定"), std::u16string_view(u"Printing Defaults")}) {
    if (Occurs(title, driverName, fixed)) {
      *match = 2;
      return false;
    }
  }
  *match = 1;
  return true;
}

}  // namespace detail

}  // namespace Qvpf
