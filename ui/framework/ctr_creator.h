#pragma once
// The control factory: one control object for one layout item of a page
// or dialog, chosen by the item's name, else by its layout type number.
#include <memory>
#include <string>
#include <string_view>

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
  // An item of the named-control table, or null for a name it does not hold.
  std::unique_ptr<CCtrlBase> CreateNamedControl(const std::string& name, HWND dialog, const std::string& page);
  // Layout type 12 by the feature's "*InputType:".
  std::unique_ptr<CCtrlBase> CreateEditByInputType(const std::string& name, HWND dialog);
  // Layout type 21: an action, option-stepping or plain clickable bitmap by
  // the feature's "*Action:" and options.
  std::unique_ptr<CCtrlBase> CreateClickBitmap(const std::string& name, HWND dialog);

  // The feature controls live above the framework: the plug-in's entry
  // registers their makers by item name before a sheet is made; the named
  // table asks them where those names stood in it.
  using ControlMaker = std::unique_ptr<CCtrlBase> (*)(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                      const std::string& name, const std::string& page);
  static void RegisterControl(std::string_view name, ControlMaker make);
  template <class Made>
  static std::unique_ptr<CCtrlBase> MakeControl(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                const std::string& name, const std::string& page) {
    return std::make_unique<Made>(context, data, dialog, name, page);
  }

 private:
  CSystemUIInfo* context_;
  IDataMgr* data_;
};

}  // namespace Qvpf
