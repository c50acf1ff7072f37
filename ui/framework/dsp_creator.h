#pragma once
// The factory of tabs, setting dialogs and the pages of dialog-run sheets:
// the names it knows get a class of their own, any other name the generic
// host of its layout type.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dsp_dlg.h"

namespace Qvpf {

class CDspCreator {
 public:
  // A row of a factory table: the layout names it knows, the class it makes
  // and how. A row whose class is not built yet has no maker: its names go
  // the way of any other name meanwhile.
  template <class Host>
  struct Row {
    std::vector<std::string_view> names;
    std::string_view className;
    std::unique_ptr<Host> (*make)(CSystemUIInfo* context, IDataMgr* data, const std::string& name, bool permission);
  };
  using TabMaker = decltype(Row<CDspBase>::make);

  // The tab classes live above the framework: the plug-in's entry hands
  // their makers to the tab rows by class name before a sheet is made.
  // False when no tab row names the class.
  static bool RegisterTab(std::string_view className, TabMaker make);
  // The same for the dialog classes.
  static bool RegisterDialog(std::string_view className, TabMaker make);
  // The same for the pages of dialog-run sheets.
  using PageMaker = decltype(Row<CDspPropPage>::make);
  static bool RegisterPage(std::string_view className, PageMaker make);
  template <class Made>
  static std::unique_ptr<CDspPropPage> MakePage(CSystemUIInfo* context, IDataMgr* data, const std::string& name,
                                                bool permission) {
    return std::make_unique<Made>(context, data, name, permission);
  }
  template <class Made>
  static std::unique_ptr<CDspBase> MakeTab(CSystemUIInfo* context, IDataMgr* data, const std::string& name,
                                           bool permission) {
    return std::make_unique<Made>(context, data, name, permission);
  }

  CDspCreator() = default;
  virtual ~CDspCreator() = default;

  // Null when the layout type does not fit. A name the layout does not
  // declare raises the layout's invalid-argument exception, except a tab
  // or dialog that a row makes (known names match first).
  std::unique_ptr<CDspBase> CreateTab(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                      const std::string& name);
  // A dialog-run sheet comes with its pages made.
  std::unique_ptr<CDspBase> CreateDialog(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                         const std::string& name);
  // The layout type is asked first, for every name.
  std::unique_ptr<CDspPropPage> CreatePage(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                           const std::string& name);

  static std::span<const Row<CDspBase>> TabRows();
  static std::span<const Row<CDspBase>> DialogRows();
  static std::span<const Row<CDspPropPage>> PageRows();
};

}  // namespace Qvpf
