#pragma once
// Operation kinds: what a load or save of the settings is for. Each kind
// selects one backing store per settings store.
#include "velwin/win_types.h"

namespace Qvpf {

enum OperationKind : DWORD {
  kOpDeviceSheet = 0,        // printer properties; the devmode emulation after a merge
  kOpPrinterDefaults = 1,    // document defaults kept for every user of the printer
  kOpPreferences = 2,        // the printing-preferences sheet
  kOpDocumentProperties = 3, // an application's document properties
  kOpPrintTime = 4,          // the job-attribute query
  kOpFavorite = 5,           // the favourite named by "SettingName"
  kOpDocPropFile = 6,        // the document-properties file again
  kOpDefaults = 7,           // the description's defaults (save: to the printer's data)
  kOpPrinterData = 8,        // the printer's driver data
  kOpDeviceSettings = 9,     // the device settings alone
};

}  // namespace Qvpf
