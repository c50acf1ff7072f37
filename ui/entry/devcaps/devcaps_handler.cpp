#include "devcaps/devcaps_handler.h"

#include <cstring>
#include <iterator>

#include "description/driver/printer_data.h"
#include "description/system/system_queries.h"
#include "devcaps/bin_caps.h"
#include "devcaps/paper_caps.h"
#include "devcaps/value_caps.h"
#include "storage/devmode/private_devmode.h"
#include "velwin/printoemui.h"
#include "velwin/spooler.h"

namespace Qvpf {
namespace {

constexpr const char* kChangeFeatures[] = {"CapsOtherChanged", "CapsInputBinsChanged", "CapsExtentChanged",
                                           "CapsPapersChanged"};

}  // namespace

CDevCaps_Handler::CDevCaps_Handler(IDeviceModelMgr* manager, bool ps, HANDLE printer, bool stampPrinter)
    : manager_(manager), ps_(ps), printer_(printer), cache_(std::make_unique<CDevCapsCache>(printer, stampPrinter)) {}

CDevCaps_Handler::CDevCaps_Handler(bool ps, HANDLE printer) : ps_(ps), printer_(printer) {}

CDevCaps_Handler::~CDevCaps_Handler() = default;

CDevCaps* CDevCaps_Handler::FindCaps(WORD index) {
  for (const auto& caps : caps_)
    if (caps->IsMyIndex(index)) return caps.get();
  return CreateCaps(index);
}

CDevCaps* CDevCaps_Handler::CreateCaps(WORD index) {
  CDevCapsCache* cache = cache_.get();
  std::unique_ptr<CDevCaps> caps;
  switch (index) {
    case DC_PAPERS:
    case DC_PAPERSIZE:
    case DC_PAPERNAMES:
      if (ps_)
        caps = std::make_unique<CDevCap_PaperCaps_PS>(manager_, cache, DevCapsFullReplacement, printer_);
      else
        caps = std::make_unique<CDevCap_PaperCaps_Uni>(manager_, cache, DevCapsFullReplacement, printer_);
      break;
    case DC_MINEXTENT:
    case DC_MAXEXTENT: caps = std::make_unique<CDevCap_xxxExtentCaps>(manager_, cache, S_OK); break;
    case DC_BINS:
    case DC_BINNAMES: caps = std::make_unique<CDevCap_InputBinCaps>(manager_, cache, DevCapsFullReplacement); break;
    case DC_DUPLEX: caps = std::make_unique<CDevCap_Duplex>(manager_, cache, S_OK); break;
    case DC_ENUMRESOLUTIONS:
      caps = std::make_unique<CDevCap_EnumResolutions>(manager_, cache, DevCapsFullReplacement);
      break;
    case DC_TRUETYPE: caps = std::make_unique<CDevCap_TrueType>(manager_, nullptr, S_OK); break;
    case DC_ORIENTATION: caps = std::make_unique<CDevCap_OrientationCaps>(manager_, nullptr, S_OK); break;
    case DC_COLLATE:
      if (ps_)
        caps = std::make_unique<CDevCap_CollateCaps_PS>(manager_, cache, DevCapsFullReplacement);
      else
        caps = std::make_unique<CDevCap_CollateCaps>(manager_, nullptr, S_OK);
      break;
    case DC_STAPLE: caps = std::make_unique<CDevCap_Staple>(manager_, cache, S_OK); break;
    case DC_COLORDEVICE:
      if (!ps_) caps = std::make_unique<CDevCap_ColorDevice>(manager_, cache, S_OK);
      break;
    case DC_NUP: caps = std::make_unique<CDevCap_NupCaps>(manager_, nullptr, DevCapsFullReplacement); break;
    default: break;
  }
  if (!caps) return nullptr;
  caps_.push_back(std::move(caps));
  return caps_.back().get();
}

bool CDevCaps_Handler::Answer(int mode, WORD index, void* output, DWORD coreResult, DWORD* result) {
  CDevCaps* caps = FindCaps(index);
  if (!caps || !result) return false;
  return caps->Answer(index, mode, output, coreResult, result);
}

void CDevCaps_Handler::Precompute(const WORD* indexes, size_t count, int storeMode, bool onlyIfChanged) {
  for (size_t i = 0; i < count; ++i) {
    if (!IsDevCapHandledByPlugin(indexes[i], ps_ ? TRUE : FALSE)) continue;
    if (CDevCaps* caps = FindCaps(indexes[i])) caps->Refresh(indexes[i], storeMode, onlyIfChanged);
  }
  if (onlyIfChanged) ResetChangeFeatures();
}

void CDevCaps_Handler::ResetChangeFeatures() {
  if (!manager_) return;
  for (const char* feature : kChangeFeatures) manager_->SetOption(feature, "Off");
}

bool CDevCaps_Handler::NeedsDeviceRefresh(HANDLE printer, IDeviceModelMgr* manager) {
  for (const char* feature : kChangeFeatures) {
    std::string value;
    if (manager && manager->GetOption(feature, &value) == S_OK && value == "On") return true;
  }
  CDevCapsCache cache(printer, true);
  return !cache.IsFormDbUnchanged();
}

CDevCaps_HandlerForDevice::CDevCaps_HandlerForDevice(CDeviceModelMgr* manager, bool ps, HANDLE printer)
    : CDevCaps_Handler(ps, printer) {
  manager_ = manager;
  PrinterInfoHolder holder;
  holder.printer = printer;
  holder.level = 8;
  const DEVMODEW* dm = nullptr;
  if (LoadPrinterInfo(holder) && holder.buffer)
    dm = reinterpret_cast<const PRINTER_INFO_8W*>(holder.buffer.get())->pDevMode;
  const DWORD total = dm ? DWORD{dm->dmSize} + dm->dmDriverExtra : 0;
  if (dm && total != 0) {
    devmode_.assign(reinterpret_cast<const BYTE*>(dm), reinterpret_cast<const BYTE*>(dm) + total);
    auto* copy = reinterpret_cast<DEVMODEW*>(devmode_.data());
    // The core's part lies between the public part and the driver's.
    DWORD coreSize = 0;
    const BYTE* extra = devmode_.data() + copy->dmSize;
    WORD value = 0;
    if (ps && copy->dmDriverExtra > 116) {
      std::memcpy(&value, extra + 114, sizeof value);
      coreSize = value;
    } else if (!ps && copy->dmDriverExtra > 10) {
      std::memcpy(&value, extra + 8, sizeof value);
      coreSize = value;
    }
    // A core size beyond the driver extra leaves the driver's part outside:
    // the caller's settings are used then.
    if (coreSize + sizeof(PrivateDevmodeHeader) <= copy->dmDriverExtra) {
      own_ = std::make_unique<CDeviceModelMgr>();
      own_->SetPrinter(printer);
      const PrivatePart part = PrivatePartIn(devmode_.data() + copy->dmSize + coreSize, devmode_.data(), devmode_.size());
      own_->SetPrivateDevmode(part.part, part.usable);
      own_->SetPublicDevmode(copy);
      if (ps)
        own_->SetPsHelper(manager->GetPsHelper());
      else
        own_->SetUniHelper(manager->GetUniHelper());
      own_->SetDescription(manager->GetDescription());
      own_->Initialize(1);
      own_->LoadSettings(printer, 0, false, false);
      for (const char* feature : kChangeFeatures) {
        std::string value;
        if (manager->GetOption(feature, &value) == S_OK) own_->SetOption(feature, value);
      }
      manager_ = own_.get();
    }
  }
  cache_ = std::make_unique<CDevCapsCache>(printer, true);
}

CDevCaps_HandlerForDevice::~CDevCaps_HandlerForDevice() {
  // The answers read the manager: they go first.
  caps_.clear();
}

void RenewDdmCapabilities(IDeviceModelMgr* manager, bool isPostScript, HANDLE printer, int scope) {
  CDevCaps_Handler handler(manager, isPostScript, printer, true);
  handler.Precompute(kPrecomputeSix, std::size(kPrecomputeSix), scope, false);
}

}  // namespace Qvpf
