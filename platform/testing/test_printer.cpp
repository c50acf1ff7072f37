/*
 * Registers a driver and then a printer that uses it, in that order because the printer refers to
 * the driver by name. A null result means either step failed; otherwise the caller has to close
 * the handle.
 */
#include "velwin/testing/test_printer.h"

#include "velwin/spooler.h"

namespace velwin::testing {

HANDLE AddTestPrinter(const std::u16string& driverPath, const std::u16string& dependentFiles,
                      const std::u16string& printer, const std::u16string& driver) {
  std::u16string path = driverPath, deps = dependentFiles, printerName = printer, driverName = driver;
  // Together with the string's own terminator this makes the two zeros that end an empty list.
  if (deps.empty()) deps.assign(1, u'\0');
  std::u16string environment = u"Windows x64", port = u"FILE:", processor = u"WinPrint", datatype = u"RAW";
  DRIVER_INFO_3W info3{};
  info3.cVersion = 3;
  info3.pName = driverName.data();
  info3.pEnvironment = environment.data();
  info3.pDriverPath = info3.pDataFile = info3.pConfigFile = path.data();
  info3.pDependentFiles = deps.data();
  if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info3))) return nullptr;
  PRINTER_INFO_2W info2{};
  info2.pPrinterName = printerName.data();
  info2.pDriverName = driverName.data();
  info2.pPortName = port.data();
  info2.pPrintProcessor = processor.data();
  info2.pDatatype = datatype.data();
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info2));
}

}  // namespace velwin::testing
