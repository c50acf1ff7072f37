#include "escapes/escape_session.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "ddm/server/ddm_channel.h"
#include "escapes/escape_request.h"
#include "settings_block.h"
#include "velwin/gdi.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/sync.h"
#include "velwin/text.h"
#include "velwin/win_error.h"
#include "velwin/win_time.h"

namespace Qvps::ddm {

static_assert(std::is_standard_layout_v<EscapeSession>, "the handle is the address of the first member");

namespace {

constexpr int kMutexTries = 10;
constexpr DWORD kMutexRetryMs = 250;

constexpr SHORT kCommandCreate = 1000;
constexpr SHORT kCommandLoad = 1001;
constexpr SHORT kCommandSave = 1002;

// A mutex handle closed on every way out.
class MutexHold {
 public:
  MutexHold() = default;
  ~MutexHold() { Release(); }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;
  void Take(HANDLE handle) { handle_ = handle; }
  void Release() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// The PostScript flavour: a mutex someone else made means another program
// is creating its device context now.
LONG TakePostScriptMutex(MutexHold* hold) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, Qvpf::kDdmMutexPs);
  if (!mutex) return kFailed;
  hold->Take(mutex);
  if (GetLastError() == ERROR_ALREADY_EXISTS) return kBusy;
  return kOk;
}

// The plain flavour waits for the other program: a bounded number of
// tries, each closing a handle that found the mutex already there.
LONG TakePlainMutex(MutexHold* hold) {
  for (int attempt = 0; attempt < kMutexTries; ++attempt) {
    if (attempt > 0) Sleep(kMutexRetryMs);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, Qvpf::kDdmMutexUnidrv);
    if (!mutex) continue;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      hold->Take(mutex);
      return kOk;
    }
    CloseHandle(mutex);
  }
  return kFailed;
}

void CopyAnsiName(LPCSTR name, CHAR (&to)[260]) {
  std::strncpy(to, name, sizeof to - 1);
  to[sizeof to - 1] = 0;
}

}  // namespace

EscapeSession* EscapeSession::Open(LPCSTR name, LPCWSTR wideName, WORD mode, MutexFlavour flavour, LONG* result) {
  *result = kFailed;
  if (!name && !wideName) return nullptr;
  if (mode != kModeShared && mode != kModeUser) return nullptr;
  std::u16string_view wide = wideName ? std::u16string_view(wideName) : std::u16string_view();
  if ((name && std::strlen(name) >= kNameCapacity) || wide.size() >= kNameCapacity) return nullptr;

  MutexHold mutex;
  const LONG taken = flavour == MutexFlavour::kPostScript ? TakePostScriptMutex(&mutex) : TakePlainMutex(&mutex);
  if (taken != kOk) {
    *result = taken;
    return nullptr;
  }
  HDC dc = wideName ? CreateDCW(nullptr, wideName, nullptr, nullptr) : CreateDCA(nullptr, name, nullptr, nullptr);
  // The driver looks for the mutex only while the device context is made.
  mutex.Release();
  if (!dc) return nullptr;

  LONG devmodeSize = 0, blockSize = 0;
  LONG step = SendCommand(dc, kCommandCreate, mode == kModeShared ? 1 : 0);
  if (step == kOk) step = SendCommand(dc, kCommandLoad, 0);
  if (step == kOk) step = SendQuery(dc, kItemDevmode, 0, &devmodeSize);
  if (step == kOk) step = SendQuery(dc, kItemSettings, 0, &blockSize);
  std::vector<BYTE> block;
  if (step == kOk && (devmodeSize <= 0 || blockSize < static_cast<LONG>(sizeof(Qvpf::DdmSettingsHeader))))
    step = kFailed;
  if (step == kOk) {
    try {
      block.assign(static_cast<size_t>(blockSize), 0);
      step = SendRead(dc, kItemSettings, 0, block.data(), blockSize);
    } catch (const std::bad_alloc&) {
      step = kFailed;
    }
  }
  if (step != kOk) {
    DeleteDC(dc);
    return nullptr;
  }
  EscapeSession* session = Make(dc, name, wideName, static_cast<DWORD>(devmodeSize), std::move(block));
  if (session) *result = kOk;
  return session;
}

EscapeSession* EscapeSession::Make(HDC dc, LPCSTR name, LPCWSTR wideName, DWORD devmodeSize,
                                   std::vector<BYTE> block) {
  // A block whose header does not state its own length cannot be walked.
  auto* session = IsWholeSettingsBlock(block) ? new (std::nothrow) EscapeSession : nullptr;
  if (!session) {
    if (dc) DeleteDC(dc);
    return nullptr;
  }
  EscapeRecord& r = session->record_;
  r.mark = kEscapeMark;
  r.version = kInterfaceVersion;
  r.dc = dc;
  r.devmodeSize = devmodeSize;
  for (WORD& value : r.values) value = kRecordValueStart;
  if (wideName) {
    const std::u16string_view wide(wideName);
    std::memcpy(r.printerNameW, wide.data(), std::min(wide.size(), kNameCapacity - 1) * sizeof(WCHAR));
    if (WideCharToMultiByte(CP_ACP, 0, wideName, -1, r.printerName, sizeof r.printerName - 1, nullptr, nullptr) == 0)
      r.printerName[0] = 0;
  } else if (name) {
    CopyAnsiName(name, r.printerName);
  }
  session->SetBlock(std::move(block));
  return session;
}

EscapeSession* EscapeSession::From(void* handle) {
  if (!handle) return nullptr;
  WORD mark = 0;
  std::memcpy(&mark, handle, sizeof mark);
  return mark == kEscapeMark ? reinterpret_cast<EscapeSession*>(handle) : nullptr;
}

void EscapeSession::Close(EscapeSession* session) { delete session; }

EscapeSession::~EscapeSession() {
  if (record_.dc) DeleteDC(record_.dc);
}

void EscapeSession::SetBlock(std::vector<BYTE> block) {
  block_ = std::move(block);
  record_.block = block_.data();
}

LONG EscapeSession::SendBlock() {
  return SendWrite(record_.dc, kItemSettings, 0, block_.data(), static_cast<LONG>(block_.size()));
}

LONG EscapeSession::ReloadBlock() {
  std::vector<BYTE> fresh(block_.size(), 0);
  const LONG result = SendRead(record_.dc, kItemSettings, 0, fresh.data(), static_cast<LONG>(fresh.size()));
  // Only a block that still states its own length replaces the cached one.
  if (result == kOk && !IsWholeSettingsBlock(fresh)) return kFailed;
  if (result == kOk) SetBlock(std::move(fresh));
  return result;
}

LONG EscapeSession::Save(LONG param) {
  const LONG sent = SendBlock();
  if (sent != kOk) return sent;
  return SendCommand(record_.dc, kCommandSave, param);
}

}  // namespace Qvps::ddm
