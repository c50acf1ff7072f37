// The about dialog's texts and the version resources they read.
#include "about_texts.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "description/query/feature_queries.h"
#include "description/text/text_helpers.h"
#include "model/datamgr/data_mgr.h"
#include "module_context.h"
#include "system_ui_info.h"
#include "velwin/file_version.h"
#include "velwin/msgbox.h"
#include "velwin/resource.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

constexpr UINT kVersionHead = 8307, kVersionFormat = 8303, kVersionWord = 8308, kVersionTail = 8305,
               kDriverModule = 8309, kCustomisedLine = 26305, kCustomisedComment = 26306;
// The version line's format is a resource text: at most this long.
constexpr size_t kVersionFormatChars = 128;

std::u16string Text(IDataMgr* data, UINT id) {
  std::u16string text;
  data->GetDescriptionResourceString(id, &text);
  return text;
}

std::u16string Keyword(IDataMgr* data, const char* keyword) {
  std::string value;
  if (data->GetDescriptionString(keyword, &value) != S_OK) return std::u16string();
  return velwin::ToUtf16(value);
}

bool Customised(IDataMgr* data) { return !Keyword(data, "*PDCTID:").empty(); }

// A string of the first translation: its characters up to the
// terminator, never past the length the reader gives.
std::u16string StringValue(const std::vector<uint8_t>& block, const char* key, const char* name) {
  const std::string path = std::string("\\StringFileInfo\\") + key + "\\" + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), velwin::ToUtf16(path).c_str(), &value, &length) || !value) return std::u16string();
  const auto* chars = static_cast<const char16_t*>(value);
  size_t n = 0;
  while (n < length && chars[n]) ++n;
  return std::u16string(chars, n);
}

}  // namespace

bool ParseVersionBlock(std::span<const uint8_t> bytes, VersionResource* out) {
  *out = VersionResource{};
  // The reader keeps inside the root's length: the root must lie inside
  // the bytes there are.
  if (bytes.size() < 6) return false;
  WORD root = 0;
  std::memcpy(&root, bytes.data(), 2);
  if (root < 6 || root > bytes.size()) return false;
  std::vector<uint8_t> block(bytes.begin(), bytes.begin() + root);
  block.resize(block.size() + 2);  // room for a terminator the reader may look at
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), u"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return false;
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof fixed);
  if (fixed.dwSignature != VS_FFI_SIGNATURE) return false;
  VersionResource parsed;
  parsed.versionMS = fixed.dwProductVersionMS;
  parsed.versionLS = fixed.dwProductVersionLS;
  if (VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
    WORD pair[2];
    std::memcpy(pair, value, 4);
    char key[9];
    std::snprintf(key, sizeof key, "%04x%04x", unsigned(pair[0]), unsigned(pair[1]));
    parsed.productVersion = StringValue(block, key, "ProductVersion");
    parsed.copyright = StringValue(block, key, "LegalCopyRight");
  }
  *out = std::move(parsed);
  return true;
}

VersionResource ReadVersionResource() {
  VersionResource version;
  HMODULE module = ThisModule();
  HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(1), RT_VERSION) : nullptr;
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes) ParseVersionBlock({static_cast<const uint8_t*>(bytes), SizeofResource(module, found)}, &version);
  return version;
}

std::u16string GetAboutModelName(IDataMgr* data) {
  std::string name;
  if (data->GetDescriptionString("*ModelName:", &name) != S_OK) name.clear();
  std::string pdl;
  data->GetOption("PDLKind", &pdl);
  const char* cut = pdl == "PCL" ? " PCL" : pdl == "PS" ? " PS" : nullptr;
  if (cut) {
    if (const size_t at = name.find(cut); at != std::string::npos) name.erase(at);
  }
  return velwin::ToUtf16(name);
}

std::u16string GetAboutVersionText(IDataMgr* data, CSystemUIInfo* context, const VersionResource& version) {
  std::u16string pattern = Text(data, kVersionFormat);
  TruncateAtCharBoundary(pattern, kVersionFormatChars, true);
  const std::u16string word = Text(data, kVersionWord);
  const int kind = context ? context->GetSheetKind(context->Window()) : CSystemUIInfo::kSheetUnknown;
  const DWORD_PTR args[] = {HIWORD(version.versionMS),
                            LOWORD(version.versionMS),
                            HIWORD(version.versionLS),
                            LOWORD(version.versionLS),
                            reinterpret_cast<DWORD_PTR>(word.c_str()),
                            DWORD_PTR(kind)};
  // Only the inserts given are filled; a format asking for more is left
  // out rather than read past them.
  std::u16string line;
  if (!velwin::FormatMessageArgs(pattern, args, &line)) line.clear();
  std::u16string text = Text(data, kVersionHead) + u"\n" + line + u" " + Text(data, kVersionTail);
  if (Customised(data)) text += u" " + Text(data, kCustomisedLine);
  return text;
}

std::u16string EscapeAmpersands(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    out += c;
    if (c == u'&') out += u'&';
  }
  return out;
}

std::u16string GetAboutCommentText(IDataMgr* data) {
  if (!Customised(data)) return std::u16string();
  return Text(data, kCustomisedComment) + EscapeAmpersands(Keyword(data, "*AdditionalVersionComment:"));
}

std::u16string GetDriverModuleVersionText(IDataMgr* data) {
  HANDLE printer = data->GetPrinter();
  if (!printer) return std::u16string();
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  if (needed < sizeof(DRIVER_INFO_2W)) return std::u16string();
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) return std::u16string();
  const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  if (!info->pConfigFile) return std::u16string();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(info->pConfigFile, &handle);
  if (!size) return std::u16string();
  std::vector<uint8_t> block(size);
  if (!GetFileVersionInfoW(info->pConfigFile, 0, size, block.data())) return std::u16string();
  VersionResource version;
  if (!ParseVersionBlock(block, &version)) return std::u16string();
  return Text(data, kDriverModule) + version.productVersion + u"\n" + version.copyright;
}

std::u16string GetAboutLegalText(IDataMgr* data, const VersionResource& version) {
  std::u16string text;
  if (!IsFeatureCurrentOption(data, "pfsst_OEM", "Tunmo")) text = version.copyright;
  if (IsFeatureCurrentOption(data, "PDLKind", "PS")) return text + u"\n" + GetDriverModuleVersionText(data);
  return u"\n\n" + text;
}

}  // namespace Qvpf
