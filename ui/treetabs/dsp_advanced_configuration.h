#pragma once
// The device-configuration tab of the printer's settings: the device
// features as a tree, the TrueType font substitution table (one item per
// TrueType font, offering the device fonts that may replace it), unit texts
// beside the numbers, the DEVMODE-emulation switch from the driver's
// pre-configuration file, and a Defaults that leaves the CAC settings alone.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dsp_tree_tab.h"
#include "watermark/font_substitute.h"

namespace Qvpf {

class CDspAdvancedConfiguration : public CDspTreeTab {
 public:
  // The user item id of a font item.
  static constexpr BYTE kFontItem = 'f';

  CDspAdvancedConfiguration(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission);
  ~CDspAdvancedConfiguration() override;

  LONG OnApplyNow(CPSUICBPARAM* param) override;
  LONG OnSelChanged(CPSUICBPARAM* param) override;
  LONG OnItemFocus(CPSUICBPARAM* param) override;
  void BuildTree() override;
  OPTTYPE* CreateValueEditor(const std::string& feature) override;
  void InsertFeatureNode(const std::string& layout, bool insertAny) override;
  bool ResetToDefaults() override;
  DWORD GetPermissionFlags(const std::string& feature, DisplayState state, BYTE type) override;
  void OnFirstActivate(HWND page) override;

  virtual void InsertFontItems();
  virtual OPTTYPE* BuildFontOptionType();
  // The position of the font's substitute among the device fonts; 0 (no
  // substitution) when it has none or the device font is gone.
  LONG GetSubstituteIndex(const std::u16string& font);

  CFontSubstitute* FontTable() const { return fonts_.get(); }
  const std::map<std::string, std::u16string>& UnitTexts() const { return units_; }

 private:
  // "True" when the driver's pre-configuration file has the DEVMODE
  // emulation's section.
  void DecideDevmodeEmulation();
  // The tab's title: its name text as a format of the printer's name.
  void FormatTitle();

  std::map<std::string, std::u16string> units_;
  std::unique_ptr<CFontSubstitute> fonts_;
  std::vector<std::u16string> deviceFonts_;
  std::vector<std::u16string> trueTypeFonts_;
  OPTTYPE* fontType_ = nullptr;
};

// The tab's title: the pattern's "%s" filled with the printer's name, no
// insert beyond it, cut at a character boundary to 255 units.
std::u16string FormatTreeTabTitle(std::u16string_view pattern, const std::u16string& printer);

}  // namespace Qvpf
