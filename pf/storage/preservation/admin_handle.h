#pragma once
// The stores that keep values in printer data write them with full access,
// whatever access the caller's handle has.
#include <string>

#include "description/driver/printer_data.h"
#include "velwin/spooler.h"

namespace Qvpf {

// Runs `work` on the printer opened again by name with full access; does
// nothing when the printer cannot be opened so.
template <typename F>
void WithAdminHandle(HANDLE printer, F work) {
  PrinterInfoHolder info{nullptr, printer, 4};
  if (!LoadPrinterInfo(info)) return;
  const auto* p4 = reinterpret_cast<const PRINTER_INFO_4W*>(info.buffer.get());
  std::u16string name = p4->pPrinterName ? p4->pPrinterName : u"";
  FreePrinterInfo(info);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE admin = nullptr;
  if (!OpenPrinterW(name.data(), &admin, &defaults)) return;
  work(admin);
  ClosePrinter(admin);
}

}  // namespace Qvpf
