/*
 * Turns the fax library's string table into texts and message boxes, finds and drives its help
 * file, and moves text between controls, UTF-16 and the 8-bit fields of a job record. Texts and
 * the default help file come from the module handle in LibraryState(), so that must be set before
 * a dialog uses them. Help goes through one lazily loaded entry point shared by showing and
 * closing.
 */
#include "fax_ui.h"

#include <mutex>

#include "fax_state.h"
#include "velwin/htmlhelp.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/resource.h"
#include "velwin/text.h"
#include "velwin/window.h"

namespace fax {

std::u16string FaxString(UINT id) {
  const WCHAR* text = nullptr;
  // Length 0 asks for the string in the table itself, whatever its length.
  const int n = LoadStringW(LibraryState().module, id, reinterpret_cast<LPWSTR>(&text), 0);
  // The pointer leads into the resource itself, where strings are not zero-terminated, so the copy
  // is made by length.
  if (n <= 0 || !text) return {};
  return std::u16string(text, static_cast<size_t>(n));
}

std::u16string FaxFormat(std::u16string_view format, std::initializer_list<std::u16string_view> values) {
  std::u16string out;
  auto next = values.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // Only the format is scanned, so a "%s" inside a value is not replaced in turn. With one
    // value, the second "%s" of "%s <%s>" stays as it is.
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's' && next != values.end()) {
      out += *next++;
      ++i;
      continue;
    }
    out += format[i];
  }
  return out;
}

void FaxWarn(HWND owner, std::u16string_view text, UINT caption) {
  const std::u16string t(text);
  MessageBoxW(owner, t.c_str(), FaxString(caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void FaxError(HWND owner, std::u16string_view text, UINT caption) {
  const std::u16string t(text);
  MessageBoxW(owner, t.c_str(), FaxString(caption).c_str(), MB_OK | MB_ICONHAND);
}

bool FaxAskOk(HWND owner, std::u16string_view text, UINT caption) {
  const std::u16string t(text);
  return MessageBoxW(owner, t.c_str(), FaxString(caption).c_str(), MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

namespace {

HWND HtmlHelpCall(HWND caller, const std::u16string& file, UINT command, DWORD_PTR data) {
  static std::once_flag once;
  static PFNHTMLHELPW entry = nullptr;
  // Tried once per process: when the load fails, entry stays null and later calls return null
  // without another attempt.
  std::call_once(once, [] {
    if (HMODULE module = LoadLibraryW(u"hhctrl.ocx"))
      entry = velwin::ProcAs<PFNHTMLHELPW>(GetProcAddress(module, "HtmlHelpW"));
  });
  return entry ? entry(caller, file.empty() ? nullptr : file.c_str(), command, data) : nullptr;
}

}  // namespace

std::u16string FaxHelpFile(const FaxJobRecord& record) {
  const std::u16string_view given = FieldText(record.help_path);
  if (!given.empty()) return std::u16string(given);
  char16_t module_path[261] = {};
  const DWORD length = GetModuleFileNameW(LibraryState().module, module_path, 261);
  // A path that does not fit returns the full buffer size, 261, and counts as none; the help file
  // is then named without a folder.
  std::u16string folder(module_path, length < 261 ? length : 0);
  const size_t cut = folder.rfind(u'\\');
  folder = cut == std::u16string::npos ? std::u16string() : folder.substr(0, cut + 1);
  return folder + FaxString(3060);
}

void ShowFaxHelp(HWND owner, const FaxJobRecord& record, std::u16string_view topic) {
  const std::u16string file = FaxHelpFile(record);
  if (!HtmlHelpCall(owner, file + u"::" + std::u16string(topic), HH_DISPLAY_TOPIC, 0))
    HtmlHelpCall(owner, file, HH_DISPLAY_TOPIC, 0);
}

void CloseFaxHelp(const FaxJobRecord& record) { HtmlHelpCall(nullptr, FaxHelpFile(record), HH_CLOSE_ALL, 0); }

FaxJobRecord* DialogRecord(HWND dialog) {
  return reinterpret_cast<FaxJobRecord*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

std::u16string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return {};
  // Asked of the control itself: a combo box answers with its edit's text.
  const LRESULT length = SendMessageW(item, WM_GETTEXTLENGTH, 0, 0);
  std::u16string text(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
  const LRESULT got = SendMessageW(item, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  // WM_GETTEXT counts the characters copied without the zero, which cuts off the spare unit.
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

void CopyAnsi(char* field, size_t bytes, std::u16string_view text) {
  std::string ansi;
  if (!text.empty()) {
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    if (n > 0) {
      ansi.resize(static_cast<size_t>(n));
      WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), n, nullptr, nullptr);
    }
  }
  // keep grows by whole characters. With 31 bytes allowed and a lead byte at index 30, the pair
  // would need 32, so both of its bytes are left out.
  size_t keep = 0;
  while (keep < ansi.size()) {
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(ansi[keep])) && keep + 1 < ansi.size() ? 2 : 1;
    if (keep + step > bytes) break;
    keep += step;
  }
  for (size_t i = 0; i < keep; ++i) field[i] = ansi[i];
  // This may write at index bytes, so the field must hold bytes + 1 chars.
  field[keep] = 0;
}

std::u16string FromAnsi(std::string_view text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

}  // namespace fax
