// Paper geometry: the custom size, unit conversions, and the dimensions and
// imageable areas that the PostScript core's PPD data or the Unidrv core's
// GPD data give the paper-size feature.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "description/forms/form_entry.h"
#include "model/manager/device_model_mgr.h"
#include "model/paper/feature_paper_size.h"

namespace Qvpf {
namespace {

// Supplies the paper-size feature with its numbers: the custom size, the conversion between metric
// lengths and points, and the dimensions and imageable areas of each core. Sizes and areas are
// kept in thousandths of a millimetre, and areas are ordered left, top, right, bottom with y
// growing upwards, so top is the larger value. The custom size has to be loaded before the custom
// area, which is computed from it. The PostScript class asks the core model for finished binary
// values, while the Unidrv class parses GPD text and scales it by the master units.
LONG Sign(LONG v) { return v < 0 ? -1 : 1; }
LONG Abs(LONG v) { return v < 0 ? -v : v; }

}  // namespace

// ---- Core-independent ----

bool CFeature_PaperSize::HasCustomSize() { return LoadCustomSize() && LoadCustomArea(); }

// Mode 0 takes the size from the devmode through the public model; another mode takes it from the
// feature options. Both sources fill customSize_, which LoadCustomArea then reads.
bool CFeature_PaperSize::LoadCustomSize() {
  return manager_->GetMode() != 0 ? GetFeatureCustomSize(&customSize_.cx, &customSize_.cy)
                                  : GetDevmodeCustomSize(&customSize_.cx, &customSize_.cy);
}

// The stored texts count tenths of a millimetre, so "2100" becomes 210000. Width and length are
// written only when both can be read, which leaves the caller's values intact on failure.
bool CFeature_PaperSize::GetDevmodeCustomSize(LONG* width, LONG* length) {
  CDeviceModel* model = PublicModel();
  const char* text = nullptr;
  if (!model || model->GetDevmodeOption(nullptr, 0, "PaperLength", &text) != S_OK || !text) return false;
  // The length is converted before the next query because that query reuses the same text pointer.
  const LONG l = std::atoi(text) * 100;
  if (model->GetDevmodeOption(nullptr, 0, "PaperWidth", &text) != S_OK || !text) return false;
  *width = std::atoi(text) * 100;
  *length = l;
  return true;
}

bool CFeature_PaperSize::GetFeatureCustomSize(LONG* width, LONG* length) {
  int w = 0, l = 0;
  if (manager_->GetOptionInt("CustomPageWidth", &w) != S_OK || manager_->GetOptionInt("CustomPageLength", &l) != S_OK)
    return false;
  *width = w * 100;
  *length = l * 100;
  return true;
}

// Scale is the number of units in a millimetre. With 210000 and 1000, v is 2100 tenths of a
// millimetre, 2100 * 720 / 254 gives 5952 tenths of a point, and adding 5 before the last division
// gives 595.
LONG CFeature_PaperSize::MicronsToPoints(LONG value, LONG scale, bool round) {
  if (scale == 0) return 0;
  const LONGLONG v = static_cast<LONGLONG>(value) * 10 / scale;
  // Working on the magnitude and restoring the sign afterwards makes negative values round the
  // same way as positive ones. The 64-bit type keeps the products from overflowing.
  const LONGLONG magnitude = (v < 0 ? -v : v) * 720 / 254 + (round ? 5 : 0);
  return static_cast<LONG>((v < 0 ? -1 : 1) * (magnitude / 10));
}

// The result is first cut to whole tenths of a millimetre and then scaled, so a round trip is not
// exact: 595 points at scale 1000 give 2099 tenths and thus 209900, not 210000.
LONG CFeature_PaperSize::PointsToMicrons(LONG value, LONG scale, bool round) {
  const LONGLONG magnitude = (static_cast<LONGLONG>(Abs(value)) * 2540 / 72 + (round ? 5 : 0)) / 10 * scale / 10;
  return static_cast<LONG>(Sign(value) * magnitude);
}

// ---- PostScript core ----

HRESULT CFeature_PaperSize_PS::CoreOptionAttribute(const char* option, const char* attribute, DWORD* type,
                                                   const BYTE** data, DWORD* size) {
  CDeviceModel* core = container_->GetModel(1);
  if (!core) return E_FAIL;
  // The core knows the option under its own name, so both the option and the feature keyword are
  // translated before it is asked.
  std::string mapped;
  MapOptionToCore(option, &mapped);
  return core->GetOptionAttribute(GetCoreKeyword().c_str(), mapped.c_str(), attribute, type, data, size);
}

HRESULT CFeature_PaperSize_PS::GetCorePaperDimension(const char* option, SIZEL* out) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  // The size check guards the copy of two 32-bit values, width then length, straight into the
  // SIZEL.
  if (CoreOptionAttribute(option, "PaperDimension", &type, &data, &size) != S_OK || !data || size < 8)
    return E_FAIL;
  std::memcpy(out, data, 8);
  return S_OK;
}

bool CFeature_PaperSize_PS::GetCoreFormName(const char* option, std::u16string* out) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  // The type must be wide text, because the bytes are read below as a zero-terminated UTF-16
  // string.
  if (CoreOptionAttribute(option, "DisplayName", &type, &data, &size) != S_OK || !data || type != kAttrWide)
    return false;
  *out = reinterpret_cast<const char16_t*>(data);
  return true;
}

// Matches the core's display name against the spooler's form names, ignoring ASCII case. Returning
// count means no match, so callers must compare with count before indexing.
DWORD CFeature_PaperSize_PS::FindSpoolerForm(const char* option, const FORM_INFO_1W* forms, DWORD count) {
  std::u16string name;
  if (!GetCoreFormName(option, &name)) return count;
  for (DWORD i = 0; i < count; ++i)
    if (forms[i].pName && EqualsIgnoreAsciiCase(forms[i].pName, name)) return i;
  return count;
}

bool CFeature_PaperSize_PS::ApplyFixedFormArea(FormEntry* entry) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  // The core delivers the area as four 32-bit values in the order of FormArea, hence the 16 bytes
  // copied over it unconverted.
  if (CoreOptionAttribute(entry->keyword.c_str(), "ImageableArea", &type, &data, &size) != S_OK || !data || size < 16)
    return false;
  std::memcpy(&entry->area, data, 16);
  return true;
}

// Accepts the margins either as text or as 16 bytes of binary data. Text must yield all four
// numbers, otherwise the call fails and the margins must not be used.
bool CFeature_PaperSize_PS::HardwareMargins(LONG margins[4]) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (CFeature_PlugIn::GetOptionAttribute("SpecifySize", "HWMargins", &type, &data, &size) != S_OK || !data)
    return false;
  if (type == kAttrText) {
    // As the PPD writes them: four numbers.
    return std::sscanf(reinterpret_cast<const char*>(data), "%d %d %d %d", &margins[0], &margins[1], &margins[2],
                       &margins[3]) == 4;
  }
  if (size < 16) return false;
  std::memcpy(margins, data, 16);
  return true;
}

// Relies on customSize_ being loaded already. A 210000 by 297000 paper with a first margin of 5000
// and a fourth of 4000 gives {5000, 293000, 205000, 4000}.
bool CFeature_PaperSize_PS::LoadCustomArea() {
  LONG m[4];
  if (!HardwareMargins(m)) return false;
  // The first margin serves left and right, the fourth top and bottom.
  customArea_ = {m[0], customSize_.cy - m[3], customSize_.cx - m[0], m[3]};
  return true;
}

bool CFeature_PaperSize_PS::ApplyUserFormArea(FormEntry* entry) {
  LONG m[4];
  if (!HardwareMargins(m)) return false;
  entry->area = {m[0], entry->length - m[3], entry->width - m[0], m[3]};
  return true;
}

HRESULT CFeature_PaperSize_PS::WriteCustomSize(DEVMODEW* devmode, DWORD size, LONG width, LONG length,
                                               DWORD* result) {
  CDeviceModel* core = container_->GetModel(1);
  if (!core) return E_FAIL;
  // The core takes the size as text in whole points, so 210000 by 297000 becomes "595 842 0 0
  // ShortEdge". The option that selects the custom page goes in the same call as its parameters.
  const std::string value = std::to_string(MicronsToPoints(width, 1000, true)) + " " +
                            std::to_string(MicronsToPoints(length, 1000, true)) + " 0 0 ShortEdge";
  const FeatureOptionPair pairs[] = {{"PageSize", "CustomPageSize"}, {"%CustomPageSize", value.c_str()}};
  DWORD written = 0;
  return core->SetOptions(devmode, size, TRUE, pairs, 2, &written, result);
}

// ---- Unidrv core ----

std::pair<LONG, LONG> CFeature_PaperSize_Uni::ParsePair(const char* text) {
  if (!text) return {0, 0};
  const char* open = std::strchr(text, '(');
  if (!open) return {0, 0};
  const char* comma = std::strchr(open + 1, ',');
  const LONG a = std::atoi(open + 1);
  return {a, comma ? std::atoi(comma + 1) : 0};
}

DWORD CFeature_PaperSize_Uni::GetMasterUnits() {
  // Zero means not yet read. The body always stores a nonzero value, so it runs once and later
  // calls use the cached number.
  while (masterUnits_ == 0) {
    std::string text;
    const LONG x = manager_->GetDescriptionString("*MasterUnits:", &text) == S_OK ? ParsePair(text.c_str()).first : 0;
    // A value below 100 cannot convert (the divisor would be 0).
    masterUnits_ = x >= 100 ? static_cast<DWORD>(x) : 1200;
  }
  return masterUnits_;
}

LONG CFeature_PaperSize_Uni::ToMicrons(LONG value) {
  // An inch is 25400 thousandths of a millimetre. At 1200 units per inch the divisor is 12, so
  // 1200 units give 1200 * 254 / 12 = 25400.
  return static_cast<LONG>(static_cast<LONGLONG>(value) * 254 / static_cast<LONG>(GetMasterUnits() / 100));
}

bool CFeature_PaperSize_Uni::ReadGpdPair(const char* option, const char* keyword, std::pair<LONG, LONG>* out) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager_->GetOptionAttributeRaw("PaperSize", option, keyword, &type, &data, &size) != S_OK || !data)
    return false;
  const auto [a, b] = ParsePair(reinterpret_cast<const char*>(data));
  *out = {ToMicrons(a), ToMicrons(b)};
  return true;
}

bool CFeature_PaperSize_Uni::ReadGpdNumber(const char* option, const char* keyword, LONG* out) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager_->GetOptionAttributeRaw("PaperSize", option, keyword, &type, &data, &size) != S_OK || !data)
    return false;
  *out = ToMicrons(std::atoi(reinterpret_cast<const char*>(data)));
  return true;
}

HRESULT CFeature_PaperSize_Uni::GetCorePaperDimension(const char* option, SIZEL* out) {
  std::pair<LONG, LONG> dims;
  if (!ReadGpdPair(option, "*PageDimensions:", &dims)) return E_FAIL;
  *out = {dims.first, dims.second};
  return S_OK;
}

bool CFeature_PaperSize_Uni::GetCoreFormName(const char* option, std::u16string* out) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager_->GetOptionAttributeRaw(keyword_, option, "*rcRegisterNameID:", &type, &data, &size) != S_OK ||
      !data || type != kAttrWide)
    return false;
  *out = reinterpret_cast<const char16_t*>(data);
  return true;
}

HRESULT CFeature_PaperSize_Uni::ReadStoredOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  if (CFeature_PaperSize::ReadStoredOption(devmode, size, option) != S_OK) return E_FAIL;
  // The base class must succeed first; its answer is then replaced whenever the devmode carries
  // the user paper code, so user-sized papers read as "SpecifySize".
  if (GetDevmodePaperSize(devmode, size) == GetUserPaperCode()) *option = "SpecifySize";
  return S_OK;
}

LONG CFeature_PaperSize_Uni::GetCustomSizeValue(const char* keyword) {
  LONG value = 0;
  // A missing attribute counts as 0 here, whereas LoadCustomArea treats it as a failure.
  return ReadGpdNumber("SpecifySize", keyword, &value) ? value : 0;
}

LONG CFeature_PaperSize_Uni::GetCustomOriginX() { return GetCustomSizeValue("*CustPrintableOriginX:"); }
LONG CFeature_PaperSize_Uni::GetCustomOriginY() { return GetCustomSizeValue("*CustPrintableOriginY:"); }
LONG CFeature_PaperSize_Uni::GetCustomMaxWidth() { return GetCustomSizeValue("*MaxPrintableWidth:"); }

bool CFeature_PaperSize_Uni::LoadCustomArea() {
  LONG d = 0, e = 0, h = 0;
  if (!ReadGpdNumber("SpecifySize", "*CustPrintableOriginX:", &d) ||
      !ReadGpdNumber("SpecifySize", "*CustPrintableOriginY:", &e) ||
      !ReadGpdNumber("SpecifySize", "*MaxPrintableWidth:", &h))
    return false;
  const LONG w = customSize_.cx;
  // A paper wider than the printable width gets it centred.
  if (h < w - 2 * d) d = (w - h) / 2;
  customArea_ = {d, customSize_.cy - e, w - d, e};
  return true;
}

bool CFeature_PaperSize_Uni::ApplyUserFormArea(FormEntry* entry) {
  LONG c = GetCustomOriginX();
  const LONG d = GetCustomOriginY(), e = GetCustomMaxWidth();
  // Same centring rule as for the custom area, applied to the entry's own width.
  if (e < entry->width - 2 * c) c = (entry->width - e) / 2;
  entry->area = {c, entry->length - d, entry->width - c, d};
  return true;
}

bool CFeature_PaperSize_Uni::ApplyFixedFormArea(FormEntry* entry) {
  std::pair<LONG, LONG> origin, area;
  if (!ReadGpdPair(entry->keyword.c_str(), "*PrintableOrigin:", &origin) ||
      !ReadGpdPair(entry->keyword.c_str(), "*PrintableArea:", &area))
    return false;
  // The GPD gives an origin and an extent, while FormArea wants edges: origin {5000, 4000} and
  // extent {200000, 289000} become {5000, 293000, 205000, 4000}.
  entry->area = {origin.first, origin.second + area.second, origin.first + area.first, origin.second};
  return true;
}

bool CFeature_PaperSize_Uni::ApplyBorderlessArea(FormEntry* entry) {
  std::string margins;
  if (manager_->GetOption("Margins", &margins) != S_OK) return false;
  // Only "None" widens the area to the whole sheet; other settings keep the area already in the
  // entry and still count as success.
  if (margins == "None") entry->area = {0, entry->length, entry->width, 0};
  return true;
}

// Yields the start of the option names that hold the margins, such as "MarginsEntry3" for a paper
// with its own entry, or "Margins" when there is none.
std::string CFeature_PaperSize_Uni::GetMarginsPrefix(const FormEntry& entry) {
  std::string perPaper;
  if (manager_->GetOption("SpecifyMarginsPaperSize", &perPaper) == S_OK && perPaper == "On") {
    for (int i = 1; i <= 99; ++i) {
      const std::string name = "MarginsEntry" + std::to_string(i);
      std::string paper;
      // Entries are expected to be numbered without gaps, as the first unreadable one ends the
      // search.
      if (manager_->GetOption(name + "_PaperSize", &paper) != S_OK) break;
      if (paper == entry.keyword) return name;
    }
  }
  return "Margins";
}

bool CFeature_PaperSize_Uni::ApplyUserMargins(FormEntry* entry) {
  std::string specify;
  if (manager_->GetOption("SpecifyMargins", &specify) != S_OK) return false;
  // Margins that are switched off are no failure: the entry keeps its area.
  if (specify != "On") return true;
  const std::string prefix = GetMarginsPrefix(*entry);
  // Options are in tenths of a millimetre, so 50 becomes 5000 below. A side that cannot be read
  // counts as 0.
  auto tenths = [&](const char* side) {
    int value = 0;
    return manager_->GetOptionInt(prefix + side, &value) == S_OK ? value : 0;
  };
  const LONG left = tenths("_Left"), right = tenths("_Right"), top = tenths("_Top"), bottom = tenths("_Bottom");
  // The top margin is taken from the paper's end and the bottom margin
  // from its start, as the core's margin settings are read.
  entry->area = {left * 100, entry->length - top * 100, entry->width - right * 100, bottom * 100};
  return true;
}

HRESULT CFeature_PaperSize_Uni::WriteCustomSize(DEVMODEW* devmode, DWORD size, LONG width, LONG length, DWORD*) {
  return WriteUserSize(devmode, size, width, length);
}

}  // namespace Qvpf
