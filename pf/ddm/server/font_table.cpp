// The font substitution table of the session: read from the printer at
// Initialise (the stored table over the description's defaults), exchanged
// as narrow text pairs, written back at Save.
#include <cstring>

#include "ddm/server/ddm_server.h"
#include "description/text/string_convert.h"
#include "model/datamgr/cdata_mgr.h"
#include "watermark/font_substitute.h"

namespace Qvpf {

namespace {

bool IsPostScriptModel(IDataMgr* data) {
  std::string plugin;
  data->GetOption("PluginType", &plugin);
  return plugin == "PScript";
}

}  // namespace

void CDdmServer::LoadFontTable() {
  fontTable_.clear();
  CDataMgr data(manager_.get());
  // The PostScript core keeps its table to itself: none is exchanged.
  if (IsPostScriptModel(&data)) return;
  CFontSubstituteUni table(&data, printer_);
  FontSubstitutionMap map, stored;
  // The installed faces matter only to the description's defaults, which
  // only device fonts give; enumerating them is the slow part.
  std::vector<std::string> deviceFonts;
  if (data.EnumDeviceFonts(&deviceFonts) == S_OK && !deviceFonts.empty()) {
    table.EnumerateFonts();
    table.DefaultMap(&map);
  }
  // The stored entries win over the description's; nothing is written.
  if (table.Load() == S_OK) table.GetSubstitutionMap(&stored);
  for (auto& [trueType, device] : stored) map[trueType] = device;
  for (const auto& [trueType, device] : map) fontTable_[WStringToAnsi(trueType)] = WStringToAnsi(device);
}

void CDdmServer::SaveFontTable(HANDLE printer) {
  CDataMgr data(manager_.get());
  FontSubstitutionMap map;
  for (const auto& [trueType, device] : fontTable_) map[AnsiToWString(trueType)] = AnsiToWString(device);
  // Saving needs no font lists: the table is made without enumerating.
  std::unique_ptr<CFontSubstitute> table;
  if (IsPostScriptModel(&data)) table = std::make_unique<CFontSubstitutePS>(&data, printer);
  else table = std::make_unique<CFontSubstituteUni>(&data, printer);
  table->SetSubstitutionMap(&map);
  table->Save();
}

size_t CDdmServer::FontTableSize() const {
  size_t size = 1;
  for (const auto& [trueType, device] : fontTable_) size += trueType.size() + device.size() + 2;
  return size;
}

LONG CDdmServer::ReadFontTable(BYTE* data, LONG capacity) {
  const size_t size = FontTableSize();
  if (capacity < 0 || static_cast<size_t>(capacity) < size) return kDdmAreaTooSmall;
  BYTE* out = data;
  for (const auto& [trueType, device] : fontTable_) {
    for (const std::string* text : {&trueType, &device}) {
      std::memcpy(out, text->c_str(), text->size() + 1);
      out += text->size() + 1;
    }
  }
  *out = 0;
  return kDdmOk;
}

LONG CDdmServer::WriteFontTable(const BYTE* data, LONG size) {
  if (size <= 0) return kDdmFailed;
  const auto* text = reinterpret_cast<const char*>(data);
  const size_t end = static_cast<size_t>(size);
  size_t at = 0;
  // One string with its NUL inside the data; false when it runs out.
  auto next = [&](std::string* out) {
    const void* nul = std::memchr(text + at, 0, end - at);
    if (!nul) return false;
    const size_t length = static_cast<size_t>(static_cast<const char*>(nul) - (text + at));
    out->assign(text + at, length);
    at += length + 1;
    return true;
  };
  // Pairs are merged into the table; those stored before a failure stay.
  while (at < end) {
    if (text[at] == 0) return kDdmOk;
    std::string trueType, device;
    if (!next(&trueType) || at >= end || !next(&device)) return kDdmFailed;
    fontTable_[trueType] = device;
  }
  return kDdmFailed;
}

}  // namespace Qvpf
