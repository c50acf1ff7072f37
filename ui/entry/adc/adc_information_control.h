#pragma once
// The device query of the user interface: asks a printer for its installed
// equipment and the paper in its trays, and turns the answers into option
// values of the printer's features.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adc_interface.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {

class CADCInfomationControl {
 public:
  // Feature name to option text, ordered by byte comparison.
  using ValueMap = std::map<std::string, std::string>;

  // Modes of a query, as the configuration library takes them.
  enum : int16_t { kModeInteractive = 1, kModeAddressOnly = 2, kModeSilent = 3 };

  CADCInfomationControl(HWND owner, IDataMgr* data, int32_t connectType, bool report)
      : data_(data), owner_(owner), connectType_(connectType), report_(report) {}
  explicit CADCInfomationControl(IDataMgr* data) : CADCInfomationControl(nullptr, data, 0, true) {}
  CADCInfomationControl(const CADCInfomationControl&) = delete;
  CADCInfomationControl& operator=(const CADCInfomationControl&) = delete;
  virtual ~CADCInfomationControl() = default;

  // One query: chooses the back end, opens and selects the device, reads
  // its address back into `address` and, unless only the address was
  // wanted, writes the device's values into the features. 0 on success
  // (8 counts as success for single calls), else the back end's code.
  virtual uint32_t Execute(int16_t mode, std::string* address);
  // An interactive query with its report in "ADCResult" and the
  // bidirectional-communication feature.
  virtual void ExecuteAndReport(std::string* address);
  // Reads the device's address (and, interactively, its community) back.
  virtual bool ReadAddress(uint32_t result);
  // False when a locked feature stopped the update; nothing is written then.
  virtual bool ApplyDeviceValues();
  // A silent query of the given address and community (system code page),
  // restoring both features afterwards as the callers expect.
  uint32_t QueryDeviceAndUpdate(const std::string& address, const std::string& community);
  bool IsLocalPort();
  // Starts the status monitor registered for a printer on a local port,
  // with the printer's name; false when none is registered or it won't start.
  bool LaunchLocalStatusMonitor();
  // What the last ApplyDeviceValues wrote, in order, and whether the model
  // took it (a feature or option the model lacks is not taken).
  struct WrittenValue {
    std::string feature, option;
    bool taken;
  };
  const std::vector<WrittenValue>& Written() const { return written_; }

  // The rule of each installable option named (in the model's
  // "InstallableOptionList"), in order, into the value map; names without
  // a rule are skipped.
  void MapInstallableOptions(const std::vector<std::string>& features);
  void MapDualColorPrint();
  // "True", "False", or empty when the device does not answer.
  std::string GetBooleanText(const char* value);
  void MapBoolean(const std::string& feature, const char* value);
  void MapRomVersion();
  DWORD GetRomLimit(const std::string& option);
  // "major.minor.revision" packed as 0xMMMMmmrr; more than 31 characters: 0.
  static DWORD ParseVersion(const std::string& text);
  void MapInstalledMemory();
  void MapTrayComposition();
  void MapHcfTray();
  void MapFinisher();
  void MapHolePunch();
  void MapNormalPaperCreepSize();
  void MapThickPaperCreepSize();

  const ValueMap& Values() const { return values_; }

  // The six per-tray features of every tray the device reports ("PaperSize_Tray3", ...).
  // 0 with `out` filled; E_FAIL, `out` empty, when the trays cannot be read.
  HRESULT MapTrayMedia(ValueMap* out);
  // The "PaperSize" option of a tray's paper: by the device's media-size
  // code when it gives one, else by the dimensions; "*Size:small,large"
  // when none fits, "*Undefined" without dimensions.
  std::string FindPaperSizeOption(long feed, long acrossFeed, long mediaSizeCode);
  std::string MapPaperType(const std::string& mediaType);
  std::string MapPaperColor(const std::string& mediaColor);
  // The first option whose "TarvelName" is the device's text.
  bool FindOptionByTarvelName(const std::string& feature, const std::string& text, std::string* option);
  bool IsOptionHidden(const std::string& feature, const std::string& option);
  void ClearCustomNames();

 protected:
  // The back end for a network or a local printer.
  virtual std::unique_ptr<CADCInterface> MakeBackEnd(bool local);
  bool Prepare();
  bool ReadPrinterInfo();
  uint32_t Connect();
  bool IsLocalAdcSupported();
  bool LockedFeatureRefuses();
  void WriteOption(const std::string& feature, const std::string& option);
  void SetCapsChanged();

  // Keeps the text in brackets of a custom media text ("customPaper2(Name)")
  // in the option's custom-name feature.
  std::string MapMedia(std::string text, const char* customPrefix, const char* feature, bool paperType);
  void StoreCustomName(const std::string& option, const std::string& name);
  // An integer the device answers (0 or 8 count as answered).
  bool QueryInteger(const char* value, int32_t* out);
  // The first "DefaultOption" value of a feature; empty without one.
  std::string DefaultOption(const std::string& feature);
  void MapCreepSize(const char* feature, const char* value);

  IDataMgr* data_;
  void* device_ = nullptr;
  HWND owner_ = nullptr;
  uint16_t language_ = 0;
  int16_t mode_ = 0;
  int16_t mediaInfoType_ = 0;
  std::string deviceLibrary_;
  std::string objectPrefix_;
  std::string libraryPath_;
  std::string addressLibrary_;
  std::string driverName_;
  std::string portName_;
  std::string networkAddress_;
  std::string community_;
  std::unique_ptr<CADCInterface> backEnd_;
  ValueMap values_;
  std::string platform_;
  bool local_ = false;
  bool localKnown_ = false;
  int32_t connectType_ = 0;
  bool report_ = true;
  std::vector<WrittenValue> written_;
};

// The query a settings-management request asks for (device options): a
// silent query of the address with the community; its result is the
// request's reason.
uint32_t RunDdmDeviceQuery(IDataMgr* data, const std::string& address, const std::string& community);

}  // namespace Qvpf
