// The phone-book tool of a printer model, started with the device it is to
// talk to.
#include <cstring>
#include <string>

#include "fax_exports.h"
#include "fax_hand_over.h"
#include "fax_registry.h"
#include "fax_state.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/process_start.h"
#include "velwin/registry.h"
#include "velwin/window_pos.h"

namespace {

constexpr size_t kTextChars = 263;
constexpr size_t kParameterChars = 333;
constexpr int kInterfaceVersion = 3;

// A string value of the key of at most 263 characters; false otherwise.
bool ReadPathValue(HKEY key, const char16_t* name, std::u16string* value) {
  auto read = fax::ReadStringValue(key, name, kTextChars);
  if (!read) return false;
  *value = std::move(*read);
  return true;
}

// "/USB", "/NET address" or "/OFFLINE".
std::u16string DeviceArgument(HKEY key) {
  std::u16string library;
  if (!ReadPathValue(key, u"IFDLLNAME64", &library)) return u"/OFFLINE";
  HMODULE module = LoadLibraryW(library.c_str());
  if (!module) return u"/OFFLINE";
  const bool bookInterface = GetProcAddress(module, "AbifDevice_SetDestinationDevice") != nullptr;
  FreeLibrary(module);
  const FaxDeviceAddressCallback callback = fax::LibraryState().callback;
  if (!bookInterface || !callback) return u"/OFFLINE";
  uint16_t kind = 0xFFFF;
  char16_t address[48] = {};
  if (!callback(&kind, address)) return u"/OFFLINE";
  address[47] = 0;
  if (kind == 0) return u"/USB";
  if (kind == 1) return u"/NET " + velwin::QuoteArgument(address);
  return u"/OFFLINE";
}

// The model name as one quoted argument: quotes inside it are escaped, so
// it can never end the argument early and add one of its own.
std::u16string QuotedModel(std::u16string_view model) {
  const std::u16string quoted = velwin::QuoteArgument(model);
  if (quoted.starts_with(u'"') || model.ends_with(u'\\')) return quoted;
  return u"\"" + quoted + u"\"";
}

}  // namespace

int uiPhonebook(HWND parent, const char16_t* text) {
  if (!text) return 0;
  const std::u16string whole = text;
  if (whole.size() > kTextChars) return 0;
  const fax::KeyAndModel parts = fax::SplitKeyAndModel(whole);
  HKEY key = nullptr;
  std::u16string tool;
  const bool opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, parts.key.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (!opened || !ReadPathValue(key, u"ABENAME", &tool)) {
    if (opened) RegCloseKey(key);
    MessageBoxW(
        parent,
        u"\u672A\u80FD\u542F\u52A8\u4F20\u771F\u7535\u8BDD\u7C3F\u5DE5\u5177\u3002\n"
        u"\u8BF7\u68C0\u67E5\u662F\u5426\u5DF2\u6B63\u786E\u5B89\u88C5\u4F20\u771F\u7535\u8BDD\u7C3F\u5DE5\u5177\u3002",
        u"\u8B66\u544A", MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }
  const std::u16string device = DeviceArgument(key);
  RegCloseKey(key);
  const std::u16string parameters = device + u" /MODEL " + QuotedModel(parts.model) + u" /IF_VERSION " +
                                    std::u16string(1, static_cast<char16_t>(u'0' + kInterfaceVersion));
  // A cut command line would hand the tool another model or device.
  if (parameters.size() > kParameterChars) return 0;
  const HINSTANCE started = ShellExecuteW(parent, u"open", tool.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(started) > 32 ? 1 : 0;
}
