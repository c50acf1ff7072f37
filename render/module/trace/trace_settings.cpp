// The settings dump of the trace log.
#include <cstring>
#include <string>

#include "module/context/devdata.h"
#include "description/log/devmode_field_bits.h"
#include "module/settings/setting_access.h"
#include "module/trace/trace_log.h"
#include "velwin/text.h"

namespace {

// Passwords and PINs live from 0x7200 on; their values never reach the
// shared trace file, and neither does a text asked for by ID from the
// configuration (account and user IDs are texts).
bool IsSecretValue(uint16_t id, uint16_t type, bool extra) {
  return (id >= 0x7200 && id <= 0x72FF) || (extra && type == Qvpf::kSettingString);
}

std::string NarrowText(const WCHAR* text) {
  if (text == nullptr) return {};
  char buffer[520] = {};
  WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer - 1, nullptr, nullptr);
  return buffer;
}

void TraceSettingValue(DEVDATA* devdata, uint16_t id, bool extra) {
  if (id == 0) return;
  uint16_t type = 0;
  uint32_t size = 0;
  uint8_t slot[8] = {};
  if (GetSettingValue(id, devdata, &type, &size, slot) != 0) return;
  int32_t value = 0;
  std::memcpy(&value, slot, 4);
  if (IsSecretValue(id, type, extra)) {
    TraceWrite("[0x%04x] = [(withheld)]", id);
    return;
  }
  switch (type) {
    case 1:
    case 2:
    case 10:
      TraceWrite("[0x%04x] = [%d]", id, value);
      break;
    case 3:
      TraceWrite("[0x%04x] = [0x%02x]", id, static_cast<uint32_t>(value));
      break;
    case 4:
      TraceWrite("[0x%04x] = [%ld]", id, static_cast<long>(value));
      break;
    case 5:
      TraceWrite("[0x%04x] = [0x%04x]", id, static_cast<uint32_t>(value));
      break;
    case 6: {
      const WCHAR* text = nullptr;
      std::memcpy(&text, slot, sizeof text);
      TraceWrite("[0x%04x] = [%s]", id, NarrowText(text).c_str());
      break;
    }
    case 8:
      TraceWrite("[0x%04x] = [0x%x]", id, static_cast<uint32_t>(value));
      break;
    default:
      TraceWrite("???");
      break;
  }
}

void TraceDevmodeFields(const DEVDATA* devdata) {
  const bool opened = TraceOpenFile();
  uint32_t mask = 0;
  std::memcpy(&mask, devdata->pageSetupSource.data() + kPageSetupFieldMaskOffset, sizeof mask);
  TraceWriteLine("\nDEVMODE(dmFields)");
  for (const Qvpf::DevmodeFieldBit& field : Qvpf::kDevmodeFieldBits)
    TraceWrite("%s = %s", field.name, (mask & field.bit) ? "ON" : "OFF");
  if (opened) TraceCloseFile();
}

}  // namespace

int TraceSettingValues(uint32_t category, const char* title, DEVDATA* devdata) {
  if (devdata == nullptr || !IsLogEnabled()) return 1;
  const uint32_t flags = GetLogFlags();
  const uint32_t dumps = kLogAllSettings | kLogDevmodeFields | kLogPublicSettings | kLogPrivateSettings;
  if ((flags & dumps) == 0 && GetExtraLogIds().empty()) return 1;
  if ((flags & kLogCategories) != 0 && (flags & category & kLogCategories) == 0) return 1;
  const bool opened = TraceOpenFile();
  if (title != nullptr) TraceWrite("%s", title);
  const std::string hyphens(69, '-');
  TraceWriteLine(hyphens);
  unsigned first = 0, last = 0;
  if (flags & (kLogAllSettings | kLogPrivateSettings)) {
    first = (flags & (kLogAllSettings | kLogPublicSettings)) ? 1 : 257;
    last = 485;
  } else if (flags & kLogPublicSettings) {
    first = 1;
    last = 25;
  }
  for (unsigned id = first; first != 0 && id <= last; ++id)
    if (id <= 25 || id >= 257) TraceSettingValue(devdata, static_cast<uint16_t>(id), false);
  if (flags & kLogDevmodeFields) TraceDevmodeFields(devdata);
  for (uint16_t id : GetExtraLogIds()) TraceSettingValue(devdata, id, true);
  TraceWriteLine(hyphens);
  if (opened) TraceCloseFile();
  return 1;
}
