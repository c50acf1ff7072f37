// The document object (DOMDocument60): parsing, creation of nodes, saving.
#include <libxml/parser.h>

#include <fstream>
#include <map>
#include <new>
#include <sstream>

#include "dom_node_base.h"
#include "velwin/paths.h"

namespace velwin::msxml {
namespace {

// Splits "prefix:local"; no colon: no prefix.
std::pair<std::string, std::string> SplitName(const std::string& qname) {
  const size_t colon = qname.find(':');
  if (colon == std::string::npos) return {"", qname};
  return {qname.substr(0, colon), qname.substr(colon + 1)};
}

class Document final : public NodeBase<IXMLDOMDocument2> {
 public:
  Document() : NodeBase(std::make_shared<DocState>(), nullptr) {
    core_.node = reinterpret_cast<xmlNodePtr>(core_.state->doc);
  }

  STDMETHODIMP get_doctype(IXMLDOMDocumentType**) override { return E_NOTIMPL; }
  STDMETHODIMP get_implementation(IXMLDOMImplementation**) override { return E_NOTIMPL; }
  STDMETHODIMP get_documentElement(IXMLDOMElement** out) override {
    if (!out) return E_INVALIDARG;
    return Wrap(core_.state, xmlDocGetRootElement(core_.state->doc), out, IID_IXMLDOMElement);
  }
  STDMETHODIMP putref_documentElement(IXMLDOMElement* element) override {
    NodeCore* c = CoreOf(element);
    if (!c || c->state != core_.state || c->node->type != XML_ELEMENT_NODE) return E_INVALIDARG;
    if (xmlNodePtr old = xmlDocGetRootElement(core_.state->doc); old && old != c->node) UnlinkChild(*core_.state, old);
    return LinkChild(*core_.state, Node(), c->node, nullptr);
  }
  STDMETHODIMP createElement(BSTR tagName, IXMLDOMElement** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    const std::string name = Utf8(tagName, true);
    if (name.empty()) return E_INVALIDARG;
    xmlNodePtr node = xmlNewDocNode(core_.state->doc, nullptr, X(name), nullptr);
    if (!node) return E_OUTOFMEMORY;
    core_.state->KeepAside(node);
    return Wrap(core_.state, node, out, IID_IXMLDOMElement);
  }
  STDMETHODIMP createDocumentFragment(IXMLDOMDocumentFragment**) override { return E_NOTIMPL; }
  STDMETHODIMP createTextNode(BSTR, IXMLDOMText**) override { return E_NOTIMPL; }
  STDMETHODIMP createComment(BSTR, IXMLDOMComment**) override { return E_NOTIMPL; }
  STDMETHODIMP createCDATASection(BSTR, IXMLDOMCDATASection**) override { return E_NOTIMPL; }
  STDMETHODIMP createProcessingInstruction(BSTR, BSTR, IXMLDOMProcessingInstruction**) override { return E_NOTIMPL; }
  STDMETHODIMP createAttribute(BSTR name, IXMLDOMAttribute** out) override {
    if (!out) return E_INVALIDARG;
    VARIANT type;
    VariantInit(&type);
    type.vt = VT_I4;
    type.lVal = NODE_ATTRIBUTE;
    IXMLDOMNode* node = nullptr;
    HRESULT hr = createNode(type, name, nullptr, &node);
    if (FAILED(hr)) return hr;
    hr = node->QueryInterface(IID_IXMLDOMAttribute, reinterpret_cast<void**>(out));
    node->Release();
    return hr;
  }
  STDMETHODIMP createEntityReference(BSTR, IXMLDOMEntityReference**) override { return E_NOTIMPL; }
  STDMETHODIMP getElementsByTagName(BSTR name, IXMLDOMNodeList** list) override {
    if (!list) return E_INVALIDARG;
    return NewNodeList(core_.state, ElementsNamed(Node(), false, Utf8(name, true)), list);
  }
  STDMETHODIMP createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    VARIANT kind;
    VariantInit(&kind);
    if (FAILED(VariantChangeType(&kind, &type, 0, VT_I4))) return E_INVALIDARG;
    const std::string qname = Utf8(name, true), uri = Utf8(namespaceURI, true);
    const auto [prefix, local] = SplitName(qname);
    DocState& state = *core_.state;
    xmlNodePtr made = nullptr;
    switch (kind.lVal) {
      case NODE_ELEMENT: {
        if (local.empty() || (!prefix.empty() && uri.empty())) return E_INVALIDARG;
        made = xmlNewDocNode(state.doc, nullptr, X(local), nullptr);
        if (!made) return E_OUTOFMEMORY;
        state.KeepAside(made);
        if (!uri.empty()) {
          // Declared on the element itself until a parent binds it alike.
          xmlNsPtr ns = xmlNewNs(made, X(uri), prefix.empty() ? nullptr : X(prefix));
          if (!ns) return E_FAIL;
          made->ns = ns;
        }
        break;
      }
      case NODE_ATTRIBUTE: {
        // Namespace declarations are not attributes here; an attribute in a
        // namespace needs a prefix.
        if (local.empty() || qname == "xmlns" || prefix == "xmlns" || (!prefix.empty()) != (!uri.empty()))
          return E_INVALIDARG;
        xmlAttrPtr attr = xmlNewDocProp(state.doc, X(local), nullptr);
        if (!attr) return E_OUTOFMEMORY;
        made = reinterpret_cast<xmlNodePtr>(attr);
        state.KeepAside(made);
        if (!uri.empty()) {
          attr->ns = state.SpareNs(X(uri), X(prefix));
          if (!attr->ns) return E_OUTOFMEMORY;
        }
        break;
      }
      case NODE_TEXT:
        made = xmlNewDocText(state.doc, nullptr);
        if (!made) return E_OUTOFMEMORY;
        state.KeepAside(made);
        break;
      default:
        return E_NOTIMPL;
    }
    return Wrap(core_.state, made, out, IID_IXMLDOMNode);
  }
  STDMETHODIMP nodeFromID(BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
  STDMETHODIMP load(VARIANT source, VARIANT_BOOL* ok) override {
    if (ok) *ok = VARIANT_FALSE;
    if (source.vt != VT_BSTR) return E_INVALIDARG;
    std::ifstream in(HostPath({source.bstrVal, SysStringLen(source.bstrVal)}), std::ios::binary);
    if (!in) return Parse("", ok);
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), ok);
  }
  STDMETHODIMP get_readyState(LONG* value) override {
    if (!value) return E_INVALIDARG;
    *value = 4;  // loads are synchronous: always complete
    return S_OK;
  }
  STDMETHODIMP get_parseError(IXMLDOMParseError**) override { return E_NOTIMPL; }
  STDMETHODIMP get_url(BSTR* url) override {
    if (!url) return E_INVALIDARG;
    *url = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP get_async(VARIANT_BOOL* async) override {
    if (!async) return E_INVALIDARG;
    *async = async_;
    return S_OK;
  }
  STDMETHODIMP put_async(VARIANT_BOOL async) override {
    async_ = async ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHODIMP abort() override { return S_OK; }
  STDMETHODIMP loadXML(BSTR text, VARIANT_BOOL* ok) override {
    if (ok) *ok = VARIANT_FALSE;
    return Parse(Utf8(text, true), ok);
  }
  STDMETHODIMP save(VARIANT destination) override {
    if (destination.vt != VT_BSTR) return E_NOTIMPL;
    BSTR xml = nullptr;
    HRESULT hr = get_xml(&xml);
    if (FAILED(hr)) return hr;
    const std::string text = Utf8(xml, true);
    SysFreeString(xml);
    std::ofstream out(HostPath({destination.bstrVal, SysStringLen(destination.bstrVal)}), std::ios::binary);
    out << text;
    out.close();
    return out ? S_OK : E_ACCESSDENIED;
  }
  // Validation and outside resources are not served: only their off state.
  STDMETHODIMP get_validateOnParse(VARIANT_BOOL* v) override { return Off(v); }
  STDMETHODIMP put_validateOnParse(VARIANT_BOOL v) override { return v ? E_NOTIMPL : S_OK; }
  STDMETHODIMP get_resolveExternals(VARIANT_BOOL* v) override { return Off(v); }
  STDMETHODIMP put_resolveExternals(VARIANT_BOOL v) override { return v ? E_NOTIMPL : S_OK; }
  STDMETHODIMP get_preserveWhiteSpace(VARIANT_BOOL* v) override {
    if (!v) return E_INVALIDARG;
    *v = preserve_;
    return S_OK;
  }
  STDMETHODIMP put_preserveWhiteSpace(VARIANT_BOOL v) override {
    preserve_ = v ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHODIMP put_onreadystatechange(VARIANT) override { return E_NOTIMPL; }
  STDMETHODIMP put_ondataavailable(VARIANT) override { return E_NOTIMPL; }
  STDMETHODIMP put_ontransformnode(VARIANT) override { return E_NOTIMPL; }

  STDMETHODIMP get_namespaces(IXMLDOMSchemaCollection**) override { return E_NOTIMPL; }
  STDMETHODIMP get_schemas(VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP putref_schemas(VARIANT) override { return E_NOTIMPL; }
  STDMETHODIMP validate(IXMLDOMParseError**) override { return E_NOTIMPL; }
  // Kept and answered; nothing here reads them (XPath selection is not served).
  STDMETHODIMP setProperty(BSTR name, VARIANT value) override {
    VARIANT copy;
    VariantInit(&copy);
    const HRESULT hr = VariantCopy(&copy, &value);
    if (FAILED(hr)) return hr;
    VARIANT& slot = properties_[Utf8(name, true)];
    VariantClear(&slot);
    slot = copy;
    return S_OK;
  }
  STDMETHODIMP getProperty(BSTR name, VARIANT* value) override {
    if (!value) return E_INVALIDARG;
    VariantInit(value);
    const auto it = properties_.find(Utf8(name, true));
    return it == properties_.end() ? E_INVALIDARG : VariantCopy(value, &it->second);
  }

  bool Ready() const { return Node() != nullptr; }

  ~Document() override {
    for (auto& [name, value] : properties_) VariantClear(&value);
  }

 private:
  static HRESULT Off(VARIANT_BOOL* v) {
    if (!v) return E_INVALIDARG;
    *v = VARIANT_FALSE;
    return S_OK;
  }

  // A failed parse leaves an empty document, as a failed load does.
  HRESULT Parse(const std::string& text, VARIANT_BOOL* ok) {
    auto state = std::make_shared<DocState>();
    xmlDocPtr parsed = nullptr;
    if (!text.empty() && text.size() <= static_cast<size_t>(INT32_MAX)) {
      // No network, no DTD loading, no entity substitution: outside input.
      int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
      if (!preserve_) options |= XML_PARSE_NOBLANKS;
      parsed = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, options);
    }
    if (parsed) {
      xmlFreeDoc(state->doc);
      state->doc = parsed;
    }
    core_.state = state;
    core_.node = reinterpret_cast<xmlNodePtr>(state->doc);
    if (!parsed) return S_FALSE;
    if (ok) *ok = VARIANT_TRUE;
    return S_OK;
  }

  VARIANT_BOOL async_ = VARIANT_TRUE;
  VARIANT_BOOL preserve_ = VARIANT_FALSE;
  std::map<std::string, VARIANT> properties_;
};

}  // namespace

HRESULT NewDocument(REFIID riid, void** ppv) {
  Document* doc = new (std::nothrow) Document;
  if (!doc || !doc->Ready()) {
    delete doc;
    return E_OUTOFMEMORY;
  }
  const HRESULT hr = doc->QueryInterface(riid, ppv);
  doc->Release();
  return hr;
}

HRESULT CreateObject(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (clsid != CLSID_DOMDocument60 && clsid != CLSID_MXNamespaceManager60) return REGDB_E_CLASSNOTREG;
  if (outer) return CLASS_E_NOAGGREGATION;
  return clsid == CLSID_DOMDocument60 ? NewDocument(riid, ppv) : NewNamespaceManager(riid, ppv);
}

}  // namespace velwin::msxml
