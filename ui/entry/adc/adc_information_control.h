#pragma once
// The device query of the user interface: asks a printer for its installed
// equipment and the paper in its trays, and turns the answers into option
// values of the printer's features.
#include <map>
#include <memory>
#include <string>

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

  IDataMgr* data_;
  void* device_ = nullptr;
  std::unique_ptr<CADCInterface> backEnd_;
  ValueMap values_;
  std::string platform_;
};

}  // namespace Qvpf
