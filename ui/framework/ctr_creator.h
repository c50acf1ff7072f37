#pragma once
// The control factory: one control object for one layout item of a page
// or dialog, chosen by the item's name, else by its layout type number.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ctrl_base.h"

namespace Qvpf {

class CMenuEntry;

class CCtrCreator {
 public:
  CCtrCreator(CSystemUIInfo* context, IDataMgr* data) : context_(context), data_(data) {}
  virtual ~CCtrCreator() = default;
  CCtrCreator(const CCtrCreator&) = delete;
  CCtrCreator& operator=(const CCtrCreator&) = delete;

  // Null for an item no control class is made for. An item the layout does
  // not declare raises the layout's invalid-argument exception.
  virtual std::unique_ptr<CCtrlBase> CreateControl(const std::string& name, HWND dialog, const std::string& page,
                                                   void* controlContext);
  // A built menu entry (26 popup, 27 entry, 28 separator) or null; a
  // type-27 entry whose feature the constraints hide is never made.
  virtual std::unique_ptr<CMenuEntry> CreateMenuEntry(HWND dialog, int type, const std::string& name, WORD firstId);
  virtual std::unique_ptr<CMenuEntry> CreateMenuEntryByType(HWND dialog, int type, const std::string& name,
                                                            WORD firstId);
  virtual std::unique_ptr<CMenuEntry> CreateNamedMenuEntry(HWND dialog, int type, const std::string& name,
                                                           WORD firstId);
  virtual std::unique_ptr<CCtrlBase> CreateControlByType(const std::string& name, HWND dialog,
                                                         const std::string& page);
  // An item of the named-control table, or null for a name it does not hold
  // or whose class is not built yet (its layout type makes it meanwhile).
  std::unique_ptr<CCtrlBase> CreateNamedControl(const std::string& name, HWND dialog, const std::string& page,
                                                void* controlContext = nullptr);
  // Layout type 12 by the feature's "*InputType:".
  std::unique_ptr<CCtrlBase> CreateEditByInputType(const std::string& name, HWND dialog);
  // Layout type 21: an action, option-stepping or plain clickable bitmap by
  // the feature's "*Action:" and options.
  std::unique_ptr<CCtrlBase> CreateClickBitmap(const std::string& name, HWND dialog);

  // The feature controls live above the framework: the plug-in's entry
  // registers their makers by item name before a sheet is made; a row of
  // the named table without a maker of its own takes the one registered for
  // the item's name, or else the one registered for its class name (a name
  // the table does not hold stays a generic item).
  using ControlMaker = std::unique_ptr<CCtrlBase> (*)(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                      const std::string& name, const std::string& page);
  static void RegisterControl(std::string_view name, ControlMaker make);
  template <class Made>
  static std::unique_ptr<CCtrlBase> MakeControl(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                const std::string& name, const std::string& page) {
    return std::make_unique<Made>(context, data, dialog, name, page);
  }

  // A row of the named-control table: the item names it binds, the class it
  // makes and how. A row without a maker names a class not built yet (or
  // one the plug-in's entry registers by item name). A row with a condition
  // applies only when the condition holds; the first row of a name that
  // applies decides.
  struct NamedRow {
    std::vector<std::string_view> names;
    std::string_view className;
    ControlMaker make;
    bool (*applies)(IDataMgr* data, void* controlContext) = nullptr;
  };
  static std::span<const NamedRow> NamedControlRows();

  // A row of the named menu entries, of one layout type (26 popup, 27
  // entry); a row without a maker names a class not built yet (or one
  // registered by entry name).
  using MenuMaker = std::unique_ptr<CMenuEntry> (*)(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                    const std::string& name, WORD firstId);
  struct MenuRow {
    int type;
    std::vector<std::string_view> names;
    std::string_view className;
    MenuMaker make;
  };
  static std::span<const MenuRow> NamedMenuRows();
  // Menu entries of classes above the framework: a row without a maker
  // takes the one registered for the entry's name.
  static void RegisterMenuEntry(std::string_view name, MenuMaker make);
  static MenuMaker RegisteredMenuEntry(const std::string& name);
  template <class Made>
  static std::unique_ptr<CMenuEntry> MakeMenuEntry(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                   const std::string& name, WORD firstId) {
    return std::make_unique<Made>(context, data, dialog, name, firstId);
  }

 private:
  CSystemUIInfo* context_;
  IDataMgr* data_;
};

}  // namespace Qvpf
