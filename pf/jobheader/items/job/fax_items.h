#pragma once
// The fax settings of a job sent to the device's fax: resolution, report,
// send marker, cover sheet and sender, the fax interface's stored
// attribute lines, and the error correction mode.
#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

class CPjlItem_Fax : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;

 private:
  // False when the item must end (the sender name's limit is unreadable).
  bool WriteCoverAndSender(std::string& out);
};

class CPjlItem_FaxEcm : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

}  // namespace Qvpf
