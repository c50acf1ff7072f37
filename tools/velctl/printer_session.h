#pragma once
// One installed printer's model, loaded as the driver's user interface loads
// it: the description through the description set, the core driver of the
// driver's GPD or PPD file, the device-model manager, the constraint,
// layout and resource handlers, and the data manager over them.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "constraint/handler/cst_handler.h"
#include "description/layout/layout_handler.h"
#include "description/resource/resource_handler.h"
#include "devmode_part.h"
#include "model/datamgr/cdata_mgr.h"
#include "storage/devmode/private_devmode.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/coredriver.h"

namespace velctl {

// A failure the user can act on, as every tool reports one.
using velcli::Failure;

class PrinterSession {
 public:
  explicit PrinterSession(const std::string& printer);
  // Begins from `start` (a DEVMODE an application hands over, such as one
  // written earlier) in place of the user's stored one; a DEVMODE the core
  // driver's merge refuses is a Failure that names it as `startName`.
  PrinterSession(const std::string& printer, const std::vector<BYTE>& start, const std::string& startName);
  ~PrinterSession();
  PrinterSession(const PrinterSession&) = delete;
  PrinterSession& operator=(const PrinterSession&) = delete;

  Qvpf::CDataMgr& Data() { return data_; }
  Qvpf::CDeviceModelMgr& Manager() { return *manager_; }
  Qvpf::CCstHandler& Handler() { return *handler_; }
  HANDLE Printer() const { return printer_; }
  const DevmodePart& Devmode() const { return devmodePart_; }
  // The session's DEVMODE: the printing preferences with every change made
  // through the data manager since.
  const std::vector<BYTE>& DevmodeBytes() const { return devmode_; }
  Qvpf::CDeviceDescription_PlugIn* Description() const { return description_; }
  // The core driver's helper, and which core it is (Qvpf::kCoreUnidrv,
  // Qvpf::kCorePostScript).
  IUnknown* Core() const;
  DWORD CoreKind() const { return coreKind_; }
  // A manager over that DEVMODE and its private part, bounded by the bytes
  // held of it (null when the model cannot be built).
  std::unique_ptr<Qvpf::CDeviceModelMgr> MakeManager(DEVMODEW* devmode, Qvpf::PrivatePart privatePart);

 private:
  void Open(const std::string& printer, const std::vector<BYTE>* start, const std::string& startName);
  void BindCore(const std::vector<std::u16string>& dependentFiles);
  // Binds devmode_ as the core helper's current DEVMODE, or unbinds it.
  void BindCurrentDevmode(bool bind);

  HANDLE printer_ = nullptr;
  Qvpf::CDeviceDescription_PlugIn* description_ = nullptr;  // not owned
  IPrintCoreHelperUni* uni_ = nullptr;
  IPrintCoreHelperPS* ps_ = nullptr;
  DWORD coreKind_ = Qvpf::kCoreUnidrv;
  std::vector<BYTE> devmode_;
  DevmodePart devmodePart_;
  std::unique_ptr<Qvpf::CDeviceModelMgr> manager_;
  std::unique_ptr<Qvpf::CCstHandler> handler_;
  std::unique_ptr<Qvpf::CResourceHandler> resources_;
  std::unique_ptr<Qvpf::CLayoutHandler> layout_;
  Qvpf::CDataMgr data_;
};

}  // namespace velctl
