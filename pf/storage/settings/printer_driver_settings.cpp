/*
 * Spreads a printer's settings over nine stores that share one index: the rows of kRows, the
 * columns of the code tables and the slots of stores_ and areas_ all go by it. Construction makes
 * the stores, lays them out from the description with default values, then puts store 0 over the
 * caller's DEVMODE or an area of its own. Reading or setting a value asks the stores in index
 * order until one accepts the keyword. Loading and saving first pass names between stores, then
 * give each store the access code its operation kind selects.
 */
#include "storage/settings/printer_driver_settings.h"

#include "storage/devmode/private_devmode.h"

#include <cstdarg>
#include <cstring>

#include "description/fdcache/feature_cache_value.h"
#include "description/text/string_convert.h"
#include "storage/devmode/feature_layout.h"
#include "storage/preservation/printer_data_store.h"
#include "storage/preservation/simple_stores.h"
#include "storage/preservation/user_driver_settings.h"
#include "velwin/spooler.h"
#include "velwin/text.h"

namespace Qvpf {
namespace {

// A null column is not compared. Row order must stay equal to the index, because the rows are also
// reached by position when layouts are loaded.
constexpr PreservationClassRow kRows[CPrinterDriverSettings::kStoreCount] = {
    {0, "OEMDM_MUST", nullptr, nullptr},
    {1, "PRINTERDATA", nullptr, nullptr},
    {2, "EXTERNAL", "DOC_PROPERTY", nullptr},
    {3, "EXTERNAL", "PRINTER_PROPERTY", nullptr},
    {4, "EXTERNAL", "POPUP", nullptr},
    {5, "OEMDM", nullptr, nullptr},
    {6, "TEMPORARY", nullptr, nullptr},
    {7, "EXTERNAL_PRINTERDATA", nullptr, "DEVICE_OPTIONS"},
    {8, "EXTERNAL_PRINTERDATA", nullptr, "DEVICE_COMMUNICATION"},
};

// Access codes by kind (rows) and store (columns; stores 7 and 8 share one).
constexpr BYTE kSaveCodes[10][8] = {
    {7, 0, 7, 1, 7, 7, 7, 6}, {7, 7, 0, 7, 7, 0, 7, 6}, {7, 7, 1, 7, 7, 1, 7, 6}, {7, 7, 1, 7, 7, 4, 7, 6},
    {7, 7, 7, 7, 1, 7, 7, 6}, {2, 7, 7, 7, 7, 2, 7, 7}, {7, 7, 7, 7, 7, 4, 7, 7}, {7, 0, 0, 0, 0, 0, 7, 0},
    {7, 0, 0, 0, 0, 0, 7, 0}, {7, 7, 7, 7, 7, 7, 7, 0},
};
// A kind need not load and save alike: for kind 2, store 1 has 0 here but 7 in kSaveCodes. For
// kind 5 both tables give 2 to stores 0 and 5 and 7 to the rest.
constexpr BYTE kLoadCodes[10][8] = {
    {7, 0, 1, 1, 1, 7, 7, 6}, {7, 0, 0, 1, 1, 0, 7, 6}, {7, 0, 1, 1, 1, 1, 7, 6}, {7, 0, 1, 1, 1, 4, 7, 6},
    {7, 0, 1, 1, 1, 4, 7, 6}, {2, 7, 7, 7, 7, 2, 7, 7}, {9, 9, 9, 9, 9, 4, 9, 9}, {7, 8, 8, 8, 8, 8, 7, 8},
    {7, 0, 0, 0, 0, 0, 7, 0}, {7, 7, 7, 7, 7, 7, 7, 7},
};

// Stores 3 and 4 share a class and differ only by their rows; 7 and 8 differ by the flag as well.
// The default branch is store 8, so a new index needs a case of its own.
std::unique_ptr<CPreservation> MakeStoreOfIndex(DWORD index) {
  switch (index) {
    case 0: return std::make_unique<CPreservation_Devmode>();
    case 1: return std::make_unique<CPreservation_PrinterData_PS>();
    case 2: return std::make_unique<CPreservation_UserInfo_DocProp>();
    case 3:
    case 4: return std::make_unique<CPreservation_UserInfo_UserOnly>();
    case 5: return std::make_unique<CPreservation_NonDev>();
    case 6: return std::make_unique<CPreservation_Temp>();
    case 7: return std::make_unique<CPreservation_UserDriverSettings>(true);
    default: return std::make_unique<CPreservation_UserDriverSettings>(false);
  }
}

// The core kind decides which features a store keeps, so it is set before any layout is loaded.
std::unique_ptr<CPreservation> MakeStore(DWORD index, DWORD coreKind) {
  std::unique_ptr<CPreservation> store = MakeStoreOfIndex(index);
  store->SetCoreKind(coreKind);
  return store;
}

bool Same(const char* a, const std::string& b) { return a && b == a; }

}  // namespace

// Deletes only an owned array; a borrowed one is merely forgotten. Calling it again does nothing,
// since the first call clears both the pointer and the flag.
void CPreservingMemory::Free() {
  if (owned) delete[] area;
  area = nullptr;
  owned = false;
}

void CPreservingMemory::Allocate(DWORD bytes) {
  Free();
  // An empty layout still gets one byte, so the area is not null while the size stays 0. The
  // parentheses zero the bytes.
  area = new BYTE[bytes ? bytes : 1]();
  size = bytes;
  owned = true;
}

// The memory stays the caller's and must outlive its use here. Free has cleared the owned flag, so
// the destructor will not delete it.
void CPreservingMemory::Borrow(BYTE* at, DWORD bytes) {
  Free();
  area = at;
  size = bytes;
}

const PreservationClassRow* CPrinterDriverSettings::StoreRows() { return kRows; }

// The first matching row wins, and an empty type or property stands for the usual one. "EXTERNAL"
// with no feature type gives store 2, with "POPUP" store 4; "EXTERNAL_PRINTERDATA" with
// "DEVICE_COMMUNICATION" fails row 7 on the property and gives 8.
DWORD CPrinterDriverSettings::StoreOf(const std::string& dataType, const std::string& featureType,
                                      const std::string& property) {
  for (const auto& row : kRows) {
    if (!Same(row.dataType, dataType)) continue;
    if (row.featureType && !Same(row.featureType, featureType.empty() ? "DOC_PROPERTY" : featureType)) continue;
    if (row.featureProperty && !Same(row.featureProperty, property.empty() ? "DEVICE_OPTIONS" : property)) continue;
    return row.index;
  }
  return kStoreCount;
}

// The range check comes before the table is touched. Store 8 then reads column 7, as the table has
// only eight columns.
DWORD CPrinterDriverSettings::SaveCode(DWORD kind, DWORD index) {
  if (kind > 9 || index >= kStoreCount) return kAccessNone;
  return kSaveCodes[kind][index >= 7 ? 7 : index];
}

DWORD CPrinterDriverSettings::LoadCode(DWORD kind, DWORD index) {
  if (kind > 9 || index >= kStoreCount) return kAccessNone;
  return kLoadCodes[kind][index >= 7 ? 7 : index];
}

// The index changes the wording for two codes only: user access on store 5, and no access on store
// 0.
const char* CPrinterDriverSettings::DescribeCode(DWORD index, DWORD code) {
  switch (code) {
    case kAccessPrinterData: return "printer data";
    case kAccessUser: return index == 5 ? "printer data (user key while preferences are open)" : "user key";
    case kAccessFavorite: return "favourite";
    case kAccessDocPropFile: return "document-properties file";
    case kAccessDeviceSettings: return "printer data and user copy (newer wins)";
    case kAccessDefaults: return "description default";
    case kAccessNone: return index == 0 ? "devmode" : "memory";
    default: return "unchanged";
  }
}

CPrinterDriverSettings::CPrinterDriverSettings(CDeviceDescription_PlugIn* description, HANDLE printer,
                                               void* privateDevmode, DWORD bytes, DWORD coreKind)
    : coreKind_(coreKind) {
  // The stores must exist before the layouts are loaded, and the layouts before the DEVMODE is
  // attached, because its size check needs the layout size. Without a description the stores stay
  // without layouts, which ReadDeviceSetting relies on.
  for (DWORD i = 0; i < kStoreCount; ++i) stores_[i] = MakeStore(i, coreKind);
  if (description) LoadLayouts(description, printer, kRows);
  if (privateDevmode) {
    AttachDevmode(privateDevmode, bytes);
  } else {
    FillOwnDevmodeArea();
  }
}

// Members are destroyed in reverse order, so areas_ would go before stores_. Releasing the stores
// here ends them while their value areas still exist.
CPrinterDriverSettings::~CPrinterDriverSettings() {
  for (auto& store : stores_) {
    store->Release();
    store.reset();
  }
}

bool CPrinterDriverSettings::LoadLayouts(CDeviceDescription_PlugIn* description, HANDLE printer,
                                         const PreservationClassRow* rows) {
  if (!rows) return false;
  // Every layout is prepared while the mark still names the description the caches were written
  // for; the mark is renewed only afterwards.
  for (DWORD i = 0; i < kStoreCount; ++i) PrepareStore(i, description, printer, rows[i]);
  const DWORD key = description->GetKey();
  bool outcome = true;
  if (!IsFeatureCacheIdMatch(printer, key)) {
    // The key is stored low byte first: 0x5EED0001 becomes 01 00 ED 5E.
    const BYTE bytes[4] = {static_cast<BYTE>(key), static_cast<BYTE>(key >> 8), static_cast<BYTE>(key >> 16),
                           static_cast<BYTE>(key >> 24)};
    // The check value first: a process stopped between the two writes
    // leaves the mark naming the old description, and every layout is
    // built again.
    SetPrinterDataExW(printer, u"PrinterDriverData", kFeatureCacheIdCheckName.data(), REG_BINARY,
                      const_cast<BYTE*>(bytes), 4);
    // This write alone decides the outcome. When it fails, the function returns false and nothing
    // pending is flushed.
    outcome = SetPrinterDataExW(printer, u"PrinterDriverData", kFeatureCacheIdName.data(), REG_BINARY,
                                const_cast<BYTE*>(bytes), 4) == ERROR_SUCCESS;
  }
  // Reached with a true outcome either because the mark already matched or because it has just
  // been renewed. These three stores are the ones whose data type names printer data.
  if (outcome)
    for (DWORD i : {1u, 7u, 8u}) stores_[i]->FlushPending();
  return outcome;
}

// The order matters: the layout gives the size of the area, and the area must exist before
// defaults are written into it. Store 0 gets its area later, from AttachDevmode or
// FillOwnDevmodeArea.
void CPrinterDriverSettings::PrepareStore(DWORD index, CDeviceDescription_PlugIn* description, HANDLE printer,
                                          const PreservationClassRow& row) {
  CPreservation& store = *stores_[index];
  store.LoadLayout(description, printer, row.dataType, row.featureType, row.featureProperty, true);
  if (index == 0) return;  // the devmode store's area is the DEVMODE's
  areas_[index].Allocate(store.GetLayoutSize());
  store.AttachBuffer(areas_[index].area, areas_[index].size);
  FillDefaults(index);
}

// Each check that fails returns false and leaves the caller's text as it was.
bool CPrinterDriverSettings::ReadDeviceSetting(CDeviceDescription_PlugIn* description, HANDLE printer,
                                               DWORD coreKind, DWORD kind, const char* keyword, std::string* text) {
  if (!description || !keyword || !text) return false;
  DxdNodeRef node;
  if (description->FindNode(nullptr, &node, "*Feature:", keyword) != S_OK) return false;
  const char* dataType = GetFeatureAttributeText(description, node, "*OEMDataType:");
  const char* property = GetFeatureAttributeText(description, node, "*FeatureProperty:");
  // The feature type can be left empty because rows 7 and 8 do not compare it. A feature without a
  // property counts as DEVICE_OPTIONS and so belongs to store 7.
  const DWORD index = StoreOf(dataType ? dataType : "", "", property ? property : "");
  if (index != 7 && index != 8) return false;
  // A changed description moves values between every store's layouts: that
  // takes the whole object.
  if (!IsFeatureCacheIdMatch(printer, description->GetKey())) return false;
  // The other stores stay without layouts; none of them keeps a feature of
  // this storage class.
  CPrinterDriverSettings settings(nullptr, printer, nullptr, 0, coreKind);
  // The null description above kept the constructor from loading layouts or touching the mark, so
  // this is the only store prepared.
  settings.PrepareStore(index, description, printer, kRows[index]);
  CPreservation& store = *settings.stores_[index];
  if (!store.FindFeature(keyword, nullptr)) return false;
  // Flush, kind, then load: the same order a whole object follows, so that both give the same
  // value.
  store.FlushPending();
  store.SetKind(kind);
  store.Load(printer, LoadCode(kind, index), kind);
  // The value is copied into the caller's string before the local settings object, and the store
  // with it, is destroyed on return.
  const char* value = nullptr;
  if (store.GetValue(nullptr, keyword, &value) != S_OK || !value) return false;
  *text = value;
  return true;
}

void CPrinterDriverSettings::FillDefaults(DWORD index) {
  // An area starts from the description's defaults: a value read before any
  // load (or under a code without a backing store) is then a default, not
  // whatever option number 0 happens to be.
  for (const auto& [keyword, feature] : stores_[index]->Features()) {
    // Defaults go straight into areas_[index], which must already be allocated to the layout size.
    std::string text;
    feature->GetDefaultText(&text);
    feature->SetText(areas_[index].area, text.c_str());
  }
}

void CPrinterDriverSettings::FillOwnDevmodeArea() {
  // Without a caller's DEVMODE the devmode values live in an area of this
  // object, started from the defaults as a new DEVMODE would be.
  CPreservation& store = *stores_[0];
  areas_[0].Allocate(store.GetLayoutSize());
  store.AttachBuffer(areas_[0].area, areas_[0].size);
  FillDefaults(0);
}

void CPrinterDriverSettings::AttachDevmode(void* privateDevmode, DWORD bytes) {
  CPreservation& store = *stores_[0];
  // Only a part that holds the whole layout, by its own size and by what
  // its holder holds, is attached: the values are read and written at
  // their offsets without further checks.
  const PrivatePart part = BoundPrivatePart(privateDevmode, nullptr, bytes);
  // With a 32-byte header and a layout of 100 bytes, 132 bytes held are enough and 131 are not.
  // The size the part states for itself must reach as far.
  if (!part || part.ValueBytes() < store.GetLayoutSize()) {
    // Values borrowed from an earlier caller's DEVMODE are never read again:
    // that DEVMODE may be gone. The model goes back to an area of its own.
    if (!areas_[0].owned) FillOwnDevmodeArea();
    // An area the object already owns is kept with the values set in it; only a borrowed or absent
    // one is replaced by fresh defaults.
    return;
  }
  // Borrowing deletes any owned area the store still points to, so the store must be attached to
  // the new one at once.
  areas_[0].Borrow(part.Values(), store.GetLayoutSize());
  // The values are the part's own: read, not defaults.
  if (store.AttachBuffer(areas_[0].area, areas_[0].size)) store.SetAllStates(CFeatureOnDevmode::kStateLoaded);
}

// True with the area left null means that the store uses its own attached area. False leaves out
// store 0 alone; callers go on to the others.
bool CPrinterDriverSettings::SelectArea(const DEVMODEW* devmode, DWORD size, DWORD index, BYTE** area) {
  if (!devmode || index != 0) return true;
  // The size must exceed the layout and header together, not merely equal them.
  if (size <= stores_[0]->GetLayoutSize() + kPrivateDevmodeHeaderSize) return false;
  // Another DEVMODE's values: its private part, as far as the DEVMODE holds.
  if (size < DWORD{devmode->dmSize} + devmode->dmDriverExtra) return false;
  // The const is dropped because SetValue comes through here too and writes to the area returned.
  const PrivatePart part = GetPrivatePart(const_cast<DEVMODEW*>(devmode), coreKind_);
  if (!part || part.ValueBytes() < stores_[0]->GetLayoutSize()) return false;
  *area = part.Values();
  return true;
}

// A keyword held by two stores is answered by the lower index. When none accepts it, the result is
// that of the last store asked.
HRESULT CPrinterDriverSettings::GetValue(const DEVMODEW* devmode, DWORD size, const char* keyword, const char** out) {
  HRESULT result = E_FAIL;
  for (DWORD i = 0; i < kStoreCount; ++i) {
    BYTE* area = nullptr;
    if (!SelectArea(devmode, size, i, &area)) continue;
    result = stores_[i]->GetValue(area, keyword, out);
    if (SUCCEEDED(result)) break;
  }
  return result;
}

// With a DEVMODE given, a store 0 value is written into that DEVMODE and not the attached one; the
// other stores still write to their own areas.
HRESULT CPrinterDriverSettings::SetValue(DEVMODEW* devmode, DWORD size, const char* keyword, const char* text) {
  HRESULT result = E_FAIL;
  for (DWORD i = 0; i < kStoreCount; ++i) {
    BYTE* area = nullptr;
    if (!SelectArea(devmode, size, i, &area)) continue;
    result = stores_[i]->SetValue(area, keyword, text);
    if (SUCCEEDED(result)) break;
  }
  return result;
}

// Binary values are kept as hex text, so they pass through the same stores as any other value.
// Only the object's own areas are searched.
HRESULT CPrinterDriverSettings::GetBinaryValue(const char* keyword, BYTE* buffer, DWORD* count) {
  for (const auto& store : stores_) {
    const char* text = nullptr;
    if (store->GetValue(nullptr, keyword, &text) == S_OK) return HexToBytes(text ? text : "", buffer, count);
  }
  return E_FAIL;
}

HRESULT CPrinterDriverSettings::SetBinaryValue(const char* keyword, const BYTE* bytes, DWORD count) {
  // A null pointer is accepted only with a zero count.
  if (!bytes && count) return E_FAIL;
  const std::string hex = BytesToHex(bytes, count);
  for (const auto& store : stores_)
    if (store->SetValue(nullptr, keyword, hex.c_str()) == S_OK) return S_OK;
  return E_FAIL;
}

// Some stores need a name that another store holds as a value. Stores 0 and 5 get the favourite's
// name, being the two with a favourite code for kind 5. Only a null text is held back, so an empty
// name is passed on as well.
void CPrinterDriverSettings::HandNamedValues(bool load) {
  const char* text = nullptr;
  if (stores_[6]->GetValue(nullptr, "SettingName", &text) == S_OK && text) {
    stores_[0]->SetNamedValue(u"SettingName", Utf8ToWString(text));
    stores_[5]->SetNamedValue(u"SettingName", Utf8ToWString(text));
  }
  // Store 5 alone has code 4 in the tables, for kinds 3, 4 and 6, so the file name goes only
  // there.
  if (stores_[0]->GetValue(nullptr, "DocPropFileName", &text) == S_OK && text)
    stores_[5]->SetNamedValue(u"DocPropFileName", Utf8ToWString(text));
  if (load && stores_[0]->GetValue(nullptr, "PrinterPreference", &text) == S_OK && text)
    stores_[5]->SetNamedValue(u"PrinterPreference", Utf8ToWString(text));
}

// Names are handed over first because the stores need them to find their place. One store's
// failure does not stop the rest: the user's values can be kept even where the printer's may not
// be changed.
bool CPrinterDriverSettings::SaveSettings(HANDLE printer, DWORD kind) {
  HandNamedValues(false);
  bool all = true;
  for (DWORD i = 0; i < kStoreCount; ++i) {
    // SaveAll takes no kind, so stores 7 and 8 must be told it beforehand.
    if (i >= 7) stores_[i]->SetKind(kind);
    if (!stores_[i]->SaveAll(printer, SaveCode(kind, i))) all = false;
  }
  return all;
}

// Answers true whatever the stores found; GetFeatureState tells how a value came about. The names
// passed on are those held before this load, not ones it brings in.
bool CPrinterDriverSettings::LoadSettings(HANDLE printer, DWORD kind) {
  HandNamedValues(true);
  for (DWORD i = 0; i < kStoreCount; ++i) {
    if (i >= 7) stores_[i]->SetKind(kind);
    stores_[i]->Load(printer, LoadCode(kind, i), kind);
  }
  return true;
}

// An index outside the nine stores gives the same state as no feature.
DWORD CPrinterDriverSettings::GetFeatureState(DWORD index, const char* keyword) {
  if (index >= kStoreCount) return kStateNone;
  return stores_[index]->GetFeatureState(keyword);
}

// A text of 259 characters passes and one of 260 does not. A negative length counts as empty and
// passes. The cut at 263 cannot change the answer, as it lies above the limit.
bool FitsMaxPath(const char16_t* format, ...) {
  if (!format) return false;
  // wvsprintfW writes at most 1,024 characters; the text is cut at 263.
  WCHAR buffer[1025] = {};
  va_list args;
  va_start(args, format);
  const int length = wvsprintfW(buffer, format, args);
  va_end(args);
  const int kept = length < 0 ? 0 : (length > 263 ? 263 : length);
  return kept < 260;
}

}  // namespace Qvpf
