#pragma once
// The job header maker: runs the items of a header or a footer in their
// fixed order for the job's style and page-description language.
#include <string>

#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

class CJclMakerBase {
 public:
  virtual ~CJclMakerBase() = default;
  virtual bool MakeHeader(std::string& out) {
    (void)out;
    return true;
  }
  virtual bool MakeFooter(std::string& out) {
    (void)out;
    return true;
  }
};

class CPjlMaker : public CJclMakerBase {
 public:
  CPjlMaker(CDeviceModelMgr* manager, JobInfoRecord* job, const PjlExtraData* extra = nullptr);

  bool MakeHeader(std::string& out) override;
  bool MakeFooter(std::string& out) override;

  void SetStyle(PjlStyle style) { style_ = style; }
  PjlStyle GetStyle() const { return style_; }
  LONG GetPdlKind() const { return pdl_; }
  void SetExtraData(const PjlExtraData* extra) { extra_ = extra; }

 private:
  void ReadPdlKind();
  // False when the item failed the header.
  template <typename Item>
  bool RunItem(std::string& out, bool withExtra = false);
  // Runs the header's table of items (pjl_maker.cpp) in order.
  bool MakeItems(std::string& out);
  struct ItemStep;

  CDeviceModelMgr* manager_;
  JobInfoRecord* job_;
  PjlStyle style_ = kPjlStyleJobAttr;
  // 0 also when "PDLKind" cannot be read or names no known language.
  LONG pdl_ = kPdlPostScript;
  const PjlExtraData* extra_;
};

}  // namespace Qvpf
