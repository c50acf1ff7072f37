// Watermark data sets: the model's and the user's watermarks kept by the
// server as records by narrow name, listed, loaded into the current
// settings, stored and deleted; the user's go back to their store at Save.
#include <cstring>

#include "ddm/server/ddm_server.h"
#include "description/text/string_convert.h"
#include "model/datamgr/cdata_mgr.h"
#include "watermark/watermark_info.h"
#include "watermark/watermark_list.h"

namespace Qvpf {
namespace {

// The current watermark, put back after the stores were walked through.
struct CurrentWatermark {
  WatermarkSettings record{};
  std::string name;
  bool read = false;
};

CurrentWatermark Remember(IDeviceModelMgr* manager) {
  CurrentWatermark current;
  current.read = CWatermarkInfo(manager).GetSettings(&current.record);
  manager->GetOption("wmName", &current.name);
  return current;
}

void Restore(IDeviceModelMgr* manager, const CurrentWatermark& current) {
  if (current.read) {
    CWatermarkInfo info(manager);
    info.record = current.record;
    info.Save();
  }
  manager->SetOption("wmName", current.name);
}

}  // namespace

void CDdmServer::LoadWatermarkMaps() {
  predefinedWatermarks_.clear();
  userWatermarks_.clear();
  CDataMgr data(manager_.get());
  const CurrentWatermark current = Remember(manager_.get());
  CWaterMarkPreDef* predefined = GetWaterMarkPreDef(&data);
  for (const auto& name : predefined->Names()) {
    WatermarkSettings record{};
    if (predefined->Apply(&data, name) == S_OK && CWatermarkInfo(manager_.get()).GetSettings(&record))
      predefinedWatermarks_[WStringToAnsi(name)] = record;
  }
  CWaterMarkUserDef* user = GetWaterMarkUserDef(&data);
  std::vector<std::u16string> names;
  user->Enumerate(&names);
  for (const auto& name : names) {
    WatermarkSettings record{};
    if (!name.empty() && user->Apply(&data, name) == S_OK && CWatermarkInfo(manager_.get()).GetSettings(&record))
      userWatermarks_[WStringToAnsi(name)] = record;
  }
  Restore(manager_.get(), current);
}

void CDdmServer::SaveWatermarkMaps() {
  CDataMgr data(manager_.get());
  const CurrentWatermark current = Remember(manager_.get());
  CWaterMarkUserDef* user = GetWaterMarkUserDef(&data);
  std::vector<std::u16string> stored;
  user->Enumerate(&stored);
  for (const auto& name : stored)
    if (!name.empty() && !userWatermarks_.count(WStringToAnsi(name))) user->Delete(name);
  for (const auto& [name, record] : userWatermarks_) {
    CWatermarkInfo info(manager_.get());
    info.record = record;
    if (info.Save()) user->Save(&data, AnsiToWString(name));
  }
  Restore(manager_.get(), current);
}

std::string CDdmServer::WatermarkNames() const {
  std::string list;
  for (const auto* map : {&predefinedWatermarks_, &userWatermarks_})
    for (const auto& entry : *map) list.append(entry.first).push_back('\0');
  list.push_back('\0');
  return list;
}

LONG CDdmServer::WatermarkSet(const BYTE* data, LONG size, DWORD flags) {
  if (size <= 0 || !std::memchr(data, 0, static_cast<size_t>(size))) return kDdmFailed;
  const std::string name(reinterpret_cast<const char*>(data));
  // Bit 0 wins over bit 1, bit 1 over bit 2.
  if (flags & 1) {
    auto found = predefinedWatermarks_.find(name);
    if (found == predefinedWatermarks_.end()) found = userWatermarks_.find(name);
    if (found == userWatermarks_.end()) return kDdmNoSuchWatermark;
    CWatermarkInfo info(manager_.get());
    info.record = found->second;
    if (!info.Save()) return kDdmFailed;
    return manager_->SetOption("wmName", AnsiToUtf8(name)) == S_OK ? kDdmOk : kDdmFailed;
  }
  if (flags & 2) {
    if (predefinedWatermarks_.count(name)) return kDdmFailed;
    // A name the user's store could not keep as a key is refused here, not
    // lost at Save.
    if (!IsValidWatermarkKeyName(AnsiToWString(name))) return kDdmFailed;
    WatermarkSettings record{};
    if (!CWatermarkInfo(manager_.get()).GetSettings(&record)) return kDdmFailed;
    userWatermarks_[name] = record;
    return kDdmOk;
  }
  if (flags & 4) return userWatermarks_.erase(name) ? kDdmOk : kDdmNoSuchWatermark;
  return kDdmFailed;
}

}  // namespace Qvpf
