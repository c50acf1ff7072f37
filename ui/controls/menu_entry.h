#pragma once
// Popup menus built from layout items: each entry is a control bound to a
// feature that turns it into menu items and handles the command ids it
// handed out. An option entry lists the feature's options, an action
// entry runs its "*Action:", a popup holds child entries. A menu lives
// only while it is shown.
#include <memory>
#include <string>
#include <vector>

#include "ctrl_base.h"
#include "velwin/menu.h"

namespace Qvpf {

// What a menu entry sets of the items it adds: state, command and type.
inline constexpr UINT kMenuItemMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;

class CMenuEntry : public CCtrlBase {
 public:
  CMenuEntry(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, WORD firstId);
  ~CMenuEntry() override;

  // Menus are built afresh each time they are shown.
  LRESULT Refresh(CMsgInfo*) override { return 0; }

  virtual void Build() { BuildText(); }
  virtual WORD GetNextCommandId() { return nextId_; }
  virtual void InsertInto(HMENU popup);
  virtual bool OnMenuCommand(WORD id) = 0;
  virtual void AddMenuItem(UINT mask, UINT type, UINT state, const std::u16string& text);
  virtual UINT MenuStateFromDisplayState(DisplayState state);
  virtual bool PadToWidth(HWND window, int width);
  virtual void BuildText() = 0;

  WORD GetFirstCommandId() const { return firstId_; }
  size_t ItemCount() const { return items_.size(); }
  const MENUITEMINFOW& Item(size_t i) const { return items_[i]->info; }
  std::u16string ItemText(size_t i) const { return items_[i]->text; }

 protected:
  struct Item_ {
    MENUITEMINFOW info{};
    std::u16string text;
  };
  bool InRange(WORD id) const { return id >= firstId_ && id < nextId_; }
  // The item's text with "&" before its first letter when it has none.
  static std::u16string WithAccessKey(const std::u16string& text);
  // Gives the last record's id back (a separator dropped again).
  void RemoveLastItem();

  WORD firstId_;
  WORD nextId_;
  std::vector<std::unique_ptr<Item_>> items_;
  std::u16string padded_;

  friend class CMenu;
};

class CMenu : public CMenuEntry {
 public:
  using CMenuEntry::CMenuEntry;
  ~CMenu() override { DeleteChildren(); }

  void Build() override;
  void InsertInto(HMENU popup) override;
  bool OnMenuCommand(WORD id) override;
  void BuildText() override;

  // True when a picked command was handled.
  virtual bool TrackPopup(POINT screen);
  virtual bool ShowBelow(HWND window);
  virtual void CreateChildren();
  virtual void DeleteChildren() { children_.clear(); }
  virtual std::u16string GetMenuText();
  virtual const std::vector<std::unique_ptr<CMenuEntry>>& GetChildren() { return children_; }
  virtual void AddChild(std::unique_ptr<CMenuEntry> entry) { children_.push_back(std::move(entry)); }

 protected:
  std::vector<std::unique_ptr<CMenuEntry>> children_;
  std::u16string text_;
};

// The right-click menu of a control or node with a help topic: no item of
// its own, only its layout's action entries and separators.
class CContextMenu : public CMenu {
 public:
  CContextMenu(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, WORD firstId,
               std::string topic)
      : CMenu(context, data, dialog, std::move(name), firstId), topic_(std::move(topic)) {}

  void Build() override { CreateChildren(); }
  void CreateChildren() override;

 private:
  std::string topic_;
};

// An option menu: one item per visible option of the feature.
class CMenuItems : public CMenuEntry {
 public:
  using CMenuEntry::CMenuEntry;
  bool OnMenuCommand(WORD id) override;
  void BuildText() override;

  virtual std::u16string GetItemText(unsigned option);
  virtual bool HasSeparatorAfter(unsigned) { return false; }
  virtual unsigned IndexFromCommandId(WORD id) { return unsigned(id - firstId_); }
};

// One item that runs the feature's "*Action:".
class CMenuAction : public CMenuEntry {
 public:
  using CMenuEntry::CMenuEntry;
  bool OnMenuCommand(WORD id) override;
  void BuildText() override;

  virtual std::u16string GetItemText() { return BuildTitleText(); }
  virtual UINT ApplyDisplayState() { return MenuStateFromDisplayState(GetState()); }
};

// The context menu's help entry: the topic of the control that asked.
class CMenuActionHelp : public CMenuAction {
 public:
  CMenuActionHelp(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, WORD firstId,
                  std::string topic)
      : CMenuAction(context, data, dialog, std::move(name), firstId), topic_(std::move(topic)) {}
  bool OnMenuCommand(WORD id) override;

 private:
  std::string topic_;
};

// The context menu's versions entry: its text is the feature's own name,
// without the mark of an entry that opens a dialog.
class CMenuAction_OpenVersions : public CMenuAction {
 public:
  using CMenuAction::CMenuAction;
  std::u16string BuildTitleText() override;
};

class CMenuSeparator : public CMenuEntry {
 public:
  using CMenuEntry::CMenuEntry;
  bool OnMenuCommand(WORD) override { return false; }
  void BuildText() override { AddMenuItem(kMenuItemMask, MFT_SEPARATOR, 0, std::u16string()); }
};

// The popup menu of that name, made by the control factory, shown below
// the window and deleted again.
void ShowMenuBelow(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name, HWND below);

}  // namespace Qvpf
