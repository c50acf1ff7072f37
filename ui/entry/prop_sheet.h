#pragma once
// The plug-in's side of the core driver's property sheets: the context
// every page asks for (printer, sheet kind, permission), and the sheet
// object that answers the sheet protocol (INIT, GET_INFO_HEADER,
// SET_RESULT, DESTROY). At SET_RESULT the settings are made whole (the
// document-properties file of an application, the printing-preference
// mark, the output bin), stored by the sheet's kind, and the capability
// answers refreshed.
// The pages are the display framework's tabs of the layout's "DOCPROP" or
// "DEVPROP" item, added at INIT and deleted at DESTROY. The special-pages
// lists and rule store of the data manager go with the sheet: the next
// sheet reads its own stored list, never this one's unsaved edits.
#include <memory>
#include <string>
#include <vector>

#include "dsp_base.h"
#include "model/datamgr/cdata_mgr.h"
#include "system_ui_info.h"
#include "velwin/printoemui.h"

namespace Qvpf {

class CPropSheet {
 public:
  CPropSheet(HANDLE comPropSheet, const OEMUIPSPARAM* parameters, PFNCOMPROPSHEET callback, int uiKind,
             IDataMgr* data)
      : info_(comPropSheet, parameters, callback, uiKind), data_(data) {}
  virtual ~CPropSheet();
  CPropSheet(const CPropSheet&) = delete;
  CPropSheet& operator=(const CPropSheet&) = delete;

  // The common protocol: SetLastError(87) and 0 for a bad block.
  LONG_PTR PropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam);
  virtual LONG_PTR OnInit();
  virtual LONG_PTR OnSetResult(PPROPSHEETUI_INFO info, SETRESULT_INFO* result);
  virtual LONG_PTR OnDestroy();
  virtual LONG_PTR AddPages();

  CSystemUIInfo& Info() { return info_; }

 protected:
  void ApplyOutputBin();
  void PrecomputeCapabilities(int sheetKind, HANDLE printer);

  CSystemUIInfo info_;
  IDataMgr* data_;
  std::vector<std::unique_ptr<CDspBase>> tabs_;
};

class CDocumentPropSheet : public CPropSheet {
 public:
  using CPropSheet::CPropSheet;
  LONG_PTR OnInit() override;
};

class CDevicePropSheet : public CPropSheet {
 public:
  using CPropSheet::CPropSheet;
};

}  // namespace Qvpf
