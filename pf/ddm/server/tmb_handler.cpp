/*
 * Reads the printer's name and the language matching its current settings, yet answers its users
 * with fixed values: interaction off, no data, check failed. LoadData fills the two stored
 * strings, and none of the answers depends on them.
 */
#include "ddm/server/tmb_handler.h"

#include <vector>

#include "description/text/string_convert.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/spooler.h"

namespace Qvpf {

CTmbHandler::CTmbHandler(HANDLE printer, IDataMgr* data) : printer_(printer), data_(data) {}

CTmbHandler::~CTmbHandler() = default;

bool CTmbHandler::IsInteractionEnabled() {
  // The keyword is read, and the answer stays no: enabling the interaction
  // needs a definition of the data it would exchange.
  std::string capability;
  if (data_) data_->GetDescriptionString("*CapSupport_ENABLE_TMB_INTERACTION:", &capability);
  return false;
}

std::string CTmbHandler::LanguageName() {
  std::string pdl;
  if (!data_ || data_->GetOption("PDLKind", &pdl) != S_OK) return {};
  if (pdl == "DQZ") return "VOLMA";
  if (pdl == "PCL") return "PCLXL";
  if (pdl == "RQTM") return "RQTM";
  return {};
}

int CTmbHandler::LoadData() {
  DWORD needed = 0;
  // The sizing call reports the bytes needed; if that stays 0, the real read is skipped and the
  // name stays empty. The structure's name pointer leads into the same buffer, so it is converted
  // while the buffer lives.
  GetPrinterW(printer_, 4, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (needed && GetPrinterW(printer_, 4, info.data(), needed, &needed)) {
    const auto* printer = reinterpret_cast<const PRINTER_INFO_4W*>(info.data());
    if (printer->pPrinterName) printerName_ = WStringToAnsi(printer->pPrinterName);
  }
  language_ = LanguageName();
  return 2;
}

int CTmbHandler::Check() { return -1; }

bool CTmbHandler::HasData() { return false; }

}  // namespace Qvpf
