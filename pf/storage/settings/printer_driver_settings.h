#pragma once
// The owner of the nine stores of one printer and one DEVMODE: builds them
// from the store rows, gives each its value area, keeps the validity mark of
// the layout caches in the printer's driver data, and loads and saves them
// by operation kind.
#include <array>
#include <memory>
#include <string>

#include "description/dxd/lookup/device_description.h"
#include "storage/preservation/preservation.h"
#include "storage/settings/operation_kind.h"
#include "velwin/devmode.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CPreservingMemory {
 public:
  virtual ~CPreservingMemory() { Free(); }
  virtual void Free();
  void Allocate(DWORD size);
  void Borrow(BYTE* area, DWORD size);
  BYTE* area = nullptr;
  DWORD size = 0;
  bool owned = false;
};

struct PreservationClassRow {
  DWORD index;
  const char* dataType;
  const char* featureType;
  const char* featureProperty;
};

class CPrinterDriverSettings {
 public:
  static constexpr DWORD kStoreCount = 9;
  enum : DWORD { kStateDefault = 0, kStateLoaded = 1, kStateSet = 2, kStateNone = 3 };

  // The stores of a printer for the core driver `coreKind` (kCoreUnidrv,
  // kCorePostScript), which decides the features they keep; the devmode
  // store over `privateDevmode` as AttachDevmode attaches it.
  CPrinterDriverSettings(CDeviceDescription_PlugIn* description, HANDLE printer, void* privateDevmode, DWORD bytes,
                         DWORD coreKind = kCoreUnidrv);
  CPrinterDriverSettings(const CPrinterDriverSettings&) = delete;
  CPrinterDriverSettings& operator=(const CPrinterDriverSettings&) = delete;
  virtual ~CPrinterDriverSettings();

  // The devmode store's values become the part's: `bytes` is how much of
  // it its holder holds. A part whose layout does not fit in the smaller of
  // that and its own size is not attached; the store keeps an area of its
  // own then.
  virtual void AttachDevmode(void* privateDevmode, DWORD bytes);
  virtual HRESULT GetBinaryValue(const char* keyword, BYTE* buffer, DWORD* count);
  virtual HRESULT GetValue(const DEVMODEW* devmode, DWORD size, const char* keyword, const char** out);
  virtual HRESULT SetBinaryValue(const char* keyword, const BYTE* bytes, DWORD count);
  virtual HRESULT SetValue(DEVMODEW* devmode, DWORD size, const char* keyword, const char* text);
  // False when a store could not save what the kind asks of it.
  virtual bool SaveSettings(HANDLE printer, DWORD kind);
  virtual bool LoadSettings(HANDLE printer, DWORD kind);
  virtual DWORD GetFeatureState(DWORD index, const char* keyword);
  virtual bool SelectArea(const DEVMODEW* devmode, DWORD size, DWORD index, BYTE** area);

  bool LoadLayouts(CDeviceDescription_PlugIn* description, HANDLE printer, const PreservationClassRow* rows);

  // The value of a feature kept in the device's settings
  // ("EXTERNAL_PRINTERDATA"), as a settings object over these arguments
  // gives it once loaded with `kind`, read by building only the store that
  // keeps it. False, with nothing read, when the feature is kept in another
  // store, the store gives no value, or the layout caches name another
  // description (only a whole settings object makes them valid again).
  static bool ReadDeviceSetting(CDeviceDescription_PlugIn* description, HANDLE printer, DWORD coreKind, DWORD kind,
                                const char* keyword, std::string* text);

  static const PreservationClassRow* StoreRows();
  // The store that keeps a feature of these storage keywords; kStoreCount
  // for none.
  static DWORD StoreOf(const std::string& dataType, const std::string& featureType, const std::string& property);
  // Access codes a kind gives each store.
  static DWORD SaveCode(DWORD kind, DWORD index);
  static DWORD LoadCode(DWORD kind, DWORD index);

  CPreservation* Store(DWORD index) const { return index < kStoreCount ? stores_[index].get() : nullptr; }
  // Where a store keeps its values under a code, in words.
  static const char* DescribeCode(DWORD index, DWORD code);

 private:
  void HandNamedValues(bool load);
  void FillOwnDevmodeArea();
  void FillDefaults(DWORD index);
  void PrepareStore(DWORD index, CDeviceDescription_PlugIn* description, HANDLE printer,
                    const PreservationClassRow& row);

  DWORD coreKind_;
  std::array<std::unique_ptr<CPreservation>, kStoreCount> stores_;
  std::array<CPreservingMemory, kStoreCount> areas_;
};

// Formats with wvsprintfW's rules into 264 characters and answers whether
// the text is shorter than 260 (a trace point; nothing is kept).
bool FitsMaxPath(const char16_t* format, ...);

}  // namespace Qvpf
