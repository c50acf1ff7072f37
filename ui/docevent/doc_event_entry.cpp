#include "doc_event_entry.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>

#include "doc_event.h"
#include "doc_event_pcldqz.h"
#include "doc_event_ps.h"
#include "model/manager/device_model_mgr.h"
#include "module_state.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/printoemui.h"
#include "velwin/sync.h"
#include "velwin/win_error.h"

namespace {

// Indexed by event code - 1; CREATEDCPRE and DELETEDC are asked for under
// every kind and ESCAPE by the mutex probe, so their entries are unused.
constexpr std::array<bool, 14> kFilterPostScript = {true,  false, false, true,  true,  true,  false,
                                                    false, false, true,  false, false, true,  true};
constexpr std::array<bool, 14> kFilterUnidrv = {true,  false, false, true,  true, false, true,
                                                true,  false, true,  false, false, true, true};

struct DocEventEntry {
  std::unique_ptr<CDocEvent> object;
  HMODULE reference = nullptr;  // the module's extra load, or null
};

std::mutex& DocEventLock() {
  static std::mutex lock;
  return lock;
}

std::map<HANDLE, DocEventEntry>& DocEventMap() {
  static std::map<HANDLE, DocEventEntry> map;
  return map;
}

// Keeps the module loaded while the object lives.
HMODULE TakeModuleReference() {
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(velui::g_module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return LoadLibraryW(path);
}

// The DDM client's mutex exists: our own probe found it already there.
bool IsDdmClientAtWork(int coreKind) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, DdmClientMutexName(coreKind));
  if (!mutex) return false;
  const DWORD error = GetLastError();
  CloseHandle(mutex);
  return error == ERROR_ALREADY_EXISTS;
}

// The filter holds cElementsAllocated codes; the count of every code asked
// for goes to cElementsNeeded, so a caller with too small an array learns
// the size it needs.
int AnswerFilter(ULONG cbOut, PVOID pvOut, int coreKind) {
  if (!pvOut || cbOut < offsetof(DOCEVENT_FILTER, aDocEventCall)) return DOCUMENTEVENT_FAILURE;
  auto* filter = static_cast<DOCEVENT_FILTER*>(pvOut);
  const bool known = coreKind == kDocEventCorePostScript || coreKind == kDocEventCoreUnidrv;
  const auto& table = coreKind == kDocEventCorePostScript ? kFilterPostScript : kFilterUnidrv;
  const ULONG room = (cbOut - offsetof(DOCEVENT_FILTER, aDocEventCall)) / sizeof(DWORD);
  const UINT allocated = std::min<UINT>(filter->cElementsAllocated, room);
  UINT needed = 0, returned = 0;
  for (DWORD code = DOCUMENTEVENT_CREATEDCPRE; code <= DOCUMENTEVENT_QUERYFILTER; ++code) {
    bool ask = false;
    if (code == DOCUMENTEVENT_CREATEDCPRE || code == DOCUMENTEVENT_DELETEDC) ask = true;
    else if (!known) ask = false;
    else if (code == DOCUMENTEVENT_ESCAPE) ask = IsDdmClientAtWork(coreKind);
    else ask = table[code - 1];
    if (!ask) continue;
    ++needed;
    if (returned < allocated) filter->aDocEventCall[returned++] = code;
  }
  filter->cElementsReturned = returned;
  filter->cElementsNeeded = needed;
  return DOCUMENTEVENT_SUCCESS;
}

CDocEvent* FindDocEventObject(HANDLE printer) {
  std::lock_guard<std::mutex> guard(DocEventLock());
  auto it = DocEventMap().find(printer);
  return it == DocEventMap().end() ? nullptr : it->second.object.get();
}

}  // namespace

const char* DdmClientMutexName(int coreKind) {
  return coreKind == kDocEventCorePostScript ? "Local\\Mutex for DDM IF" : "Local\\Mutex for UniDrv DDM IF";
}

CDocEvent* CreateDocEventObject(HANDLE printer, int coreKind) {
  std::unique_ptr<CDocEvent> object;
  if (coreKind == kDocEventCorePostScript) object = std::make_unique<CDocEventPS>(printer);
  else if (coreKind == kDocEventCoreUnidrv) object = std::make_unique<CDocEventPCLDQZ>(printer);
  else return nullptr;
  CDocEvent* made = object.get();
  {
    std::lock_guard<std::mutex> guard(DocEventLock());
    RemoveDocEventObject(printer);
    DocEventMap()[printer] = DocEventEntry{std::move(object), nullptr};
  }
  const HMODULE reference = TakeModuleReference();
  std::lock_guard<std::mutex> guard(DocEventLock());
  auto it = DocEventMap().find(printer);
  if (it != DocEventMap().end() && it->second.object.get() == made) it->second.reference = reference;
  else if (reference) FreeLibrary(reference);
  return made;
}

bool RemoveDocEventObject(HANDLE printer) {
  auto it = DocEventMap().find(printer);
  if (it == DocEventMap().end()) return false;
  DocEventEntry entry = std::move(it->second);
  DocEventMap().erase(it);
  entry.object.reset();
  if (entry.reference) FreeLibrary(entry.reference);
  return true;
}

bool HasDocEventObject(HANDLE printer) { return FindDocEventObject(printer) != nullptr; }

int DocumentEventEntry(HANDLE printer, HDC hdc, INT event, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                       IPrintCoreHelper* helper, int coreKind) {
  if (coreKind == kDocEventCoreIgnored) return DOCUMENTEVENT_UNSUPPORTED;
  if (event == DOCUMENTEVENT_QUERYFILTER) return AnswerFilter(cbOut, pvOut, coreKind);
  if (event == DOCUMENTEVENT_CREATEDCPRE) {
    const auto* create = static_cast<const DOCEVENT_CREATEDCPRE*>(pvIn);
    if (create && cbIn >= sizeof(DOCEVENT_CREATEDCPRE) && create->bIC) return DOCUMENTEVENT_SUCCESS;
    if (!CreateDocEventObject(printer, coreKind)) return DOCUMENTEVENT_UNSUPPORTED;
  }
  CDocEvent* object = FindDocEventObject(printer);
  if (!object) return DOCUMENTEVENT_UNSUPPORTED;
  int result = object->Dispatch(event, hdc, cbIn, pvIn, cbOut, pvOut, helper);
  if (event == DOCUMENTEVENT_DELETEDC) {
    std::lock_guard<std::mutex> guard(DocEventLock());
    if (!DocEventMap().empty()) RemoveDocEventObject(printer);
    if (result == DOCUMENTEVENT_UNSUPPORTED) result = DOCUMENTEVENT_SUCCESS;
  }
  return result;
}

bool IsModelCapabilityTrue(Qvpf::IDeviceModelMgr* manager, const std::string& name) {
  if (!manager) return false;
  std::string value;
  if (FAILED(manager->GetDescriptionString(("*" + name + ":").c_str(), &value))) return false;
  return value == "True";
}
