#pragma once
// Activation contexts: made from a manifest resource of a module, pushed
// and popped per thread around calls that must see that module's
// side-by-side choices (version 6 of the common controls, which is the
// only version this layer has). A context cannot be made without the
// manifest: a module without one fails with the resource loader's error
// (ERROR_RESOURCE_TYPE_NOT_FOUND / ERROR_RESOURCE_NAME_NOT_FOUND), and a
// manifest that is not an XML "assembly" with ERROR_SXS_CANT_GEN_ACTCTX.
// Manifest files (lpSource without ACTCTX_FLAG_RESOURCE_NAME_VALID) are
// not read: ERROR_NOT_SUPPORTED.
#include <cstddef>
#include <string>

#include "velwin/export.h"
#include "velwin/resource.h"
#include "velwin/win_types.h"

#define RT_MANIFEST MAKEINTRESOURCEW(24)
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1
#define ISOLATIONAWARE_MANIFEST_RESOURCE_ID 2

#define ACTCTX_FLAG_PROCESSOR_ARCHITECTURE_VALID 0x00000001u
#define ACTCTX_FLAG_LANGID_VALID 0x00000002u
#define ACTCTX_FLAG_ASSEMBLY_DIRECTORY_VALID 0x00000004u
#define ACTCTX_FLAG_RESOURCE_NAME_VALID 0x00000008u
#define ACTCTX_FLAG_SET_PROCESS_DEFAULT 0x00000010u
#define ACTCTX_FLAG_APPLICATION_NAME_VALID 0x00000020u
#define ACTCTX_FLAG_HMODULE_VALID 0x00000080u
#define DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION 0x00000001u

#define ERROR_SXS_CANT_GEN_ACTCTX 14001L
#define ERROR_SXS_EARLY_DEACTIVATION 14084L
#define ERROR_SXS_INVALID_DEACTIVATION 14085L

#pragma pack(push, 8)
struct ACTCTXW {
  ULONG cbSize;
  DWORD dwFlags;
  LPCWSTR lpSource;
  USHORT wProcessorArchitecture;
  WORD wLangId;
  LPCWSTR lpAssemblyDirectory;
  LPCWSTR lpResourceName;
  LPCWSTR lpApplicationName;
  HMODULE hModule;
};
using PCACTCTXW = const ACTCTXW*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || (sizeof(ACTCTXW) == 56 && offsetof(ACTCTXW, lpResourceName) == 32));

// INVALID_HANDLE_VALUE with the last error when no context can be made.
// The module is lpSource (a module path or name), or hModule with
// ACTCTX_FLAG_HMODULE_VALID; the manifest is the resource lpResourceName
// (ACTCTX_FLAG_RESOURCE_NAME_VALID) of type RT_MANIFEST.
VELWIN_API HANDLE WINAPI CreateActCtxW(PCACTCTXW pActCtx);
VELWIN_API void WINAPI AddRefActCtx(HANDLE hActCtx);
VELWIN_API void WINAPI ReleaseActCtx(HANDLE hActCtx);
// Pushes the context (null: none) on the thread's stack; the cookie names
// this activation for DeactivateActCtx, which must pop the top one unless
// forced early (then the ones above it go too).
VELWIN_API BOOL WINAPI ActivateActCtx(HANDLE hActCtx, ULONG_PTR* lpCookie);
VELWIN_API BOOL WINAPI DeactivateActCtx(DWORD dwFlags, ULONG_PTR ulCookie);
// The thread's active context with a reference of its own (null for none).
VELWIN_API BOOL WINAPI GetCurrentActCtx(HANDLE* lphActCtx);

namespace velwin::actctx {
// The manifest text a context was made from (empty for an unknown handle).
VELWIN_EXPORT std::string ManifestOf(HANDLE context);
}  // namespace velwin::actctx
