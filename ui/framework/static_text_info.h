#pragma once
// The information texts of the configuration tab: they look the same with
// and without permission.
#include "static_text.h"

namespace Qvpf {

class CStaticText_Info : public CStaticText {
 public:
  using CStaticText::CStaticText;
  DisplayState AdjustStateForPermission(DisplayState state) override { return state; }
};

}  // namespace Qvpf
