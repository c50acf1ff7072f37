// The font substitution table of the PostScript and the Unidrv core.
#include "watermark/font_substitute.h"

#include <algorithm>

#include "description/driver/printer_data.h"
#include "description/dxd/lookup/device_description.h"
#include "description/text/string_convert.h"
#include "velwin/gdi.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

// Builds and keeps the table that maps installed TrueType fonts to printer device fonts. Create
// picks the variant from the plugin type and enumerates the screen fonts, and both variants then
// read the same trueType_ list. The PostScript variant passes each substitution straight to the
// core through data_, while the Unidrv variant edits map_ in memory and touches the printer's data
// only in Load and Save. Display names are what callers see; XFM names are what gets stored, and
// NameMap translates between the two.
constexpr std::u16string_view kNoSubKey = u"";

// Sorting has to come first, since std::unique drops only neighbouring duplicates.
void SortUnique(std::vector<std::u16string>* names) {
  std::sort(names->begin(), names->end());
  names->erase(std::unique(names->begin(), names->end()), names->end());
}

// The capacity bounds the scan, so a name that fills its whole array without a NUL is still read
// correctly.
std::u16string Field(const WCHAR* field, size_t capacity) {
  size_t n = 0;
  while (n < capacity && field[n]) ++n;
  return std::u16string(field, n);
}

// TrueType families by their family name.
int CALLBACK AddTrueTypeFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM context) {
  if (type & TRUETYPE_FONTTYPE)
    reinterpret_cast<std::vector<std::u16string>*>(context)->push_back(
        Field(font->lfFaceName, std::size(font->lfFaceName)));
  // A nonzero result keeps GDI enumerating; zero would stop at this font.
  return 1;
}

// TrueType faces of one family by their full name.
int CALLBACK AddTrueTypeFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM context) {
  if (type & TRUETYPE_FONTTYPE) {
    // For EnumFontFamiliesW the LOGFONTW is the first member of an ENUMLOGFONTW, which carries the
    // full name. "DejaVu Sans Bold" appears only there; lfFaceName would give just the family.
    const auto* full = reinterpret_cast<const ENUMLOGFONTW*>(font);
    reinterpret_cast<std::vector<std::u16string>*>(context)->push_back(
        Field(full->elfFullName, std::size(full->elfFullName)));
  }
  return 1;
}

// Every "*SubstFont:" of a device font, in description order.
std::vector<std::string> SubstituteNames(IDataMgr* data, const std::string& font) {
  std::vector<std::string> names;
  IDeviceModelMgr* manager = data->GetDeviceModelMgr();
  CDeviceDescription_PlugIn* description = manager ? manager->GetDescription() : nullptr;
  DxdNodeRef node;
  if (!description || description->FindNode(nullptr, &node, "*DeviceFont:", font.c_str()) != S_OK) return names;
  const char* const* list = nullptr;
  DWORD count = 0;
  if (description->GetValueArrayCached(&node, &list, &count, "*SubstFont:", false) != S_OK || !list) return names;
  // Copies the strings out, so the result does not depend on the cached array's lifetime.
  names.assign(list, list + count);
  return names;
}

}  // namespace

// Writes low byte first. The pair A, x becomes 41 00 00 00 78 00 00 00 and then 00 00, ten bytes
// in all. A TrueType name must not be empty, because UnpackFontSubTable takes an empty first name
// as the end of the table; an empty device name is fine.
std::vector<BYTE> PackFontSubTable(const std::vector<std::pair<std::u16string, std::u16string>>& pairs) {
  std::vector<BYTE> bytes;
  auto append = [&](const std::u16string& text) {
    for (char16_t c : text) {
      bytes.push_back(static_cast<BYTE>(c & 0xFF));
      bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
  };
  for (const auto& [trueType, device] : pairs) {
    append(trueType);
    append(device);
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

std::vector<std::pair<std::u16string, std::u16string>> UnpackFontSubTable(const std::vector<BYTE>& bytes) {
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  // Counts whole UTF-16 units, so 7 bytes give 3 units and the odd byte is never read.
  const size_t units = bytes.size() / 2;
  size_t at = 0;
  // One string up to its NUL; false when the bytes end first.
  auto next = [&](std::u16string* out) {
    out->clear();
    for (; at < units; ++at) {
      const char16_t c = static_cast<char16_t>(bytes[2 * at] | (bytes[2 * at + 1] << 8));
      if (c == 0) {
        // Steps over the NUL so that the next call starts at the following string.
        ++at;
        return true;
      }
      out->push_back(c);
    }
    return false;
  };
  while (at < units) {
    std::u16string trueType, device;
    if (!next(&trueType) || trueType.empty()) break;
    // A pair is added only when both strings are complete; a name without a finished device string
    // is dropped.
    if (!next(&device)) break;
    pairs.emplace_back(std::move(trueType), std::move(device));
  }
  return pairs;
}

// ---- Common part ----

CFontSubstitute::CFontSubstitute(IDataMgr* data, HANDLE printer)
    : data_(data), printer_(printer), screen_(GetDC(GetDesktopWindow())) {}

CFontSubstitute::~CFontSubstitute() {
  if (screen_) ReleaseDC(GetDesktopWindow(), screen_);
}

// Any plugin type other than "PScript", an unset one included, gets the Unidrv variant.
// Enumeration runs after construction because a virtual call from the base constructor would not
// reach the override. Stored substitutions are not read here; the caller runs Load for that.
std::unique_ptr<CFontSubstitute> CFontSubstitute::Create(IDataMgr* data, HANDLE printer) {
  if (!data) return nullptr;
  std::string plugin;
  data->GetOption("PluginType", &plugin);
  std::unique_ptr<CFontSubstitute> table;
  if (plugin == "PScript") table = std::make_unique<CFontSubstitutePS>(data, printer);
  else table = std::make_unique<CFontSubstituteUni>(data, printer);
  table->EnumerateFonts();
  return table;
}

std::u16string CFontSubstitute::NoSubstitutionLabel() const {
  std::u16string label;
  data_->GetFeatureDisplayName("DontSubstiture", &label);
  return label;
}

// Appends to the caller's list, unlike GetDeviceFonts, which clears it first. An empty font list
// gives E_FAIL and leaves the output as it was.
HRESULT CFontSubstitute::GetTrueTypeFonts(std::vector<std::u16string>* out) {
  if (!out) return E_FAIL;
  out->insert(out->end(), trueType_.begin(), trueType_.end());
  return trueType_.empty() ? E_FAIL : S_OK;
}

// These defaults succeed without doing anything. The PostScript variant relies on them for Load
// and SetDefaults, as it holds no table of its own.
HRESULT CFontSubstitute::Save() { return S_OK; }
HRESULT CFontSubstitute::Load() { return S_OK; }
HRESULT CFontSubstitute::SetDefaults() { return S_OK; }
void CFontSubstitute::GetSubstitutionMap(FontSubstitutionMap*) {}
void CFontSubstitute::SetSubstitutionMap(FontSubstitutionMap* map) {
  if (map) map->clear();
}
// The name goes at the end; order and uniqueness return only when EnumerateFonts sorts again.
void CFontSubstitute::AddTrueTypeFont(const std::u16string& name) { trueType_.push_back(name); }
void CFontSubstitute::EnumerateFonts() { SortTrueTypeFonts(); }
void CFontSubstitute::AddDeviceFont(const std::u16string&) {}
void CFontSubstitute::SortTrueTypeFonts() { SortUnique(&trueType_); }

// ---- PostScript core ----

CFontSubstitutePS::CFontSubstitutePS(IDataMgr* data, HANDLE printer) : CFontSubstitute(data, printer) {}

void CFontSubstitutePS::EnumerateFonts() {
  // With a null family name GDI reports one font per family, so this list holds families and not
  // single faces.
  if (screen_) EnumFontFamiliesW(screen_, nullptr, AddTrueTypeFamily, reinterpret_cast<LPARAM>(&trueType_));
  SortTrueTypeFonts();
  // The printer's own fonts would come from an information context of the
  // printer; the platform's text layer knows no device fonts, so the list
  // holds what AddDeviceFont was given.
  SortUnique(&device_);
}

void CFontSubstitutePS::AddDeviceFont(const std::u16string& name) { device_.push_back(name); }

HRESULT CFontSubstitutePS::GetDeviceFonts(std::vector<std::u16string>* out) {
  if (!out) return E_FAIL;
  out->clear();
  out->push_back(NoSubstitutionLabel());
  out->insert(out->end(), device_.begin(), device_.end());
  return S_OK;
}

// When no substitute is set the result is an empty string, not the label that the Unidrv variant
// returns. The core's own result code is passed on.
HRESULT CFontSubstitutePS::GetSubstitute(const std::u16string& trueType, std::u16string* out) {
  if (!out) return E_FAIL;
  out->clear();
  LPCWSTR device = nullptr;
  const HRESULT hr = data_->GetFontSubstitution(trueType.c_str(), &device);
  if (hr == S_OK && device) *out = device;
  return hr;
}

HRESULT CFontSubstitutePS::SetSubstitute(const std::u16string& trueType, const std::u16string& device) {
  // Both the empty string and the label mean no substitution, which the core receives as a null
  // device name.
  const bool none = device.empty() || device == NoSubstitutionLabel();
  return data_->SetFontSubstitution(trueType.c_str(), none ? nullptr : device.c_str());
}

HRESULT CFontSubstitutePS::Save() {
  // The substitutions went to the core one by one; writing back the first
  // printer property that the core maps makes the core store its state.
  std::vector<std::string> features;
  data_->EnumFeatures(&features);
  for (const auto& feature : features) {
    if (data_->GetFeatureType(feature) != 2) continue;
    std::vector<std::string> map;
    if (data_->GetFeatureAttribute(feature, "*PPDKeywordMap:", &map) != S_OK || map.empty() || map.front().empty())
      continue;
    std::string option;
    // Sets the option to the value it already has; the call matters here, not the value. The loop
    // ends after this first mapped feature even if its option could not be read.
    if (data_->GetOption(feature, &option) == S_OK) data_->SetOption(feature, option);
    break;
  }
  return S_OK;
}

// ---- Unidrv core ----

CFontSubstituteUni::CFontSubstituteUni(IDataMgr* data, HANDLE printer) : CFontSubstitute(data, printer) {}

void CFontSubstituteUni::EnumerateFonts() {
  if (screen_) {
    // Two passes are needed: the first collects families, the second asks for the faces of each
    // one. Family names stay in their own vector so that trueType_ receives full face names only.
    std::vector<std::u16string> families;
    EnumFontFamiliesW(screen_, nullptr, AddTrueTypeFamily, reinterpret_cast<LPARAM>(&families));
    for (const auto& family : families)
      EnumFontFamiliesW(screen_, family.c_str(), AddTrueTypeFace, reinterpret_cast<LPARAM>(&trueType_));
  }
  SortTrueTypeFonts();
}

HRESULT CFontSubstituteUni::GetDeviceFonts(std::vector<std::u16string>* out) {
  if (!out) return E_FAIL;
  out->clear();
  out->push_back(NoSubstitutionLabel());
  std::vector<std::string> fonts;
  if (data_->EnumDeviceFonts(&fonts) != S_OK) return E_FAIL;
  for (const auto& font : fonts) {
    std::vector<std::string> name;
    // One unreadable display name fails the whole call, with the label and the names gathered so
    // far left in the output.
    if (data_->GetDeviceFontAttribute(font, "DisplayName", &name) != S_OK || name.empty()) return E_FAIL;
    out->push_back(Utf8ToWString(name.front()));
  }
  return S_OK;
}

// An entry whose device name is empty returns that empty string; the label comes back only when
// there is no entry at all.
HRESULT CFontSubstituteUni::GetSubstitute(const std::u16string& trueType, std::u16string* out) {
  if (!out) return E_FAIL;
  const auto found = map_.find(trueType);
  *out = found != map_.end() ? found->second : NoSubstitutionLabel();
  return S_OK;
}

HRESULT CFontSubstituteUni::SetSubstitute(const std::u16string& trueType, const std::u16string& device) {
  // Only the label removes an entry. An empty device name is kept as an entry, the same state Load
  // produces for an XFM name it cannot resolve.
  if (device == NoSubstitutionLabel()) map_.erase(trueType);
  else map_[trueType] = device;
  return S_OK;
}

bool CFontSubstituteUni::NameMap(bool xfmToDisplay, std::map<std::u16string, std::u16string>* out) {
  out->clear();
  std::vector<std::string> fonts;
  if (data_->EnumDeviceFonts(&fonts) != S_OK) return false;
  for (const auto& font : fonts) {
    std::vector<std::string> display, xfm;
    if (data_->GetDeviceFontAttribute(font, "DisplayName", &display) != S_OK || display.empty()) return false;
    // A font without an XFM name is merely left out, whereas a missing display name above fails
    // the whole map.
    if (data_->GetDeviceFontAttribute(font, "*XFMName:", &xfm) != S_OK || xfm.empty()) continue;
    const std::u16string d = Utf8ToWString(display.front()), x = Utf8ToWString(xfm.front());
    // emplace keeps the first font when two share a key, so the order of the device fonts decides.
    if (xfmToDisplay) out->emplace(x, d);
    else out->emplace(d, x);
  }
  return true;
}

HRESULT CFontSubstituteUni::Load() {
  std::vector<BYTE> stored;
  // A printer with no stored table is a normal case: the call succeeds and map_ stays as it is.
  if (!GetPrinterDataBinary(printer_, kNoSubKey, u"FontSubTable", &stored)) return S_OK;
  std::map<std::u16string, std::u16string> names;
  if (!NameMap(true, &names)) return E_FAIL;
  for (const auto& [trueType, xfm] : UnpackFontSubTable(stored)) {
    const auto display = names.find(xfm);
    // "HELV01" turns into "Helvetica Device" when a device font carries that XFM name; otherwise
    // the entry stays with an empty device name. emplace does not overwrite, so a TrueType name
    // already in map_ keeps its value.
    map_.emplace(trueType, display != names.end() ? display->second : std::u16string());
  }
  return S_OK;
}

HRESULT CFontSubstituteUni::Save() {
  std::map<std::u16string, std::u16string> names;
  // Checked before anything is written, so a failure here leaves the stored table untouched.
  if (!NameMap(false, &names)) return E_FAIL;
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  for (const auto& [trueType, display] : map_) {
    const auto xfm = names.find(display);
    // A display name without an XFM name is stored as an empty string, and the display name is
    // therefore lost on the next Load.
    pairs.emplace_back(trueType, xfm != names.end() ? xfm->second : std::u16string());
  }
  std::vector<BYTE> table = PackFontSubTable(pairs);
  // The size is in bytes and includes the final NUL, so an empty table counts as 2.
  const auto size = static_cast<DWORD>(table.size());
  const bool stored = SetPrinterDataVector(printer_, kNoSubKey, u"FontSubTable", table);
  // Both values are written even if the first write fails; success needs both.
  const bool sized = SetPrinterDataDword(printer_, kNoSubKey, u"FontSubTableSize", size);
  return stored && sized ? S_OK : E_FAIL;
}

// Needs trueType_ to be filled already, as the faces are matched against it by exact name. If
// "Helvetica Device" and then "Mono Device" both list "DejaVu Sans", the result is "Mono Device".
// Fonts without a display name are skipped, and the output is empty when the device fonts cannot
// be listed.
void CFontSubstituteUni::DefaultMap(FontSubstitutionMap* out) {
  out->clear();
  std::vector<std::string> fonts;
  if (data_->EnumDeviceFonts(&fonts) != S_OK) return;
  for (const auto& font : fonts) {
    std::vector<std::string> display;
    if (data_->GetDeviceFontAttribute(font, "DisplayName", &display) != S_OK || display.empty()) continue;
    for (const auto& name : SubstituteNames(data_, font)) {
      const std::u16string trueType = Utf8ToWString(name);
      // Only installed TrueType faces; a later device font wins.
      if (std::find(trueType_.begin(), trueType_.end(), trueType) != trueType_.end())
        (*out)[trueType] = Utf8ToWString(display.front());
    }
  }
}

HRESULT CFontSubstituteUni::SetDefaults() {
  // map_ is replaced in every case, even when nothing is stored afterwards.
  DefaultMap(&map_);
  // A model with device fonts stores its defaults even when they are none,
  // so that the entries stored before go; one without stores nothing.
  std::vector<std::string> fonts;
  if (data_->EnumDeviceFonts(&fonts) != S_OK || fonts.empty()) return S_OK;
  return Save();
}

void CFontSubstituteUni::GetSubstitutionMap(FontSubstitutionMap* out) {
  if (out) *out = map_;
}

void CFontSubstituteUni::SetSubstitutionMap(FontSubstitutionMap* map) {
  if (!map) return;
  // Changes only the table in memory; Save writes it to the printer.
  map_ = std::move(*map);
  // A moved-from map has unspecified contents, so the clear is what guarantees the caller an empty
  // one.
  map->clear();
}

}  // namespace Qvpf
