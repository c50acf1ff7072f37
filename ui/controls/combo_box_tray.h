#pragma once
// The tray list: each tray's name with what the printer reports loaded in
// it (size with feed direction, type and colour) in aligned columns. A
// tray is numbered by its place among the trays the description lists as
// valid, which selects its per-tray settings.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combo_box.h"
#include "tool_tip.h"

namespace Qvpf {

class CTrayInfo {
 public:
  virtual ~CTrayInfo() = default;
  std::u16string type, size, color;
};

class CComboBox_InputBinAndPaperInfo : public CComboBox {
 public:
  CComboBox_InputBinAndPaperInfo(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                 bool autoInformation);

  // The page's tooltip is not used: the box keeps a tooltip of its own.
  bool Initialize(CToolTip* tooltip) override;
  LRESULT Refresh(CMsgInfo* record) override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  void DrawItemIcons(DRAWITEMSTRUCT* item) override;
  void DrawItemText(DRAWITEMSTRUCT* item) override;
  void AttachToolTip(CToolTip* tooltip) override;
  void GetCurrentOptionText(std::u16string* out) override;

  // The tray number of a list position; -1 for an entry without one.
  virtual int GetTrayNumber(unsigned listPosition);
  virtual void BuildValidTrays();
  virtual void LoadValidTrays();
  virtual void BuildTrayInfo();
  virtual std::u16string GetTraySizeText(DWORD tray);
  virtual std::u16string GetTrayTypeText(DWORD tray);
  virtual std::u16string GetTrayColorText(DWORD tray);
  virtual bool HasTrayColor(DWORD tray);
  virtual std::u16string GetAutoPaperTypeText();
  virtual std::u16string GetAutoPaperColorText();
  virtual std::u16string GetBypassPaperTypeText();
  // The caller destroys the icon; null for a keyword other than SEF/LEF.
  virtual HICON LoadFeedDirectionIcon(const std::string& direction);
  virtual void AppendPaddedText(std::u16string* out, const std::u16string& text, int columnWidth);
  virtual void DrawColumnText(DRAWITEMSTRUCT* item, const std::u16string& text, int from, int to);

  const std::vector<std::string>& ValidTrays() const { return validTrays_; }
  bool AutoInformation() const { return autoInformation_; }
  const CTrayInfo* TrayInfoOf(const std::string& keyword) const;
  int TotalWidth() const { return totalWidth_; }
  const std::u16string& SharedSizes() const { return sharedSizes_; }

 private:
  // The column edges of one row: direction icon, then x1 to x4.
  struct Columns {
    int icon, x1, x2, x3, x4;
  };
  Columns ColumnsOf(const DRAWITEMSTRUCT& item, bool hasColor);
  int DialogUnitsX(int units);
  // The adjusted tray number of a raw one, as the per-tray settings take it.
  DWORD SettingTray(int tray);
  std::u16string OhpTypeName();

  std::vector<std::string> validTrays_;
  bool autoInformation_;
  std::map<std::string, std::unique_ptr<CTrayInfo>> trayInfo_;
  int nameColumn_ = 0, typeColumn_ = 0, sizeColumn_ = 0, colorColumn_ = 0, totalWidth_ = 0;
  CToolTip ownTip_;
  std::u16string sharedSizes_;
  bool infoChanged_ = false;
};

}  // namespace Qvpf
