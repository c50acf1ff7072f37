#pragma once
// How the job is delivered: duplex and binding edge, manual duplex, offset
// stacking, face, output bin and page order, slip sheets, separators,
// banner, copies and the place in a sequence of documents.
#include <string_view>

#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

VEL_PJL_ITEM(CPjlItem_Duplex);
VEL_PJL_ITEM(CPjlItem_ManualDuplex);
VEL_PJL_ITEM(CPjlItem_OCSN);
VEL_PJL_ITEM(CPjlItem_PODR);
VEL_PJL_ITEM(CPjlItem_SPRT);
VEL_PJL_ITEM(CPjlItem_BANR);
VEL_PJL_ITEM(CPjlItem_Copies);
VEL_PJL_ITEM(CPjlItem_MDOC);

class CPjlItem_FACE : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  void WriteAutoFace(std::string& out);
  // Coil-punched tab or coated paper leaves the device face up.
  bool NeedsFaceUp();
  static bool IsTabPaper(std::string_view paperType);
};

class CPjlItem_SlipSheet : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  void WriteFeeder(std::string& out);
};

}  // namespace Qvpf
