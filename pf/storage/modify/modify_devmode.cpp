/*
 * Copies settings between DEVMODE fields and the driver features that mirror them, by feature
 * name, through the one back end an object holds: the full manager or the lite access. Three entry
 * points, for reading, for writing and for the time after a merge, pick their steps by core driver
 * and by the Selvor platform. The steps hand nothing to each other directly; a later one reads
 * back what an earlier one set, so their order matters. Bits of dmFields are changed by reading
 * "DMFields", altering the number and writing it back whole.
 */
#include "storage/modify/modify_devmode.h"

#include <cstring>
#include <vector>

#include "description/driver/printer_data.h"
#include "description/paper/paper_helpers.h"
#include "description/text/string_convert.h"
#include "model/lite/dm_lite_access.h"
#include "model/manager/device_model_mgr.h"
#include "storage/devmode/private_devmode.h"
#include "velwin/devmode.h"

namespace Qvpf {
namespace {

// Option selector of "PaperSize" that lists every option of the feature.
constexpr DWORD kAllPaperOptions = 23;

}  // namespace

// Leaves manager_ null, which sends the four accessors below to the lite access. A null access
// counts as the Unidrv core, and those accessors then answer E_FAIL.
CModifyDevmode::CModifyDevmode(CDMLiteAccess* lite) : lite_(lite), coreKind_(lite ? lite->CoreKind() : kCoreUnidrv) {}

DWORD GetCollateCapability(HANDLE printer) {
  DWORD value = 0;
  if (!printer ||
      !GetPrinterDataDword(printer, u"DriverSettings\\Capabilities\\DC_COLLATE_LOCALMACHINE", u"Result", &value))
    return 0;
  return value;
}

HRESULT CModifyDevmode::GetOption(const char* feature, std::string* out) {
  if (manager_) return manager_->GetOption(feature, out);
  if (lite_) return lite_->GetOption(feature, out);
  return E_FAIL;
}

HRESULT CModifyDevmode::GetValue(const char* feature, int* out) {
  if (manager_) return manager_->GetOptionInt(feature, out);
  if (lite_) return lite_->GetOptionInt(feature, out);
  return E_FAIL;
}

HRESULT CModifyDevmode::SetOption(const char* feature, const char* option) {
  if (manager_) return manager_->SetOption(feature, option);
  if (lite_) return lite_->SetOption(feature, option);
  return E_FAIL;
}

HRESULT CModifyDevmode::SetValue(const char* feature, int value) {
  if (manager_) return manager_->SetOptionInt(feature, value);
  if (lite_) return lite_->SetValue(feature, value);
  return E_FAIL;
}

// A feature that cannot be read gives false too, so a negated test also holds for a missing
// feature.
bool CModifyDevmode::Is(const char* feature, const char* option) {
  std::string value;
  return GetOption(feature, &value) == S_OK && value == option;
}

// ---- The three moments ----

bool CModifyDevmode::ReadPublicFields() {
  bool ok = true;
  if (!IsPs()) {
    // The step stands left of && so that it runs even when an earlier one failed. Swapping the
    // operands would skip it.
    ok = SyncTrueType("TrueTypeFont") && ok;
    ok = SyncSource("InputBin") && ok;
    if (IsSelvor()) ok = ReadColorMode() && ok;
  }
  int current = 0;
  // Restoring the paper needs the manager. Through the lite access the else branch makes the
  // answer false, though the steps after it still run.
  if (manager_ && manager_->GetOptionInt("dmPaperSize", &current) == S_OK) {
    WORD kept = 0;
    DWORD given = 0;
    if (auto* full = dynamic_cast<CDeviceModelMgr*>(manager_)) full->GetRememberedField(&kept, &given);
    std::string option;
    // With 9 remembered and flagged as given, and dmPaperSize now 256, the option of form 9 with
    // the current length and width is set again. If the cast above fails, the flag stays 0 and
    // nothing is looked up.
    if (kept != current && given && FindPaperOption(kept, &option)) SetOption("PaperSize", option.c_str());
  } else {
    ok = false;
  }
  // Must follow the restored "PaperSize", since it acts only when that option is "SpecifySize".
  ok = ReadCustomSize() && ok;
  ok = RefreshPaperSize() && ok;
  return ok;
}

bool CModifyDevmode::WritePublicFields() {
  bool ok = true;
  if (!IsPs()) {
    ok = SyncTrueType("TTOption") && ok;
    ok = SyncSource("DefaultSource") && ok;
    ok = WriteIcmMethod() && ok;
    ok = WriteColorMode() && ok;
    ok = WriteZoom() && ok;
    ok = WritePaperSize() && ok;
  } else {
    if (IsSelvor()) ok = WriteZoom() && ok;
    // Without a helper the spooling comes from the "MetafileSpool" feature, and without a printer
    // the capability is 0. On Selvor, DM_COLLATE is therefore cleared here unless "Collate" is
    // "Off".
    ok = WriteCollate(nullptr, nullptr) && ok;
    ok = RefreshPaperSize() && ok;
  }
  return ok;
}

bool CModifyDevmode::SyncAfterMerge(IPrintCoreHelper* helper, HANDLE printer) {
  bool ok = true;
  const bool selvor = IsSelvor();
  if (!IsPs()) {
    ok = WriteIcmMethod() && ok;
    ok = WriteZoom() && ok;
  } else {
    if (selvor) ok = WriteZoom() && ok;
    ok = WriteCollate(helper, printer) && ok;
  }
  if (selvor) {
    std::string copies;
    // 999 copies stay and 1000 become 1. A count that cannot be read is left alone and does not
    // change the answer.
    if (GetOption("Copies", &copies) == S_OK && ParseUnsignedAuto(copies.c_str()) > 999)
      ok = SetValue("Copies", 1) == S_OK && ok;
  }
  return ok;
}

// ---- Steps ----

bool CModifyDevmode::SyncTrueType(const char* target) {
  if (!target) return false;
  const bool bitmapCountry = Is("PDLKind", "PCL") && IsTrueTypeAsBitmapCountry();
  const char* source = nullptr;
  if (std::strcmp(target, "TTOption") == 0) {
    source = "TrueTypeFont";
  } else if (std::strcmp(target, "TrueTypeFont") == 0) {
    // Set before the source is read below, so "TrueTypeFont" then derives from "Bitmap" and
    // becomes "UseTrueTypeFont".
    if (bitmapCountry) SetOption("TTOption", "Bitmap");
    source = "TTOption";
  } else {
    return false;
  }
  std::string current, from;
  if (GetOption(target, &current) != S_OK || GetOption(source, &from) != S_OK) return false;
  std::string next;
  if (std::strcmp(target, "TTOption") == 0) {
    // The condition is the whole OR: a bitmap country gives "Bitmap" whatever the font feature
    // says. Otherwise "UsePrinterFont" and the replacing option both give "SubDev".
    next = from == "UseTrueTypeFont" || bitmapCountry ? "Bitmap" : "SubDev";
  } else if (from != "SubDev") {
    next = "UseTrueTypeFont";
  } else {
    // "SubDev" stands for two font options, so the way back is ambiguous. A current
    // "UsePrinterFont" is kept, and anything else becomes the replacing option.
    next = current == "UsePrinterFont" ? "UsePrinterFont" : "UseTrueTypeFontReplacePrinterFont";
  }
  if (next == current) return true;
  return SetOption(target, next.c_str()) == S_OK;
}

bool CModifyDevmode::SyncSource(const char* target) {
  std::string method;
  if (GetOption("PaperTraySelectionMethod", &method) != S_OK) return false;
  // With another selection method the two tray features may differ, and that counts as success.
  if (method != "Application") return true;
  const char* source = nullptr;
  if (std::strcmp(target, "InputBin") == 0) source = "DefaultSource";
  else if (std::strcmp(target, "DefaultSource") == 0) source = "InputBin";
  else return true;
  std::string current, from;
  if (GetOption(target, &current) != S_OK || GetOption(source, &from) != S_OK) return false;
  if (current == from) return true;
  // The application's tray chosen by form is no tray of the driver.
  if (std::strcmp(target, "InputBin") == 0 && from == "FormSource") return true;
  return SetOption(target, from.c_str()) == S_OK;
}

bool CModifyDevmode::FindPaperOption(int paperSize, std::string* option) {
  if (!manager_) return false;
  int length = 0, width = 0;
  if (manager_->GetOptionInt("PaperLength", &length) != S_OK || manager_->GetOptionInt("PaperWidth", &width) != S_OK)
    return false;
  std::vector<std::string> options;
  if (manager_->EnumOptions("PaperSize", &options, kAllPaperOptions) != S_OK) return false;
  for (const std::string& o : options) {
    std::vector<std::string> ids;
    DWORD id = 0;
    // A missing form number leaves id at 0, and one that does not parse is put back to 0. Such
    // options can match only a paperSize of 0.
    if (manager_->GetOptionAttribute("PaperSize", o, "FormID", &ids) == S_OK && !ids.empty() &&
        !ParseUnsignedDecimal(ids[0].c_str(), &id))
      id = 0;
    if (static_cast<int>(id) != paperSize) continue;
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    // The copy below takes exactly two DWORDs, so data of another length is passed over.
    if (manager_->GetOptionAttributeRaw("PaperSize", o.c_str(), "PaperDimension", &type, &data, &size) != S_OK ||
        !data || size != 8)
      continue;
    DWORD dims[2];
    std::memcpy(dims, data, sizeof dims);
    // Width comes first in the data, then length, in units a hundred times finer than the public
    // fields. The division drops the rest: 210000 and 210099 both match a width of 2100, 210100
    // does not.
    if (static_cast<DWORD>(length) == dims[1] / 100 && static_cast<DWORD>(width) == dims[0] / 100) {
      *option = o;
      return true;
    }
  }
  return false;
}

bool CModifyDevmode::ReadCustomSize() {
  int length = 0, width = 0;
  // Both numbers must be readable before either custom field is written, so a width is not stored
  // without its length.
  if (Is("PaperSize", "SpecifySize") && GetValue("PaperLength", &length) == S_OK &&
      GetValue("PaperWidth", &width) == S_OK) {
    SetValue("CustomPageWidth", width);
    SetValue("CustomPageLength", length);
  }
  return true;
}

// Sets the option the feature already has. The value stays, and the call is made for what setting
// it brings about in the back end.
bool CModifyDevmode::RefreshPaperSize() {
  std::string paper;
  return GetOption("PaperSize", &paper) == S_OK && SetOption("PaperSize", paper.c_str()) == S_OK;
}

bool CModifyDevmode::WritePaperSize() {
  std::string paper;
  if (GetOption("PaperSize", &paper) != S_OK) return false;
  int fields = 0;
  bool remembered = false;
  if (Is("ChangePaperInfoHandling", "On") && GetValue("DMFields", &fields) == S_OK) {
    // Taken before the paper is set and written back after it, so that changes which setting the
    // paper makes to dmFields do not last. DM_PAPERSIZE with DM_COPIES comes back with the length
    // and width bits added.
    fields = static_cast<int>(static_cast<DWORD>(fields) | DM_PAPERLENGTH | DM_PAPERWIDTH);
    remembered = true;
  }
  const bool set = SetOption("PaperSize", paper.c_str()) == S_OK;
  if (set && remembered) return SetValue("DMFields", fields) == S_OK;
  return set;
}

bool CModifyDevmode::WriteIcmMethod() {
  std::string icm;
  if (GetOption("ICMMethod", &icm) != S_OK) return false;
  const char* method = "None";
  // "System" needs "ICMAdjustment" and anything but DQZ with "General" graphics. DQZ with "Expert"
  // graphics can still have it.
  if (!(Is("PDLKind", "DQZ") && Is("GraphicsMode", "General")) && Is("ImageAdjustmentMode", "ICMAdjustment"))
    method = "System";
  if (SetOption("ICMMethod", method) != S_OK) return false;
  int fields = 0;
  if (GetValue("DMFields", &fields) != S_OK) return false;
  // The bit is set for "None" as well, which marks the field as given and not as absent.
  return SetValue("DMFields", static_cast<int>(static_cast<DWORD>(fields) | DM_ICMMETHOD)) == S_OK;
}

bool CModifyDevmode::WriteColorMode() {
  const char* c = "Color";
  std::string o;
  // An unreadable output colour counts as gray, which also keeps the limit below from writing it.
  if (GetOption("OutputColor", &o) != S_OK) o = "Gray";
  std::string limit;
  std::string output;
  if (GetOption("OutputColor", &output) == S_OK && GetOption("LimitColorMode", &limit) == S_OK && limit == "On" &&
      o != "Gray") {
    if (SetOption("OutputColor", "Gray") != S_OK) return false;
    o = "Gray";
  }
  // When the application may specify the colour, gray output means "Mono" outright. Otherwise
  // "HalftonePrint" must also be "Off", so gray with halftone printing on still reports "Color".
  if (Is("ApplicationSpecifyDmColor", "On")) {
    if (o == "Gray") c = "Mono";
  } else {
    std::string halftone;
    if (GetOption("HalftonePrint", &halftone) != S_OK) return false;
    if (o == "Gray" && halftone == "Off") c = "Mono";
  }
  return SetOption("ColorMode", c) == S_OK;
}

bool CModifyDevmode::ReadColorMode() {
  std::string appColor;
  if (GetOption("ApplicationSpecifyDmColor", &appColor) != S_OK) return WriteColorMode();
  if (Is("LimitColorMode", "On")) {
    // Has to come before WriteColorMode, which reads this switch to choose its rule for gray.
    if (SetOption("ApplicationSpecifyDmColor", "Off") != S_OK) return false;
    return WriteColorMode();
  }
  std::string o, g;
  int f = 0;
  // Failed reads are tolerated here: an empty output colour counts as not gray, and fields of 0
  // make t false.
  GetOption("OutputColor", &o);
  GetValue("DMFields", &f);
  GetOption("AppSpecifiedColorWhenOutputColorGray", &g);
  // The application's colour counts when DM_COLOR is set and the output is not gray. For gray
  // output both the application switch and the gray switch must be on.
  const bool t = (static_cast<DWORD>(f) & DM_COLOR) && ((appColor == "On" && g == "On") || o != "Gray");
  if (appColor == "Off" && !(Is("IsSetByPrintTicket", "True") && t)) return WriteColorMode();
  if (t) {
    std::string mode;
    if (GetOption("ColorMode", &mode) == S_OK) {
      if (mode == "Mono") {
        if (SetOption("OutputColor", "Gray") != S_OK) return false;
      } else if (mode == "Color" && o == "Gray" && Is("ColorSwitch", "Color")) {
        if (SetOption("OutputColor", "Auto") != S_OK) return false;
      }
    }
  }
  return true;
}

bool CModifyDevmode::WriteZoom() {
  std::string zoom;
  int fields = 0;
  if (GetOption("ApplyZoomToApplication", &zoom) != S_OK || GetValue("DMFields", &fields) != S_OK) return false;
  DWORD f = static_cast<DWORD>(fields);
  // Off Selvor the bit follows the switch under both cores. On Selvor the PostScript core keeps
  // its dmFields, and "Off" also sets the zoom value to 100.
  if (!IsSelvor()) {
    f = zoom == "On" ? (f | DM_SCALE) : (f & ~DWORD{DM_SCALE});
  } else if (zoom == "Off") {
    SetValue("AppZoomValue", 100);
    if (!IsPs()) f &= ~DWORD{DM_SCALE};
  } else if (!IsPs()) {
    f |= DM_SCALE;
  }
  return SetValue("DMFields", static_cast<int>(f)) == S_OK;
}

bool CModifyDevmode::ClearFieldBit(DWORD bit) {
  int fields = 0;
  if (GetValue("DMFields", &fields) != S_OK) return false;
  return SetValue("DMFields", static_cast<int>(static_cast<DWORD>(fields) & ~bit)) == S_OK;
}

bool CModifyDevmode::WriteCollate(IPrintCoreHelper* helper, HANDLE printer) {
  std::string collate;
  if (GetOption("Collate", &collate) != S_OK) return false;
  if (collate == "Off") return true;
  bool metafile = false;
  if (helper) {
    DEVMODEW* dm = lite_ ? lite_->GetPublicDevmode() : (manager_ ? manager_->GetPublicDevmode() : nullptr);
    PCSTR option = nullptr;
    // A helper that fails or gives no text leaves metafile false; the "MetafileSpool" feature is
    // not asked instead.
    if (dm && helper->GetOption(dm, DWORD{dm->dmSize} + dm->dmDriverExtra, "%MetafileSpooling", &option) == S_OK &&
        option)
      metafile = std::strcmp(option, "True") == 0;
  } else {
    std::string spool;
    if (GetOption("MetafileSpool", &spool) != S_OK) return false;
    metafile = spool == "True";
  }
  std::string platform;
  if (GetOption("pfsst_DevicePF", &platform) != S_OK) return false;
  const DWORD capability = GetCollateCapability(printer);
  if (platform != "Selvor") {
    if (metafile || capability != 0) return true;
    return ClearFieldBit(DM_COLLATE);
  }
  std::string sort;
  // Spooling as a metafile does not help on Selvor: the printer must collate and "ElectronicSort"
  // must be readable and not "Off". With capability 0 the sort is not even read.
  if (capability == 0 || GetOption("ElectronicSort", &sort) != S_OK || sort == "Off") return ClearFieldBit(DM_COLLATE);
  return true;
}

}  // namespace Qvpf
