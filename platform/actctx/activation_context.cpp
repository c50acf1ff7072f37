// Activation contexts from modules' manifests, and each thread's stack of
// active ones.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "velwin/actctx.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/resource.h"

namespace velwin::actctx {
namespace {

// Turns a module's manifest resource into a counted context and lets each thread activate contexts
// in a stack. A handle is the address of its context, but it is looked up in one shared map before
// use, so an unknown or already released handle is detected and not followed. The creator holds
// one reference, and each activation of a context adds another until it is deactivated. The map
// and the counts are shared under one lock; the stacks and cookies belong to their thread and need
// none.
struct Context {
  std::string manifest;
  long references = 1;
};

// Guards the map and also the reference counts inside the contexts.
std::mutex g_lock;
std::map<HANDLE, Context*>& Contexts() {
  // Allocated once and never freed, so it still exists for calls made while static objects are
  // destroyed.
  static auto* contexts = new std::map<HANDLE, Context*>;
  return *contexts;
}

struct Activation {
  HANDLE context;
  ULONG_PTR cookie;
};
thread_local std::vector<Activation> t_stack;
// Counts per thread and starts at 1. Two threads can hold the same number, so a cookie means
// something only on the thread that got it.
thread_local ULONG_PTR t_next_cookie = 1;

// Whether the text is an XML document whose root is an "assembly".
bool IsAssembly(const std::string& text) {
  // The flags keep the parser off the network and stop it from printing errors; a text that does
  // not parse gives a null document.
  xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), "manifest.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  const xmlNode* root = xmlDocGetRootElement(doc);
  const bool ok = root && xmlStrcmp(root->name, reinterpret_cast<const xmlChar*>("assembly")) == 0;
  xmlFreeDoc(doc);
  return ok;
}

bool ReadManifest(HMODULE module, LPCWSTR name, std::string* out) {
  HRSRC info = FindResourceW(module, name, RT_MANIFEST);
  if (!info) return false;
  HGLOBAL data = LoadResource(module, info);
  const auto* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
  if (!bytes) return Fail(ERROR_RESOURCE_DATA_NOT_FOUND, false);
  // Copies the bytes, because the caller may unload the module right afterwards.
  out->assign(bytes, SizeofResource(module, info));
  return true;
}

void Release(HANDLE handle) {
  Context* gone = nullptr;
  {
    std::lock_guard lock(g_lock);
    auto it = Contexts().find(handle);
    if (it == Contexts().end()) return;
    if (--it->second->references == 0) {
      // Taken out of the map under the lock and deleted after it, when no other thread can find it
      // any more.
      gone = it->second;
      Contexts().erase(it);
    }
  }
  delete gone;
}

bool AddRef(HANDLE handle) {
  std::lock_guard lock(g_lock);
  auto it = Contexts().find(handle);
  if (it == Contexts().end()) return false;
  ++it->second->references;
  return true;
}

}  // namespace

// Returns a copy, which stays valid after the context is released; an unknown handle gives an
// empty text.
std::string ManifestOf(HANDLE context) {
  std::lock_guard lock(g_lock);
  auto it = Contexts().find(context);
  return it == Contexts().end() ? std::string() : it->second->manifest;
}

}  // namespace velwin::actctx

using namespace velwin;
using namespace velwin::actctx;

HANDLE WINAPI CreateActCtxW(PCACTCTXW pActCtx) {
  // A shorter structure that ends before hModule is accepted, unless the flags say that hModule is
  // set.
  if (!pActCtx || pActCtx->cbSize < offsetof(ACTCTXW, hModule) ||
      ((pActCtx->dwFlags & ACTCTX_FLAG_HMODULE_VALID) && pActCtx->cbSize < sizeof(ACTCTXW)))
    return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  const bool by_module = (pActCtx->dwFlags & ACTCTX_FLAG_HMODULE_VALID) != 0;
  if (!(pActCtx->dwFlags & ACTCTX_FLAG_RESOURCE_NAME_VALID)) {
    if (!by_module) return Fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);  // a manifest file
  }
  if (!by_module && !pActCtx->lpSource) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  const LPCWSTR name = (pActCtx->dwFlags & ACTCTX_FLAG_RESOURCE_NAME_VALID)
                           ? pActCtx->lpResourceName
                           : MAKEINTRESOURCEW(CREATEPROCESS_MANIFEST_RESOURCE_ID);
  // Only a module loaded here is freed again below; one passed by the caller stays the caller's.
  HMODULE module = by_module ? pActCtx->hModule : LoadLibraryW(pActCtx->lpSource);
  if (!module) return INVALID_HANDLE_VALUE;
  std::string manifest;
  const bool read = ReadManifest(module, name, &manifest);
  // Saved at once, because FreeLibrary may change the last error before it is reported.
  const DWORD error = GetLastError();
  if (!by_module) FreeLibrary(module);
  if (!read) return Fail(error, INVALID_HANDLE_VALUE);
  if (!IsAssembly(manifest)) return Fail(ERROR_SXS_CANT_GEN_ACTCTX, INVALID_HANDLE_VALUE);
  auto* context = new Context{std::move(manifest)};
  std::lock_guard lock(g_lock);
  const HANDLE handle = context;
  Contexts()[handle] = context;
  return handle;
}

void WINAPI AddRefActCtx(HANDLE hActCtx) { AddRef(hActCtx); }

void WINAPI ReleaseActCtx(HANDLE hActCtx) { Release(hActCtx); }

BOOL WINAPI ActivateActCtx(HANDLE hActCtx, ULONG_PTR* lpCookie) {
  if (!lpCookie) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // A null handle is allowed and is pushed without a reference. Otherwise the stack holds its own,
  // so the context outlives a ReleaseActCtx by its creator while it is active.
  if (hActCtx && !AddRef(hActCtx)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  const ULONG_PTR cookie = t_next_cookie++;
  t_stack.push_back({hActCtx, cookie});
  *lpCookie = cookie;
  return TRUE;
}

BOOL WINAPI DeactivateActCtx(DWORD dwFlags, ULONG_PTR ulCookie) {
  size_t at = t_stack.size();
  while (at > 0 && t_stack[at - 1].cookie != ulCookie) --at;
  if (at == 0) return Fail(ERROR_SXS_INVALID_DEACTIVATION, FALSE);
  // at is the position counted from 1. With cookies 1, 2, 3 on the stack, 2 is found at 2 of 3,
  // which is too early without the force flag.
  if (at != t_stack.size() && !(dwFlags & DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION))
    return Fail(ERROR_SXS_EARLY_DEACTIVATION, FALSE);
  // Removes the entry and all above it: in that example 3 and then 2 go, each giving back its
  // reference, and 1 becomes active again.
  while (t_stack.size() >= at) {
    if (t_stack.back().context) Release(t_stack.back().context);
    t_stack.pop_back();
  }
  return TRUE;
}

BOOL WINAPI GetCurrentActCtx(HANDLE* lphActCtx) {
  if (!lphActCtx) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *lphActCtx = t_stack.empty() ? nullptr : t_stack.back().context;
  // The caller gets a reference of its own and has to release it.
  if (*lphActCtx) AddRef(*lphActCtx);
  return TRUE;
}
