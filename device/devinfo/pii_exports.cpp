#include "pii_exports.h"

#include <string>

#include "pii_app.h"
#include "printer_info.h"
#include "velwin/module.h"

namespace {

using devinfo::CPrinterInfo;
using devinfo::CPrinterInfoList;

struct ApiState {
  CPrinterInfoList list;
  CPrinterInfo* current = nullptr;
  std::list<std::unique_ptr<CPrinterInfo>>::iterator position;
  bool has_position = false;

  void Cleared() {
    current = nullptr;
    has_position = false;
  }
};

ApiState& State() {
  static ApiState state;
  return state;
}

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// Copies at most count - 1 characters and terminates; whether it all fitted.
bool CopyCut(const std::u16string& text, char16_t* buffer, int32_t count) {
  const size_t room = static_cast<size_t>(count) - 1;
  const size_t n = std::min(room, text.size());
  text.copy(buffer, n);
  buffer[n] = 0;
  return n == text.size();
}

// The value whole or the empty text.
int32_t CopyWhole(const std::u16string& text, char16_t* buffer, int32_t count) {
  if (text.size() >= static_cast<size_t>(count)) {
    buffer[0] = 0;
    return 0;
  }
  CopyCut(text, buffer, count);
  return 1;
}

}  // namespace

namespace devinfo {

void ClearCurrentTarget() { State().Cleared(); }

}  // namespace devinfo

VEL_EXPORT_C BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    return devinfo::TheApp().StartInModule(instance);
  }
  if (reason == DLL_PROCESS_DETACH) devinfo::TheApp().EndInModule();
  return TRUE;
}

void PiISetXMLDir(const char16_t* directory) { State().list.SetXmlDir(Text(directory)); }

int32_t PiIEnumTargetFirst(char16_t* buffer, int32_t count) {
  if (!buffer || count < 1) return 0;
  ApiState& s = State();
  s.list.Refresh();
  s.Cleared();
  if (s.list.targets().empty()) return 0;
  s.position = s.list.targets().begin();
  s.has_position = true;
  return CopyCut((*s.position)->name, buffer, count) ? 1 : 0;
}

int32_t PiIEnumTargetNext(char16_t* buffer, int32_t count) {
  if (!buffer || count < 1) return 0;
  ApiState& s = State();
  if (!s.has_position) return 0;
  if (++s.position == s.list.targets().end()) {
    s.has_position = false;
    return 0;
  }
  return CopyCut((*s.position)->name, buffer, count) ? 1 : 0;
}

int32_t PiISetTarget(const char16_t* name) {
  ApiState& s = State();
  s.list.Refresh();
  s.Cleared();
  const std::u16string wanted = Text(name);
  for (auto it = s.list.targets().begin(); it != s.list.targets().end(); ++it) {
    if ((*it)->name != wanted) continue;
    s.current = it->get();
    s.position = it;
    s.has_position = true;
    return 1;
  }
  return 0;
}

int32_t PiIGetDataString(const char16_t* key, char16_t* buffer, int32_t count) {
  ApiState& s = State();
  if (!s.current || !buffer || count < 1) return 0;
  const auto value = s.current->parser.Value(Text(key));
  if (!value) {
    buffer[0] = 0;
    return 0;
  }
  return CopyWhole(*value, buffer, count);
}

int32_t PiIGetSTSData(const char16_t* first, const char16_t* second, int32_t* value) {
  ApiState& s = State();
  if (!s.current || !value) return 0;
  const bool top = !second || !*second;
  const std::u16string group = top ? u"STS" : Text(first);
  const std::u16string field = top ? Text(first) : Text(second);
  const devinfo::CParseData* data = s.current->parser.groups().Find(group);
  return data ? data->GetValue(field, value) : 0;
}

int32_t PiIGetDeviceID(char16_t* buffer, int32_t count) {
  ApiState& s = State();
  if (!s.current || !buffer || count < 1) return 0;
  return CopyWhole(s.current->device_id, buffer, count);
}

int32_t PiISetDeviceID(const char16_t* text) {
  if (!text) return 0;
  ApiState& s = State();
  s.Cleared();
  s.list.SetDeviceId(text);
  s.position = s.list.targets().begin();
  s.current = s.position->get();
  s.has_position = true;
  return 1;
}

int32_t PiIGetPortNumber(int32_t* value) {
  ApiState& s = State();
  if (!s.current || !value) return 0;
  *value = s.current->port_number;
  return 1;
}

int32_t PiIRefresh() {
  ApiState& s = State();
  if (!s.current || s.current->name.empty()) return 0;
  if (!s.current->ReadDeviceId()) return 0;
  s.current->parser.SetText(s.current->device_id);
  s.current->parser.Parse();
  s.current->parser.DecodeStatus();
  s.current->parser.ApplyStatus();
  return 1;
}
