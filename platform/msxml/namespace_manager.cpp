// The namespace manager (MXNamespaceManager60): a stack of contexts, each
// the prefix bindings in scope, pushed empty-handed, from declarations or
// from a node of one of our documents.
#include <atomic>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "dom_internal.h"
#include "velwin/utf.h"

namespace velwin::msxml {
namespace {

using Binding = std::pair<std::u16string, std::u16string>;  // prefix, URI ("" unbinds)

// A context carries a full copy of the bindings it inherits, so a lookup needs only the top one
// and a pop restores the previous state by itself.
struct Context {
  std::vector<Binding> bindings;  // in declaration order; a later one hides an earlier one
  size_t own = 0;                 // bindings[own..] were declared in this context
};

constexpr char16_t kXmlUri[] = u"http://www.w3.org/XML/1998/namespace";

// Implements the two-call protocol of the text getters. Without a buffer it reports the length,
// not counting the terminator. With one, count gives the capacity including the terminator: "psk"
// needs 4, and a capacity of 3 fails with count set to 3.
HRESULT Answer(const std::u16string& text, WCHAR* buffer, INT* count) {
  if (!count) return E_POINTER;
  if (!buffer) {
    *count = static_cast<INT>(text.size());
    return S_OK;
  }
  if (*count < 0 || static_cast<size_t>(*count) < text.size() + 1) {
    *count = static_cast<INT>(text.size());
    return E_XML_BUFFERTOOSMALL;
  }
  text.copy(buffer, text.size());
  buffer[text.size()] = u'\0';
  *count = static_cast<INT>(text.size());
  return S_OK;
}

// libxml2 gives a null prefix for a default namespace declaration; it becomes the empty string
// used as key here.
std::u16string Wide(const xmlChar* text) { return text ? velwin::ToUtf16(S(text)) : std::u16string(); }

class NamespaceManager final : public IMXNamespaceManager {
 public:
  NamespaceManager() { reset(); }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMXNamespaceManager) {
      *ppv = static_cast<IMXNamespaceManager*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

  STDMETHODIMP putAllowOverride(VARIANT_BOOL allow) override {
    allowOverride_ = allow != VARIANT_FALSE;
    return S_OK;
  }
  STDMETHODIMP getAllowOverride(VARIANT_BOOL* allow) override {
    if (!allow) return E_POINTER;
    *allow = allowOverride_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHODIMP reset() override {
    // The base context binds xml, but own is 1, past that entry, so getDeclaredPrefix does not
    // list it.
    stack_.assign(1, Context{{{u"xml", kXmlUri}}, 1});
    return S_OK;
  }
  STDMETHODIMP pushContext() override {
    stack_.push_back(Context{Top().bindings, Top().bindings.size()});
    return S_OK;
  }
  STDMETHODIMP pushNodeContext(IXMLDOMNode* node, VARIANT_BOOL deep) override {
    // A null node has no core, so it is refused before anything is pushed.
    NodeCore* core = CoreOf(node);
    if (!core) return E_INVALIDARG;
    // The node's declarations, and with `deep` those of its ancestors,
    // outermost first so that inner ones hide outer ones.
    std::vector<xmlNodePtr> chain;
    // Walks upwards and inserts at the front, which gives outermost first. Without deep the loop
    // ends after the node itself; if that is no element, the chain stays empty but a context is
    // still pushed, so every successful push needs one pop.
    for (xmlNodePtr n = core->node; n; n = deep ? n->parent : nullptr)
      if (n->type == XML_ELEMENT_NODE) chain.insert(chain.begin(), n);
    // Starts from the current bindings, so earlier contexts stay visible even when only the node's
    // own declarations are added.
    Context context{Top().bindings, Top().bindings.size()};
    for (xmlNodePtr n : chain)
      for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) context.bindings.emplace_back(Wide(ns->prefix), Wide(ns->href));
    stack_.push_back(std::move(context));
    return S_OK;
  }
  STDMETHODIMP popContext() override {
    // The base context is never removed, which is why Top() can rely on a non-empty stack.
    if (stack_.size() == 1) return E_FAIL;
    stack_.pop_back();
    return S_OK;
  }
  STDMETHODIMP declarePrefix(const WCHAR* prefix, const WCHAR* uri) override {
    const std::u16string p = prefix ? prefix : u"", u = uri ? uri : u"";
    // An empty URI is accepted only for the default namespace, where it unbinds; xml and xmlns are
    // reserved.
    if (p == u"xml" || p == u"xmlns" || (u.empty() && !p.empty())) return E_INVALIDARG;
    Context& top = stack_.back();
    // Searches only this context's own declarations. A prefix inherited from an outer context is
    // hidden by a new entry, whatever allowOverride_ says.
    for (size_t i = top.own; i < top.bindings.size(); ++i) {
      if (top.bindings[i].first != p) continue;
      if (!allowOverride_) return E_FAIL;
      top.bindings[i].second = u;
      return S_OK;
    }
    top.bindings.emplace_back(p, u);
    return S_OK;
  }
  STDMETHODIMP getDeclaredPrefix(LONG index, WCHAR* prefix, INT* count) override {
    const Context& top = Top();
    if (index < 0 || static_cast<size_t>(index) >= top.bindings.size() - top.own) return E_FAIL;
    return Answer(top.bindings[top.own + static_cast<size_t>(index)].first, prefix, count);
  }
  STDMETHODIMP getPrefix(const WCHAR* uri, LONG index, WCHAR* prefix, INT* count) override {
    if (!count) return E_POINTER;
    if (!uri || !*uri) return E_INVALIDARG;
    // Prefixes whose binding in scope is the URI, innermost first.
    std::vector<std::u16string> seen, found;
    const auto& b = Top().bindings;
    for (auto it = b.rbegin(); it != b.rend(); ++it) {
      bool hidden = false;
      for (const auto& s : seen) hidden = hidden || s == it->first;
      if (hidden) continue;
      seen.push_back(it->first);
      if (it->second == uri) found.push_back(it->first);
    }
    if (index < 0 || static_cast<size_t>(index) >= found.size()) return E_FAIL;
    return Answer(found[static_cast<size_t>(index)], prefix, count);
  }
  STDMETHODIMP getURI(const WCHAR* prefix, IXMLDOMNode* node, WCHAR* uri, INT* count) override {
    if (!count) return E_POINTER;
    const std::u16string p = prefix ? prefix : u"";
    std::u16string found;
    if (node) {
      NodeCore* core = CoreOf(node);
      if (!core) return E_INVALIDARG;
      if (p == u"xml") {
        found = kXmlUri;
      } else {
        // Namespace lookup starts at an element, so an attribute uses its owner. An attribute
        // without an owner has no scope and ends as not bound.
        xmlNodePtr at = core->node->type == XML_ATTRIBUTE_NODE ? core->node->parent : core->node;
        const std::string narrow = velwin::ToUtf8(p);
        // libxml2 expects null, not an empty string, when the default namespace is asked for.
        xmlNsPtr ns = at ? xmlSearchNs(core->state->doc, at, p.empty() ? nullptr : X(narrow)) : nullptr;
        if (ns) found = Wide(ns->href);
      }
    } else {
      const auto& b = Top().bindings;
      for (auto it = b.rbegin(); it != b.rend(); ++it)
        if (it->first == p) {
          // Stops at the innermost entry even if its URI is empty, so an unbound default namespace
          // does not fall through to an outer one.
          found = it->second;
          break;
        }
    }
    if (found.empty()) {
      // Not bound in this context.
      *count = 0;
      if (uri) *uri = u'\0';
      return S_FALSE;
    }
    return Answer(found, uri, count);
  }

 private:
  const Context& Top() const { return stack_.back(); }

  // Starts at one for the creator, who has to release it.
  std::atomic<ULONG> refs_{1};
  std::vector<Context> stack_;
  bool allowOverride_ = true;
};

}  // namespace

HRESULT NewNamespaceManager(REFIID riid, void** ppv) {
  NamespaceManager* manager = new (std::nothrow) NamespaceManager;
  if (!manager) return E_OUTOFMEMORY;
  const HRESULT hr = manager->QueryInterface(riid, ppv);
  // Drops the creator's reference. After a successful QueryInterface the caller holds the only
  // one; after a failed one this deletes the object.
  manager->Release();
  return hr;
}

}  // namespace velwin::msxml
