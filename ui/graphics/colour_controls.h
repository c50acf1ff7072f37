#pragma once
// The colour pages' controls: the correction lists and combo boxes that
// only matter in the expert graphics mode, and the Defaults buttons of the
// layout, colour and profile pages.
#include <memory>
#include <string>

#include "button.h"
#include "combo_box.h"
#include "list_box.h"
#include "unit_controls.h"
#include "description/query/feature_queries.h"

namespace Qvpf {

// Hidden and disabled while "GraphicsMode" is "General".
class CCstHandler_GraphicsMode : public CCstHandler_UnitsFollow {
 public:
  CCstHandler_GraphicsMode(ICstHandler* inner, IDataMgr* data)
      : CCstHandler_UnitsFollow(inner, data, "GraphicsMode", "General", false, kCstHide) {}
};

class CListBox_GraphicsMode : public TUnitsControl<CListBox, CCstHandler_GraphicsMode> {
 public:
  CListBox_GraphicsMode(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name)) {}
};

// Stays in sight in the general mode, dimmed with its title.
class CComboBox_RGBColorCorrection : public CComboBox {
 public:
  CComboBox_RGBColorCorrection(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  void UpdateDisplayState(HWND window) override;
};

// PostScript and PCL keep the features stored outside the driver data.
class CButton_DefaultLayoutWatermark : public CButton {
 public:
  using CButton::CButton;
  int RestoreDefault() override;
};

// Both ICC profile paths emptied before the page's features are reset.
class CButton_DefaultColor : public CButton {
 public:
  using CButton::CButton;
  int RestoreDefault() override;
};

class CButton_DefaultProFile : public CButton {
 public:
  using CButton::CButton;
  int RestoreDefault() override;
};

// Empties "MonitorICCSetting" and "InputImageICCSetting".
void ClearProfilePaths(IDataMgr* data);

}  // namespace Qvpf
