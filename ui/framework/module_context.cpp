// The module's manifest context: made once a process, pushed per call.
#include "module_context.h"

#include <mutex>

#include "velwin/actctx.h"
#include "velwin/last_error.h"
#include "velwin/module.h"

namespace Qvpf {

HMODULE ThisModule() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &self);
  return self;
}

namespace {

struct ModuleContext {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool manifest = false;  // the module has one, whether or not it took
};

const ModuleContext& TheContext() {
  static ModuleContext context;
  static std::once_flag once;
  std::call_once(once, [] {
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.hModule = ThisModule();
    request.lpResourceName = MAKEINTRESOURCEW(ISOLATIONAWARE_MANIFEST_RESOURCE_ID);
    context.handle = CreateActCtxW(&request);
    const DWORD error = GetLastError();
    context.manifest = context.handle != INVALID_HANDLE_VALUE ||
                       (error != ERROR_RESOURCE_DATA_NOT_FOUND && error != ERROR_RESOURCE_TYPE_NOT_FOUND &&
                        error != ERROR_RESOURCE_NAME_NOT_FOUND && error != ERROR_RESOURCE_LANG_NOT_FOUND);
  });
  return context;
}

}  // namespace

CModuleContextScope::CModuleContextScope() {
  const ModuleContext& context = TheContext();
  if (!context.manifest) return;
  activated_ = context.handle != INVALID_HANDLE_VALUE && ActivateActCtx(context.handle, &cookie_);
  ok_ = activated_;
}

CModuleContextScope::~CModuleContextScope() {
  if (activated_) DeactivateActCtx(0, cookie_);
}

}  // namespace Qvpf
