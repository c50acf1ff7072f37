#include "pclxl/forms/form_paths.h"

#include <array>

#include "module/entry/common_exports.h"
#include "module/output/output_state.h"
#include "module/settings/setting_helpers.h"
#include "velwin/files.h"
#include "velwin/resource.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr std::size_t kFolderLimit = 128;
constexpr std::size_t kExtensionLimit = 3;
constexpr std::size_t kDefaultFolderChars = 260;

std::u16string SettingText(XlDevData* dev, uint16_t id) {
  const WCHAR* text = nullptr;
  if (!ReadSettingString(dev, id, &text) || text == nullptr) return {};
  return std::u16string(text);
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// "\\server\..." or a drive ("C:" before the first backslash).
bool IsRootedPath(std::u16string_view path) {
  if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\') return true;
  const std::size_t colon = path.find(u':');
  const std::size_t slash = path.find(u'\\');
  return colon != std::u16string_view::npos && (slash == std::u16string_view::npos || colon < slash);
}

// A folder may not climb out of where it points: no ".." component.
bool HasParentStep(std::u16string_view folder) {
  std::size_t start = 0;
  while (start <= folder.size()) {
    std::size_t end = start;
    while (end < folder.size() && !IsSeparator(folder[end])) ++end;
    if (folder.substr(start, end - start) == u"..") return true;
    start = end + 1;
  }
  return false;
}

void AddBackslash(std::u16string* folder) {
  if (!folder->empty() && !IsSeparator(folder->back())) folder->push_back(u'\\');
}

std::u16string FormExtension(XlDevData* dev) {
  const OutputState* state = XlOutputState(dev);
  if (state == nullptr || state->resourceLibrary == nullptr) return {};
  std::array<WCHAR, kExtensionLimit + 1> text{};
  const int n = LoadStringW(state->resourceLibrary, kFormExtensionString, text.data(), static_cast<int>(text.size()));
  return n > 0 ? std::u16string(text.data(), static_cast<std::size_t>(n)) : std::u16string();
}

std::u16string DefaultFormFolder(XlDevData* dev) {
  auto get = CommonExport<PFN_CwrapperGetDefaultFormFolder>(kGetDefaultFormFolder);
  std::array<WCHAR, kDefaultFolderChars + 1> folder{};
  if (get == nullptr || get(dev->pdev, folder.data()) == 0) return {};
  folder.back() = 0;
  return std::u16string(folder.data());
}

}  // namespace

bool IsPlainFormName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (IsSeparator(c) || c == u':' || c == 0) return false;
  return true;
}

std::u16string ResolveFormPath(std::u16string_view name, XlDevData* dev) {
  if (dev == nullptr || !IsPlainFormName(name)) return {};
  const std::u16string extension = FormExtension(dev);
  if (extension.empty()) return {};
  std::u16string folder = SettingText(dev, SettingId::kFormFolder);
  if (folder.size() > kFolderLimit) folder.resize(kFolderLimit);
  if (HasParentStep(folder)) return {};
  AddBackslash(&folder);
  std::u16string path = folder + std::u16string(name) + u"." + extension;
  if (!IsRootedPath(path)) {
    std::u16string base = DefaultFormFolder(dev);
    if (base.empty() || HasParentStep(base)) return {};
    AddBackslash(&base);
    path = base + path;
  }
  if (path.size() >= kFormPathLimit) return {};
  return path;
}

std::u16string FormOverlayName(XlDevData* dev) {
  return dev == nullptr ? std::u16string() : SettingText(dev, SettingId::kFormOverlayName);
}

bool FormOverlayOn(XlDevData* dev) {
  int64_t on = 0;
  return dev != nullptr && ReadSettingNumber(dev, SettingId::kFormOverlay, &on) && on == 1 &&
         !SettingText(dev, SettingId::kFormOverlayName).empty();
}

std::u16string GetFormOverlayPath(XlDevData* dev) {
  if (!FormOverlayOn(dev)) return {};
  std::u16string path = ResolveFormPath(FormOverlayName(dev), dev);
  // Without 8.3 names the short form of a path is the path itself.
  if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  return path;
}
