#pragma once
// The picture beside an exception's duplex choice: a click steps to the
// next option; while several exceptions are edited at once it shows the
// "no change" picture until one option is chosen for all of them.
#include <string>

#include "bitmap_ctrl.h"

namespace Qvpf {

class CSelectOptionBitmap_NoChange : public CSelectOptionBitmap {
 public:
  CSelectOptionBitmap_NoChange(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               std::string /*page*/)
      : CSelectOptionBitmap(context, data, dialog, std::move(name)) {}

  bool Initialize(CToolTip* tooltip) override;
  int GetBitmapId() override;
  virtual bool IsNoChangeMode();
};

// The picture of the "no change" entry.
inline constexpr int kSPNoChangeBitmap = 54227;

}  // namespace Qvpf
