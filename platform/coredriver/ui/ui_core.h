#pragma once
// The stand-in of the core driver's user-interface side: it loads the UI
// plug-in that the printer's plug-in configuration file names
// (OEMConfigFile1) through its class factory, asks for its signature,
// version and helper wishes, publishes the core's helper and its
// IPrintOemDriverUI, and calls the plug-in's methods as the core does for
// the print system and applications: DevMode (within the devmode
// sequence), DeviceCapabilities (with the core's own answer), PrinterEvent,
// UpgradePrinter, QueryJobAttributes, DocumentEvent and CommonUIProp.
//
// The core's helper is the Unidrv one over the driver's GPD file, else the
// PostScript one over its PPD file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "velwin/devcaps.h"
#include "velwin/printoemui.h"
#include "velwin/printticket_provider.h"

namespace velwin::coredriver {

class VELWIN_EXPORT UiCore {
 public:
  // Null with the last error set when the driver has no GPD or PPD file, no
  // plug-in configuration file or UI plug-in, or the plug-in refuses a step.
  static std::unique_ptr<UiCore> Load(HANDLE printer);
  ~UiCore();
  UiCore(const UiCore&) = delete;
  UiCore& operator=(const UiCore&) = delete;

  IPrintOemUI2* PlugIn() const { return oem_; }
  // The published core helper (the Unidrv or the PostScript one).
  IUnknown* Helper() const { return helper_; }
  bool IsPostScript() const { return ps_; }
  DWORD Signature() const { return signature_; }
  HANDLE Printer() const { return printer_; }

  // The DEVMODE as the core builds it with the plug-in's part: defaults
  // when `input` is null, else the input merged (untrusted, `size` bytes).
  HRESULT BuildDevmode(const DEVMODEW* input, DWORD size, std::vector<BYTE>* out);

  // DeviceCapabilities as an application gets it: the plug-in's answer when
  // it gives one, else the core's own. The core alone answers the counts of
  // its paper, bin and resolution lists and duplex from its data file; for
  // anything else the plug-in declines, kDevCapsError with
  // ERROR_NOT_SUPPORTED. `devmode` null: the core's default DEVMODE.
  DWORD DeviceCapabilities(WORD capability, void* output, const DEVMODEW* devmode, DWORD size);
  // The core's own answer (the dwOld the plug-in is given): the count of the
  // data file's options for list capabilities, else 0.
  DWORD CoreCapability(WORD capability);

  HRESULT PrinterEvent(const std::u16string& printerName, INT event, DWORD flags);
  HRESULT UpgradePrinter(const std::u16string& printerName);
  // The spooler's attributes of a job (levels 1 to 4): the core's answer
  // from the DEVMODE, then the plug-in's changes; `info` holds level 4.
  HRESULT QueryJobAttributes(const DEVMODEW* devmode, DWORD size, DWORD level, ATTRIBUTE_INFO_4* info);
  // The event's result as the plug-in answers it; the COM result in `hr`.
  INT DocumentEvent(HDC hdc, INT event, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut, HRESULT* hr);
  // The core's common-UI preparation for its document (OEMCUIP_DOCPROP) or
  // printer (OEMCUIP_PRNPROP) properties; `block` receives what the plug-in
  // left in the parameter block.
  HRESULT CommonUIProp(DWORD mode, DEVMODEW* devmode, OEMCUIPPARAM* block);

  // One round of the core's document (or printer) property sheet with the
  // plug-in, as a user opens it and presses OK, without showing it: INIT,
  // GET_INFO_HEADER, SET_RESULT with `result`, DESTROY. `devmode` is the
  // sheet's DEVMODE (the core's layout; null for the printer's sheet); the
  // plug-in works on a copy, which replaces it only when a result is
  // CPSUI_OK (a page's accepted Apply, or OK); `flags` the parameter
  // block's dwFlags. Each reason's
  // answer lands in `answers` (in that order) and the header's title in
  // `title`. Pages the plug-in adds are not shown.
  struct SheetRun {
    LONG_PTR answers[4] = {};
    std::u16string title;
    INT_PTR ended = 0;  // how a shown sheet was closed: 1 OK, 0 Cancel, -1 not shown
    int results = 0;    // the SET_RESULT calls its pages made
    LONG_PTR pages = 0; // the pages the plug-in added at INIT
    bool applied = false;  // a page's CPSUI_OK result was accepted (Apply or OK)
  };
  HRESULT RunPropertySheet(bool document, std::vector<BYTE>* devmode, DWORD flags, LRESULT result, SheetRun* run);
  // The same sheet shown: INIT (the plug-in adds its pages through the
  // common property sheet callback), GET_INFO_HEADER, the property sheet
  // over those pages, which `drive` works as a user does (each page's
  // CPSFUNC_SET_RESULT reaches the plug-in as SET_RESULT, its answer in
  // answers[2]), DESTROY.
  HRESULT OpenPropertySheet(bool document, std::vector<BYTE>* devmode, DWORD flags,
                            const std::function<void(HWND sheet)>& drive, SheetRun* run);

  // The plug-in's PrintTicket provider as the print system sets it up:
  // made by the plug-in's class factory for CLSID_OEMPTPROVIDER, asked for
  // its versions (1 must be among them), bound to the printer at version 1
  // and given the core's helper. `namespaces` receives the private
  // namespaces it names. One reference in `provider`, to be released
  // before this core goes (the plug-in's module goes with it).
  HRESULT OpenPrintTicketProvider(IPrintOemPrintTicketProvider** provider, std::vector<std::u16string>* namespaces);

 private:
  explicit UiCore(HANDLE printer) : printer_(printer) {}
  bool Start(const std::u16string& folder, const std::u16string& plugIn);
  DWORD CoreExtraSize() const;
  HRESULT Sheet(bool document, std::vector<BYTE>* devmode, DWORD flags, const std::function<void(HWND)>* drive,
                LRESULT result, SheetRun* run);

  HANDLE printer_;
  HMODULE module_ = nullptr;
  std::u16string folder_, plugIn_;
  IPrintOemUI2* oem_ = nullptr;
  IUnknown* helper_ = nullptr;
  IPrintOemDriverUI* driverUi_ = nullptr;
  bool ps_ = false;
  DWORD signature_ = 0;
};

// The core's own IPrintOemDriverUI, with one reference. The PostScript
// core's also answers IPrintCoreUI2 for the printer settings it keeps
// itself ("%PSMemory"), which SaveCoreSettings stores with the printer
// when the sheet's result is accepted.
VELWIN_EXPORT IPrintOemDriverUI* CreateOemDriverUi(bool postScript);
void SaveCoreSettings(IPrintOemDriverUI* driverUi, HANDLE printer);

// The UI plug-in that a plug-in configuration file names ("[OEMFiles]",
// "OEMConfigFile1"); empty when it names none.
VELWIN_EXPORT std::u16string UiPlugInOf(const std::u16string& iniFile);

}  // namespace velwin::coredriver
