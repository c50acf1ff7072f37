#pragma once
// A perfect-bound book: binding edge and cut, the body, finishing and cover
// sizes with their size class, the cover's paper, printing and tray, and the
// fine adjustments of trim, cover and image position.
#include <string>

#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

class CPjlItem_PerfectBinding : public CPjlItem {
 public:
  CPjlItem_PerfectBinding(CDeviceModelMgr* manager, JobInfoRecord* job);
  ~CPjlItem_PerfectBinding() override;
  void Make(std::string& out) override;

  // Fills the members; false at the first size, class or option that
  // cannot be read.
  bool ReadSizes();
  // "FORMALSIZE" when the feature's paper is one of the fixed sizes the
  // macro allows, else "CUSTOM"; false when either cannot be read.
  bool GetSizeClass(const std::string& feature, const std::string& macro, std::string* sizeClass);
  bool GetImagePositionShift(LONG* xFront, LONG* xBack, LONG* yFront, LONG* yBack);
  void WriteBodyAndFinishing(std::string& out);
  void WriteCover(std::string& out);
  void WriteShifts(std::string& out);
  void WriteCoverPrinting(std::string& out);
  void WriteCoverTray(std::string& out);
  void WriteFinishingSizeShift(std::string& out);
  void WriteTrimAngleShift(std::string& out);
  void WriteTrimPositionShift(std::string& out);
  void WriteCoverPositionShift(std::string& out);

 private:
  std::string finishingClass_;
  std::string coverClass_;
  std::string bodyClass_;
  LONG finishingSize_[2] = {0, 0};  // shorter edge, longer edge
  LONG coverSize_[2] = {0, 0};
  LONG bodySize_[2] = {0, 0};
  std::string cutMethod_;
  std::string bindingPosition_;
};

}  // namespace Qvpf
