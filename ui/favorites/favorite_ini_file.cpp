/*
 * Moves a favourite's settings to and from an INI file through the Windows private profile calls.
 * Export deletes the old file, then writes the header, the comment and the features one key at a
 * time. Import takes three separate steps: IsCompatible compares the header with the current
 * printer, ReadFavoriteIniFile fills an entry without judging its values, and CheckImportedValues
 * erases the values this printer does not take. None of the three calls another, so the caller has
 * to run them in that order.
 */
#include "favorite_ini_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <cstdlib>
#include <vector>

#include "description/crypt/string_crypt.h"
#include "description/driver/printer_data.h"
#include "description/text/string_convert.h"
#include "description/textcheck/check_string_code.h"
#include "favorite_command.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/devmode.h"
#include "velwin/files.h"
#include "velwin/ini.h"
#include "velwin/locale.h"
#include "velwin/spooler.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// The reader takes a section with any name but this one and kComment for a feature, so writer and
// reader have to share both constants.
const char16_t kHeader[] = u"Header";
// The most a section list is read into: far past any favourite's.
constexpr size_t kMaxListChars = size_t{1} << 20;
const char16_t kComment[] = u"Sel Comment";

std::string FirstAttribute(IDataMgr* dm, const std::string& feature, const std::string& keyword) {
  std::vector<std::string> values;
  if (dm->GetFeatureAttribute(feature, keyword, &values) != S_OK || values.empty()) return {};
  return values.front();
}

// The longest head of name whose device-code-page form has at most n
// bytes, never ending inside a surrogate pair.
std::u16string CutToBytes(const std::u16string& name, size_t n, UINT codePage) {
  // keep moves on only at whole characters that still fit, so stopping at the first oversized head
  // leaves the last good one. In UTF-8 with n = 4, the letter A followed by a surrogate pair
  // measures 1 byte at i = 1, i = 2 is skipped, and i = 3 measures 5, so only the A is kept.
  size_t keep = 0;
  for (size_t i = 1; i <= name.size(); ++i) {
    if (i < name.size() && name[i] >= 0xDC00 && name[i] <= 0xDFFF) continue;  // inside a pair
    if (WStringToMultiByte(name.substr(0, i), codePage).size() > n) break;
    keep = i;
  }
  return name.substr(0, keep);
}

// A missing key and an empty value both come back as an empty string. The capacity counts the
// terminating NUL, so at most capacity - 1 characters are read and a longer value is cut without
// notice.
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
  // pDriverName and pDevMode point into buffer, so what is needed is copied out before it is
  // freed. A printer without a DEVMODE counts as version 0, while one without a driver name makes
  // the method fail.
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  *name = info->pDriverName ? std::u16string(info->pDriverName) : std::u16string();
  if (version) *version = info->pDevMode ? info->pDevMode->dmDriverVersion : 0;
  return !name->empty();
}

bool CFavoriteINIFileInfo::IsCustomized() {
  return dm_->GetDeviceModelMgr() && dm_->GetDeviceModelMgr()->IsDriverCustomized();
}

// False for a printer that is not customized: export then writes no CustomizeID and IsCompatible
// expects none. The id in the printer description wins; only when it is absent or empty is the
// printer's own id used.
bool CFavoriteINIFileInfo::GetCustomizeId(std::u16string* id) {
  if (!IsCustomized()) return false;
  std::string pdct;
  if (dm_->GetDescriptionString("*PDCTID:", &pdct) == S_OK && !pdct.empty()) {
    *id = Utf8ToWString(pdct);
    return true;
  }
  return GetOrCreatePrinterId(dm_->GetPrinter(), id);
}

// The piece after the last CR LF is written even when it is empty, because the reader puts one
// break between two lines: x, y and an empty String3 join to a comment that again ends in a break.
// An empty comment still writes String1.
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
  // The profile calls change single keys of an existing file, so sections left from an earlier
  // favourite would be read back as features of this one.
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
  // Four hexadecimal digits per UTF-16 unit, so Ab becomes 00410062. This keeps the name
  // independent of the file's code page and of the trimming of blanks and quotes when a profile
  // value is read.
  if (!WritePrivateProfileStringW(kHeader, u"Sel Name", WStringToHex4(entry.currentName).c_str(), file)) return false;
  if (!WriteCommentLines(entry.comment)) return false;
  CUICmd_Favorite command(dm_);
  for (const auto& [feature, value] : entry.features) {
    if (command.IsEncrypted(feature)) continue;
    if (!WritePrivateProfileStringW(Utf8ToWString(feature).c_str(), u"Keyword", value.c_str(), file)) return false;
  }
  return true;
}

// Both sides must agree on customization before the names are compared: a customized printer needs
// its own id in the file, and any other printer refuses a file that has one. The driver version
// and language in the header play no part.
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
  // The whole value: a driver name of 31 characters (and more) must match
  // the file its own printer wrote.
  const std::u16string model = ReadString(kHeader, u"Model Name", DWORD(driver.size() + 2), path_);
  // The comparison is exact, case included. The capacity of size + 2 holds one character more than
  // the driver name, plus the NUL: for 31 characters a 32-character name in the file is still read
  // whole and differs, where one place less would cut it to 31 and let it match.
  return !model.empty() && model == driver;
}

// Splits at the first equals sign only, so Keyword=YQ== gives the value YQ==. A line without an
// equals sign ends the list as the empty line does; pairs found before it are kept.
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
  // Each UTF-16 unit takes four digits, and one place is for the NUL: a limit of 63 gives 253.
  // With a limit of 0 only the NUL fits, so no name can be read and the result is false.
  const std::u16string hex = ReadString(kHeader, u"Sel Name", static_cast<DWORD>(4 * maxNameBytes + 1), path);
  if (hex.empty()) return false;
  const std::u16string name = CutToBytes(Hex4ToWString(hex), maxNameBytes, codePage);
  // The name is stored before the sections are looked at, so a false return further down leaves
  // the entry partly filled.
  entry->storedName = entry->currentName = name;
  // The lists come back cut (size - 2) when the buffer is short: a file with
  // more sections than the first guess holds is read whole all the same.
  const auto whole = [](const std::function<DWORD(WCHAR*, DWORD)>& read) {
    std::vector<WCHAR> buffer(2048, 0);
    DWORD got = read(buffer.data(), static_cast<DWORD>(buffer.size()));
    // A list of 3000 characters answers 2046 for the first 2048 and 3000 once the buffer has 4096.
    // A list that fits exactly is just read once more.
    while (got + 2 == buffer.size() && buffer.size() < kMaxListChars) {
      buffer.assign(buffer.size() * 2, 0);
      got = read(buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    // The closing zeros guarantee the double NUL that ends the walk over the names, and callers
    // get the count back as size() - 2.
    buffer.resize(got + 2, 0);
    return buffer;
  };
  const std::vector<WCHAR> names = whole(
      [&](WCHAR* buffer, DWORD size) { return GetPrivateProfileSectionNamesW(buffer, size, path.c_str()); });
  if (names.front() == 0) return false;
  for (const WCHAR* section = names.data(); *section; section += velwin::WideLength(section) + 1) {
    const std::u16string sectionName(section);
    if (sectionName == kHeader) continue;
    const std::vector<WCHAR> lines = whole(
        [&](WCHAR* buffer, DWORD size) { return GetPrivateProfileSectionW(section, buffer, size, path.c_str()); });
    const DWORD got = static_cast<DWORD>(lines.size() - 2);
    // A section without lines rejects the whole file, whereas one whose first line has no equals
    // sign is only passed over.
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
    // An empty isEncrypted function leaves the values as they were read.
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
  // A missing attribute is an empty string, which atoi turns into 0; a negative limit is raised to
  // 0 before it becomes a size_t.
  const int n = std::max(0, std::atoi(FirstAttribute(dm_, "FavoriteNameEdit", "*MaxLength:").c_str()));
  const UINT codePage = dm_->GetDeviceModelMgr() ? GetDeviceCodePage(dm_->GetDeviceModelMgr()) : CP_ACP;
  CUICmd_Favorite command(dm_);
  return ReadFavoriteIni(path_, static_cast<size_t>(n), codePage,
                         [&](const std::string& feature) { return command.IsEncrypted(feature); }, entry);
}

std::vector<std::string> CFavoriteINIFileInfo::CheckImportedValues(FavoriteEntry* entry, std::vector<std::string>* why) {
  std::vector<std::string> dropped;
  CUICmd_Favorite command(dm_);
  const auto& allowed = command.GetFeatureList();
  for (auto it = entry->features.begin(); it != entry->features.end();) {
    const std::string& feature = it->first;
    const std::string reason = std::find(allowed.begin(), allowed.end(), feature) == allowed.end()
                                   ? "not a setting a favourite keeps"
                                   : ImportedValueFault(feature, it->second, command.IsByteArrayFeature(feature));
    if (reason.empty()) {
      ++it;
    } else {
      // feature refers to the key inside the map node, so it is copied before erase destroys that
      // node. erase answers the next element, which is why only the other branch advances the
      // iterator.
      dropped.push_back(feature);
      if (why) why->push_back(reason);
      it = entry->features.erase(it);
    }
  }
  return dropped;
}

// Why an imported value is not one this printer takes; empty when it is.
std::string CFavoriteINIFileInfo::ImportedValueFault(const std::string& feature, const std::u16string& wide,
                                                     bool byteArray) {
  const std::string value = WStringToUtf8(wide);
  if (byteArray) {
    DWORD size = 0;
    // HexToBytes gets no room to write, so E_OUTOFMEMORY is the answer wanted here; any other
    // result counts as malformed. An empty value passes.
    if (!value.empty() && HexToBytes(value, nullptr, &size) != E_OUTOFMEMORY) return "not hexadecimal bytes";
    return {};
  }
  // The kinds are tried in order: bytes, font, listed options, integer, free text. A feature with
  // options is therefore not checked as a number, and the text rules see only what is left.
  if (FirstAttribute(dm_, feature, "*InputType:") == "Logfont") return FontValueFault(value);
  std::vector<std::string> options;
  dm_->EnumOptions(feature, &options, 0);
  if (!options.empty()) {
    // None passes for Duplex even when it is not listed, since ReadFavoriteIni puts it in for a
    // file without that section.
    if (std::find(options.begin(), options.end(), value) != options.end() || (feature == "Duplex" && value == "None"))
      return {};
    return "not an option of the feature";
  }
  if (FirstAttribute(dm_, feature, "*InputType:") == "Integer") {
    const std::string low = FirstAttribute(dm_, feature, "*MinValue:");
    const std::string high = FirstAttribute(dm_, feature, "*MaxValue:");
    long long number = 0, min = 0, max = 0;
    // The text must be a number from its first to its last character: 12 passes, while 12a, +12,
    // an empty text and a number too large for long long do not. A bound that fails this is not
    // applied and appears as "any" in the reason.
    const auto whole = [](const std::string& text, long long* out) {
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
      return !text.empty() && ec == std::errc() && end == text.data() + text.size();
    };
    const bool hasMin = whole(low, &min), hasMax = whole(high, &max);
    if (!whole(value, &number) || (hasMin && number < min) || (hasMax && number > max))
      return "not a whole number from " + (hasMin ? low : std::string("any")) + " to " +
             (hasMax ? high : std::string("any"));
    return {};
  }
  const std::string max = FirstAttribute(dm_, feature, "*MaxLength:");
  if (!max.empty() && wide.size() > static_cast<size_t>(std::max(0, std::atoi(max.c_str()))))
    return "longer than " + max + " characters";
  if (dm_->GetDeviceModelMgr() && !wide.empty() &&
      !CCheckStringCode(dm_->GetDeviceModelMgr(), feature).CheckText(wide.c_str(), false))
    return "characters the device does not accept there";
  return {};
}

// A font value is one LOGFONTW in hexadecimal, its face name ending within
// its field: the watermark's font is read straight from these bytes.
std::optional<LOGFONTW> DecodeFavoriteFont(const std::string& hex) {
  // A LOGFONTW has 28 bytes of numbers and 64 of face name, 92 in all, so exactly 184 digits are
  // wanted.
  if (hex.size() != 2 * sizeof(LOGFONTW)) return std::nullopt;
  LOGFONTW font{};
  DWORD size = sizeof font;
  if (HexToBytes(hex, reinterpret_cast<BYTE*>(&font), &size) != S_OK || size != sizeof font) return std::nullopt;
  if (std::find(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0') == std::end(font.lfFaceName))
    return std::nullopt;
  return font;
}

std::string CFavoriteINIFileInfo::FontValueFault(const std::string& hex) {
  // An empty value passes as no font at all. Beyond this line decoding has failed, so once length
  // and digits prove right, the face name is the one reason left.
  if (hex.empty() || DecodeFavoriteFont(hex)) return {};
  const auto digit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  if (hex.size() != 2 * sizeof(LOGFONTW) || !std::all_of(hex.begin(), hex.end(), digit))
    return "not a font (" + std::to_string(sizeof(LOGFONTW)) + " bytes in hexadecimal)";
  return "a font whose face name does not end within its " + std::to_string(LF_FACESIZE) + " characters";
}

}  // namespace Qvpf
