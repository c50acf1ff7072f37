#pragma once
// The items that frame every header and footer: universal exit, end of job,
// the language switch and the string code set.
#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

class CPjlItem_Uel : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_EndOfJob : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_EnterLanguage : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

class CPjlItem_StringCodeSet : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
};

}  // namespace Qvpf
