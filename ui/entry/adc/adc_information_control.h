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

  explicit CADCInfomationControl(IDataMgr* data) : data_(data) {}
  CADCInfomationControl(const CADCInfomationControl&) = delete;
  CADCInfomationControl& operator=(const CADCInfomationControl&) = delete;
  virtual ~CADCInfomationControl() = default;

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
  std::unique_ptr<CADCInterface> backEnd_;
  ValueMap values_;
  std::string platform_;
};

}  // namespace Qvpf
