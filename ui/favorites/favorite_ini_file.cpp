#include "favorite_ini_file.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "description/crypt/string_crypt.h"
#include "description/driver/printer_data.h"
#include "description/text/string_convert.h"
#include "description/textcheck/check_string_code.h"
#include "favorite_command.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/files.h"
#include "velwin/ini.h"
#include "velwin/locale.h"
#include "velwin/spooler.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

const char16_t kHeader[] = u"Header";
const char16_t kComment[] = u"Sel Comment";

std::string FirstAttribute(IDataMgr* dm, const std::string& feature, const std::string& keyword) {
  std::vector<std::string> values;
  if (dm->GetFeatureAttribute(feature, keyword, &values) != S_OK || values.empty()) return {};
  return values.front();
}

// The longest head of name whose device-code-page form has at most n
// bytes, never ending inside a surrogate pair.
std::u16string CutToBytes(const std::u16string& name, size_t n, UINT codePage) {
  size_t keep = 0;
  for (size_t i = 1; i <= name.size(); ++i) {
    if (i < name.size() && name[i] >= 0xDC00 && name[i] <= 0xDFFF) continue;  // inside a pair
    if (WStringToMultiByte(name.substr(0, i), codePage).size() > n) break;
    keep = i;
  }
  return name.substr(0, keep);
}

std::u16string ReadString(const char16_t* section, const char16_t* key, DWORD capacity, const std::u16string& file) {
  std::vector<WCHAR> buffer(capacity + 1, 0);
  const DWORD got = GetPrivateProfileStringW(section, key, u"", buffer.data(), capacity, file.c_str());
  return std::u16string(buffer.data(), std::min<DWORD>(got, capacity));
}

}  // namespace

bool CFavoriteINIFileInfo::DriverName(std::u16string* name, int* version) {
  HANDLE printer = dm_->GetPrinter();
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return false;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return false;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  *name = info->pDriverName ? std::u16string(info->pDriverName) : std::u16string();
  if (version) *version = info->pDevMode ? info->pDevMode->dmDriverVersion : 0;
  return !name->empty();
}

bool CFavoriteINIFileInfo::IsCustomized() {
  return dm_->GetDeviceModelMgr() && dm_->GetDeviceModelMgr()->IsDriverCustomized();
}

bool CFavoriteINIFileInfo::GetCustomizeId(std::u16string* id) {
  if (!IsCustomized()) return false;
  std::string pdct;
  if (dm_->GetDescriptionString("*PDCTID:", &pdct) == S_OK && !pdct.empty()) {
    *id = Utf8ToWString(pdct);
    return true;
  }
  return GetOrCreatePrinterId(dm_->GetPrinter(), id);
}

bool CFavoriteINIFileInfo::WriteCommentLines(const std::u16string& comment) {
  size_t start = 0;
  int line = 1;
  while (true) {
    const size_t end = comment.find(u"\r\n", start);
    const std::u16string piece = comment.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    const std::u16string key = u"String" + Utf8ToWString(std::to_string(line++));
    if (!WritePrivateProfileStringW(kComment, key.c_str(), WStringToHex4(piece).c_str(), path_.c_str())) return false;
    if (end == std::u16string::npos) return true;
    start = end + 2;
  }
}

bool CFavoriteINIFileInfo::WriteFavoriteIniFile(const FavoriteEntry& entry) {
  DeleteFileW(path_.c_str());
  std::u16string driver;
  int version = 0;
  if (!DriverName(&driver, &version)) return false;
  const char16_t* file = path_.c_str();
  if (!WritePrivateProfileStringW(kHeader, u"Model Name", driver.c_str(), file)) return false;
  if (!WritePrivateProfileStringW(kHeader, u"DRVVersion", Utf8ToWString(std::to_string(version)).c_str(), file))
    return false;
  if (!WritePrivateProfileStringW(kHeader, u"Lang", Utf8ToWString(std::to_string(GetUserDefaultLangID())).c_str(),
                                  file))
    return false;
  std::u16string id;
  if (GetCustomizeId(&id)) WritePrivateProfileStringW(kHeader, u"CustomizeID", id.c_str(), file);
  if (!WritePrivateProfileStringW(kHeader, u"Sel Name", WStringToHex4(entry.currentName).c_str(), file)) return false;
  if (!WriteCommentLines(entry.comment)) return false;
  CUICmd_Favorite command(dm_);
  for (const auto& [feature, value] : entry.features) {
    if (command.IsEncrypted(feature)) continue;
    if (!WritePrivateProfileStringW(Utf8ToWString(feature).c_str(), u"Keyword", value.c_str(), file)) return false;
  }
  return true;
}

bool CFavoriteINIFileInfo::IsCompatible() {
  const std::u16string fileId = ReadString(kHeader, u"CustomizeID", 256, path_);
  std::u16string id;
  if (IsCustomized()) {
    if (!GetCustomizeId(&id) || id.empty() || id != fileId) return false;
  } else if (!fileId.empty()) {
    return false;
  }
  std::u16string driver;
  if (!DriverName(&driver, nullptr)) return false;
  // 31 characters and the terminator: a longer driver name never matches.
  const std::u16string model = ReadString(kHeader, u"Model Name", 31, path_);
  return !model.empty() && model == driver;
}

void CFavoriteINIFileInfo::ParseSection(const std::u16string& buffer,
                                        std::vector<std::pair<std::u16string, std::u16string>>* pairs) {
  size_t pos = 0;
  while (pos < buffer.size() && buffer[pos] != 0) {
    const size_t end = buffer.find(u'\0', pos);
    const std::u16string line = buffer.substr(pos, end == std::u16string::npos ? std::u16string::npos : end - pos);
    const size_t eq = line.find(u'=');
    if (eq == std::u16string::npos) return;
    pairs->emplace_back(line.substr(0, eq), line.substr(eq + 1));
    if (end == std::u16string::npos) return;
    pos = end + 1;
  }
}

bool ReadFavoriteIni(const std::u16string& path, size_t maxNameBytes, UINT codePage,
                     const std::function<bool(const std::string&)>& isEncrypted, FavoriteEntry* entry) {
  const std::u16string hex = ReadString(kHeader, u"Sel Name", static_cast<DWORD>(4 * maxNameBytes + 1), path);
  if (hex.empty()) return false;
  const std::u16string name = CutToBytes(Hex4ToWString(hex), maxNameBytes, codePage);
  entry->storedName = entry->currentName = name;
  std::vector<WCHAR> names(2048, 0);
  const DWORD count = GetPrivateProfileSectionNamesW(names.data(), 2048, path.c_str());
  if (count == 0) return false;
  for (const WCHAR* section = names.data(); *section; section += velwin::WideLength(section) + 1) {
    const std::u16string sectionName(section);
    if (sectionName == kHeader) continue;
    std::vector<WCHAR> lines(2048, 0);
    const DWORD got = GetPrivateProfileSectionW(section, lines.data(), 2048, path.c_str());
    if (got == 0) return false;
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    CFavoriteINIFileInfo::ParseSection(std::u16string(lines.data(), got + 1), &pairs);
    if (pairs.empty()) continue;
    if (sectionName == kComment) {
      std::u16string comment;
      for (size_t i = 0; i < pairs.size(); ++i) comment += (i ? u"\r\n" : u"") + Hex4ToWString(pairs[i].second);
      entry->comment = comment;
      continue;
    }
    const std::string feature = WStringToUtf8(sectionName);
    std::u16string value = pairs.front().second;
    if (isEncrypted && isEncrypted(feature)) {
      std::string plain;
      DecryptStringFromBase64(plain, WStringToUtf8(value));
      value = Utf8ToWString(plain);
    }
    entry->features[feature] = value;
  }
  if (!entry->features.count("Duplex")) entry->features["Duplex"] = u"None";
  return true;
}

bool CFavoriteINIFileInfo::ReadFavoriteIniFile(FavoriteEntry* entry) {
  const int n = std::max(0, std::atoi(FirstAttribute(dm_, "FavoriteNameEdit", "*MaxLength:").c_str()));
  const UINT codePage = dm_->GetDeviceModelMgr() ? GetDeviceCodePage(dm_->GetDeviceModelMgr()) : CP_ACP;
  CUICmd_Favorite command(dm_);
  return ReadFavoriteIni(path_, static_cast<size_t>(n), codePage,
                         [&](const std::string& feature) { return command.IsEncrypted(feature); }, entry);
}

std::vector<std::string> CFavoriteINIFileInfo::CheckImportedValues(FavoriteEntry* entry) {
  std::vector<std::string> dropped;
  CUICmd_Favorite command(dm_);
  const auto& allowed = command.GetFeatureList();
  for (auto it = entry->features.begin(); it != entry->features.end();) {
    const std::string& feature = it->first;
    bool keep = std::find(allowed.begin(), allowed.end(), feature) != allowed.end();
    if (keep && !command.IsByteArrayFeature(feature)) {
      std::vector<std::string> options;
      dm_->EnumOptions(feature, &options, 0);
      const std::string value = WStringToUtf8(it->second);
      if (!options.empty()) {
        keep = std::find(options.begin(), options.end(), value) != options.end() ||
               (feature == "Duplex" && value == "None");
      } else {
        const std::string max = FirstAttribute(dm_, feature, "*MaxLength:");
        if (!max.empty() && it->second.size() > static_cast<size_t>(std::max(0, std::atoi(max.c_str())))) keep = false;
        if (keep && dm_->GetDeviceModelMgr() && !it->second.empty() &&
            !CCheckStringCode(dm_->GetDeviceModelMgr(), feature).CheckText(it->second.c_str(), false))
          keep = false;
      }
    }
    if (keep) {
      ++it;
    } else {
      dropped.push_back(feature);
      it = entry->features.erase(it);
    }
  }
  return dropped;
}

}  // namespace Qvpf
