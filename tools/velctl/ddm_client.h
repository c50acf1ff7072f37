#pragma once
// A management program's side of the settings-management channel: it holds
// the channel's named mutex, builds request blocks and hands them to the
// printer's request server in this process (as the escape would), and reads
// the settings block that comes back.
#include <memory>
#include <string>
#include <vector>

#include "ddm/server/ddm_server.h"
#include "printer_session.h"

namespace velctl {

// One setting of the settings block: its public ID, type, value bytes.
struct DdmSetting {
  WORD id = 0;
  SHORT type = 0;
  std::vector<BYTE> value;
};

class DdmClient {
 public:
  // Opens the channel on the printer's shared settings (those every user
  // starts from), as a management program run by the administrator does.
  explicit DdmClient(PrinterSession& session);
  ~DdmClient();
  DdmClient(const DdmClient&) = delete;
  DdmClient& operator=(const DdmClient&) = delete;

  // One request; `data` carries what is sent and receives what comes back.
  // Answers the block's result (the sender's preset -10 when unhandled).
  LONG Request(SHORT kind, SHORT command, LONG param, std::vector<BYTE>* data, LONG* size = nullptr);
  // The settings block as the server hands it out; the result of the read.
  LONG ReadSettings(std::vector<DdmSetting>* settings);
  // Writes the settings as one block; the result of the write.
  LONG WriteSettings(const std::vector<DdmSetting>& settings);
  // The feature an ID's adapter names (empty for adapters of several).
  std::string FeatureOf(WORD publicId) const;
  // Stores the settings for the printer, opened again with full access.
  LONG Save() { return Request(Qvpf::kDdmCommand, 1002, 1, nullptr); }

  LONG initialised() const { return initialised_; }

 private:
  PrinterSession& session_;
  HANDLE mutex_ = nullptr;
  std::unique_ptr<Qvpf::CDdmServer> server_;
  LONG initialised_ = Qvpf::kDdmFailed;
};

// Gives a printer that has no default DEVMODE yet the driver's default, as
// the spooler does when the printer is set up.
void EnsurePrinterDevmode(PrinterSession& session);

// The bytes of a settings block and back; false for a block whose entries
// do not lie in its value area.
std::vector<BYTE> BuildSettingsBlock(const std::vector<DdmSetting>& settings);
bool ParseSettingsBlock(const std::vector<BYTE>& block, std::vector<DdmSetting>* settings);

}  // namespace velctl
