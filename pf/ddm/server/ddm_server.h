#pragma once
// The request server of one device context: the management library's
// requests, answered on a copy of the printer's DEVMODE through the
// settings-management device-model manager.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ddm/manager/ddm_manager.h"
#include "ddm/server/ddm_request.h"
#include "storage/devmode/private_devmode.h"
#include "watermark/watermark_settings.h"
#include "velwin/coredriver.h"

namespace Qvpf {

class IDataMgr;

class CDdmServer {
 public:
  // Variant 1 works on the printer's shared settings, 0 on the user's.
  CDdmServer(HANDLE printer, IPrintCoreHelper* core, int variant);
  ~CDdmServer();
  CDdmServer(const CDdmServer&) = delete;
  CDdmServer& operator=(const CDdmServer&) = delete;

  // Answers one request whose header fits the input; false when the
  // request is not one of the server's (the block is then untouched).
  bool Handle(IPrintCoreHelper* core, DdmEscapeRequest* block, DWORD inputSize, bool isPostScript);

  // The settings the device context the requests come through was made
  // with: what a printer that holds none of its own yet (one just
  // installed) is served from. A block that is not a whole DEVMODE is
  // ignored.
  void SetDeviceContextDevmode(std::vector<BYTE> devmode);

  CDeviceModelMgrDdm* Manager() const { return manager_.get(); }
  const std::vector<BYTE>& HeldDevmode() const { return devmode_; }
  int Variant() const { return variant_; }

 private:
  using Data = BYTE*;
  LONG Initialise(bool isPostScript);
  LONG Save(DWORD flags);
  // False when no capability handler is installed in the process.
  bool RenewCapabilities(HANDLE printer, int scope);
  LONG SettingsBlockSize(LONG* size);
  LONG ReadSettingsBlock(Data data, LONG capacity);
  LONG WriteSettingsBlock(const BYTE* data, LONG size, bool isPostScript);
  LONG ReadDevmode(Data data, LONG capacity, DWORD flags);
  LONG ReplaceDevmode(const BYTE* data, LONG size, DWORD flags, bool isPostScript);
  LONG SupportListSize(LONG type, LONG* size);
  LONG ReadSupportList(LONG type, Data data, LONG capacity);
  LONG SoftwareSupport(LONG id);
  LONG DeviceOptions(const BYTE* data, LONG size, bool isPostScript);
  LONG CustomizeFile(const BYTE* data, LONG size, bool isPostScript);
  LONG MarginKeys(std::string* keys);
  LONG MarginSet(const BYTE* data, LONG size, DWORD flags);
  // The watermark name list: predefined names, then the user's, each with
  // its NUL, then a final NUL.
  std::string WatermarkNames() const;
  LONG WatermarkSet(const BYTE* data, LONG size, DWORD flags);
  void LoadWatermarkMaps();
  void LoadFontTable();
  void SaveFontTable(HANDLE printer);
  size_t FontTableSize() const;
  LONG ReadFontTable(BYTE* data, LONG capacity);
  LONG WriteFontTable(const BYTE* data, LONG size);
  void SaveWatermarkMaps();

  bool BuildManager(bool isPostScript);
  void* PrivatePartOf(DEVMODEW* devmode, bool isPostScript);
  // The held DEVMODE's private part, bounded by the held bytes.
  PrivatePart HeldPrivatePart(bool isPostScript);
  void LoadExtras();
  bool DocPropFileName(std::u16string* out);
  void RewriteGlobalDevmode(bool isPostScript);
  DEVMODEW* Held() { return devmode_.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(devmode_.data()); }
  DWORD HeldSize() const { return static_cast<DWORD>(devmode_.size()); }
  // A margin entry's key and feature prefix; false for names that take part
  // in no lookup, -10 through `failed` when its option cannot be read.
  bool MarginEntry(const std::string& name, std::string* key, std::string* prefix, bool* freeEntry, bool* failed);

  HANDLE printer_;              // the device context's, not owned
  IPrintCoreHelper* core_;      // the last one seen, not owned
  int variant_;
  bool isPostScript_ = false;
  std::unique_ptr<CDeviceModelMgrDdm> manager_;
  std::vector<BYTE> devmode_;   // public part and driver extra
  std::vector<BYTE> contextDevmode_;
  // TrueType font -> device font, in the system code page.
  std::map<std::string, std::string> fontTable_;
  std::u16string docPropFile_;
  BYTE exchange_[8] = {};
  std::vector<std::string> marginEntries_;
  std::vector<BYTE> tmb_;
  // Watermarks by name in the system code page; the user's change here
  // until Save.
  std::map<std::string, WatermarkSettings> predefinedWatermarks_;
  std::map<std::string, WatermarkSettings> userWatermarks_;
};

// Renews the printer's cached DeviceCapabilities answers after a save:
// scope 1 the printer's store, 2 the current user's. The capability handler
// lives in the UI plug-in, which installs this once; in a process without
// it a save stores the settings but cannot report success.
using DdmCapabilityRenewal = void (*)(IDeviceModelMgr* manager, bool isPostScript, HANDLE printer, int scope);
void SetDdmCapabilityRenewal(DdmCapabilityRenewal renew);

// The device query of the automatic configuration, which lives in the UI
// plug-in: asks the printer at the address with the community (system code
// page) and writes its answers through the data manager; answers a reason
// 0 (success) to 8. A process without it cannot update device options.
using DdmDeviceQuery = uint32_t (*)(IDataMgr* data, const std::string& address, const std::string& community);
void SetDdmDeviceQuery(DdmDeviceQuery query);

// The server of a device context, made by its first request (kind 0,
// command 1000 on escape 0x1200); null for any other first request.
std::unique_ptr<CDdmServer> CreateDdmServer(HANDLE printer, IPrintCoreHelper* core, DWORD escape, void* block,
                                            DWORD inputSize);
// Every later request of the device context; false when not handled.
bool HandleDdmRequest(CDdmServer* server, IPrintCoreHelper* core, DWORD escape, void* block, DWORD inputSize,
                      bool isPostScript);

}  // namespace Qvpf
