/*
 * Implements the DOM node interface once, as a template that the concrete node classes derive
 * from. Reads go straight to the libxml2 node in core_, whose shared state keeps the tree alive,
 * while changes to the tree go through SetText, LinkChild and UnlinkChild, which keep created and
 * removed nodes aside. Node objects passed as arguments are turned back into libxml2 nodes by
 * CoreOf. Nodes going out are wrapped in new objects, except on insertion, which hands back the
 * caller's own object. Attributes share this code but are cut off from parent, child and sibling
 * links.
 */
#pragma once
// The IUnknown, IDispatch and IXMLDOMNode members every node object
// shares; `Interface` is the most derived interface the object answers.
#include "dispatch_object.h"
#include "dom_internal.h"

namespace velwin::msxml {

// Left undefined on purpose of use: NodeBase over an interface without a specialization below does
// not compile once its QueryInterface is instantiated.
template <typename Interface>
struct InterfaceIds;
template <>
struct InterfaceIds<IXMLDOMNode> {
  // Nothing to add here, since NodeBase::QueryInterface tests for IXMLDOMNode itself.
  static bool Answers(REFIID) { return false; }
};
template <>
struct InterfaceIds<IXMLDOMElement> {
  static bool Answers(REFIID riid) { return riid == IID_IXMLDOMElement; }
};
template <>
struct InterfaceIds<IXMLDOMAttribute> {
  static bool Answers(REFIID riid) { return riid == IID_IXMLDOMAttribute; }
};
template <>
struct InterfaceIds<IXMLDOMDocument2> {
  // The derived interface and its base are both listed, because a caller may ask for either one.
  static bool Answers(REFIID riid) { return riid == IID_IXMLDOMDocument || riid == IID_IXMLDOMDocument2; }
};

template <typename Interface>
class NodeBase : public DispatchObject<Interface> {
 public:
  // The shared state is moved in, so each node object holds one share of the document and the raw
  // node pointer stays valid as long as the object does.
  NodeBase(DocPtr state, xmlNodePtr node) : core_{std::move(state), node} {}
  ~NodeBase() override = default;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    // Handled before Answer because the result is not a COM interface: the caller gets a plain
    // pointer into this object, must not release it, and may use it only while the object lives.
    if (ppv && riid == IID_IVelXmlNodeCore) {
      *ppv = &core_;
      return S_OK;
    }
    return this->Answer(riid, ppv, riid == IID_IXMLDOMNode || InterfaceIds<Interface>::Answers(riid));
  }

  STDMETHODIMP get_nodeName(BSTR* name) override {
    // The names with # are the fixed DOM names. The default branch gives libxml2's own name, which
    // for a processing instruction is its target.
    switch (Node()->type) {
      case XML_ELEMENT_NODE:
      case XML_ATTRIBUTE_NODE:
        return OutBstr(QualifiedName(Node()), name);
      case XML_TEXT_NODE:
        return OutBstr("#text", name);
      case XML_CDATA_SECTION_NODE:
        return OutBstr("#cdata-section", name);
      case XML_COMMENT_NODE:
        return OutBstr("#comment", name);
      case XML_DOCUMENT_NODE:
        return OutBstr("#document", name);
      default:
        return OutBstr(Node()->name, name);
    }
  }
  STDMETHODIMP get_nodeValue(VARIANT* value) override {
    if (!value) return E_INVALIDARG;
    VariantInit(value);
    // Elements and documents have no value in the DOM. S_FALSE is still a success code, so callers
    // have to look at VT_NULL or compare with S_OK.
    if (Node()->type == XML_ELEMENT_NODE || Node()->type == XML_DOCUMENT_NODE) {
      value->vt = VT_NULL;
      return S_FALSE;
    }
    value->vt = VT_BSTR;
    // xmlNodeGetContent returns an allocated copy, which Take frees. A null result becomes an
    // empty string.
    return OutBstr(Take(xmlNodeGetContent(Node())), &value->bstrVal);
  }
  STDMETHODIMP put_nodeValue(VARIANT value) override {
    if (Node()->type == XML_ELEMENT_NODE || Node()->type == XML_DOCUMENT_NODE) return E_FAIL;
    std::string text;
    // The conversion comes first, so a value that cannot become text leaves the node unchanged.
    const HRESULT hr = VariantText(value, &text);
    return FAILED(hr) ? hr : SetText(*core_.state, Node(), text);
  }
  STDMETHODIMP get_nodeType(DOMNodeType* type) override {
    if (!type) return E_INVALIDARG;
    // The two enumerations agree for many kinds but not for all, so the value is mapped rather
    // than cast: XML_DTD_NODE is 14 in libxml2, while NODE_DOCUMENT_TYPE is 10.
    switch (Node()->type) {
      case XML_ELEMENT_NODE:
        *type = NODE_ELEMENT;
        break;
      case XML_ATTRIBUTE_NODE:
        *type = NODE_ATTRIBUTE;
        break;
      case XML_TEXT_NODE:
        *type = NODE_TEXT;
        break;
      case XML_CDATA_SECTION_NODE:
        *type = NODE_CDATA_SECTION;
        break;
      case XML_ENTITY_REF_NODE:
        *type = NODE_ENTITY_REFERENCE;
        break;
      case XML_PI_NODE:
        *type = NODE_PROCESSING_INSTRUCTION;
        break;
      case XML_COMMENT_NODE:
        *type = NODE_COMMENT;
        break;
      case XML_DOCUMENT_NODE:
        *type = NODE_DOCUMENT;
        break;
      case XML_DTD_NODE:
        *type = NODE_DOCUMENT_TYPE;
        break;
      default:
        *type = NODE_INVALID;
        break;
    }
    return S_OK;
  }
  STDMETHODIMP get_parentNode(IXMLDOMNode** parent) override {
    // An attribute has no parent node in this model.
    return Out(IsAttribute() ? nullptr : Node()->parent, parent);
  }
  STDMETHODIMP get_childNodes(IXMLDOMNodeList** list) override {
    if (!list) return E_INVALIDARG;
    std::vector<xmlNodePtr> children;
    // libxml2 stores an attribute's value as child nodes. They are hidden here, and SetText relies
    // on that when it replaces them.
    if (!IsAttribute())
      for (xmlNodePtr c = Node()->children; c; c = c->next) children.push_back(c);
    return NewNodeList(core_.state, std::move(children), list);
  }
  STDMETHODIMP get_firstChild(IXMLDOMNode** out) override {
    return Out(IsAttribute() ? nullptr : Node()->children, out);
  }
  STDMETHODIMP get_lastChild(IXMLDOMNode** out) override { return Out(IsAttribute() ? nullptr : Node()->last, out); }
  STDMETHODIMP get_previousSibling(IXMLDOMNode** out) override {
    // For an attribute, libxml2's prev and next lead to the element's other attributes, which are
    // not siblings in the DOM.
    return Out(IsAttribute() ? nullptr : Node()->prev, out);
  }
  STDMETHODIMP get_nextSibling(IXMLDOMNode** out) override { return Out(IsAttribute() ? nullptr : Node()->next, out); }
  STDMETHODIMP get_attributes(IXMLDOMNamedNodeMap** map) override {
    if (!map) return E_INVALIDARG;
    *map = nullptr;
    if (Node()->type != XML_ELEMENT_NODE) return S_FALSE;
    return NewAttributeMap(core_.state, Node(), map);
  }
  STDMETHODIMP insertBefore(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** out) override {
    if (out) *out = nullptr;
    xmlNodePtr before = nullptr;
    // Both variant types keep their pointer in the same union slot, and IDispatch derives from
    // IUnknown, so punkVal serves for either. A null pointer means append, as VT_EMPTY and VT_NULL
    // do, but an object that is not one of our nodes is refused. Whether the reference is a child
    // of this node is checked later, in LinkChild.
    if (refChild.vt == VT_UNKNOWN || refChild.vt == VT_DISPATCH) {
      NodeCore* ref = CoreOf(refChild.punkVal);
      if (refChild.punkVal && !ref) return E_INVALIDARG;
      before = ref ? ref->node : nullptr;
    } else if (refChild.vt != VT_EMPTY && refChild.vt != VT_NULL) {
      return E_INVALIDARG;
    }
    return Insert(newChild, before, out);
  }
  STDMETHODIMP replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild, IXMLDOMNode** out) override {
    if (out) *out = nullptr;
    NodeCore* old = CoreOf(oldChild);
    if (!old || old->node->parent != Node()) return E_INVALIDARG;
    // Inserting before unlinking lets the old child mark the position, and a refused insertion
    // leaves the old child where it was.
    const HRESULT hr = Insert(newChild, old->node, nullptr);
    if (FAILED(hr)) return hr;
    UnlinkChild(*core_.state, old->node);
    return out ? Wrap(core_.state, old->node, out, IID_IXMLDOMNode) : S_OK;
  }
  STDMETHODIMP removeChild(IXMLDOMNode* child, IXMLDOMNode** out) override {
    if (out) *out = nullptr;
    NodeCore* c = CoreOf(child);
    // The parent test alone would let an attribute through, because libxml2 sets an attribute's
    // parent to its element.
    if (!c || c->state != core_.state || c->node->parent != Node() || c->node->type == XML_ATTRIBUTE_NODE)
      return E_INVALIDARG;
    // The node is only moved aside, not freed, so it can still be wrapped below and the caller's
    // object for it keeps working.
    UnlinkChild(*core_.state, c->node);
    return out ? Wrap(core_.state, c->node, out, IID_IXMLDOMNode) : S_OK;
  }
  STDMETHODIMP appendChild(IXMLDOMNode* newChild, IXMLDOMNode** out) override {
    if (out) *out = nullptr;
    return Insert(newChild, nullptr, out);
  }
  STDMETHODIMP hasChildNodes(VARIANT_BOOL* has) override {
    if (!has) return E_INVALIDARG;
    *has = !IsAttribute() && Node()->children ? VARIANT_TRUE : VARIANT_FALSE;
    // The answer is given twice, in the out value and in the return code.
    return *has ? S_OK : S_FALSE;
  }
  STDMETHODIMP get_ownerDocument(IXMLDOMDocument**) override { return E_NOTIMPL; }
  STDMETHODIMP cloneNode(VARIANT_BOOL deep, IXMLDOMNode** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (Node()->type == XML_DOCUMENT_NODE) return E_NOTIMPL;
    // In libxml2 the value 1 copies the whole subtree, while 2 copies an element's attributes and
    // namespaces but not its children.
    xmlNodePtr copy = xmlDocCopyNode(Node(), core_.state->doc, deep ? 1 : 2);
    if (!copy) return E_OUTOFMEMORY;
    // The copy has no parent, so no tree would free it. Keeping it aside hands it to the document
    // state, even if Wrap fails.
    core_.state->KeepAside(copy);
    return Wrap(core_.state, copy, out, IID_IXMLDOMNode);
  }
  STDMETHODIMP get_nodeTypeString(BSTR* out) override {
    DOMNodeType type = NODE_INVALID;
    get_nodeType(&type);
    // Indexed by DOMNodeType, so the order must follow that enumeration: a CDATA section is 4 and
    // gives "cdatasection", and NODE_INVALID is 0 and gives the empty string.
    static const char* const kNames[] = {"",
                                         "element",
                                         "attribute",
                                         "text",
                                         "cdatasection",
                                         "entityreference",
                                         "entity",
                                         "processinginstruction",
                                         "comment",
                                         "document",
                                         "documenttype",
                                         "documentfragment",
                                         "notation"};
    return OutBstr(kNames[type], out);
  }
  STDMETHODIMP get_text(BSTR* text) override {
    xmlNodePtr node = Node();
    // The text of a document is that of its root element, which leaves out top-level comments. A
    // document without a root gives an empty string.
    if (node->type == XML_DOCUMENT_NODE) node = xmlDocGetRootElement(core_.state->doc);
    return OutBstr(node ? Take(xmlNodeGetContent(node)) : std::string(), text);
  }
  STDMETHODIMP put_text(BSTR text) override { return SetText(*core_.state, Node(), Utf8(text, true)); }
  STDMETHODIMP get_specified(VARIANT_BOOL* specified) override {
    if (!specified) return E_INVALIDARG;
    *specified = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHODIMP get_definition(IXMLDOMNode**) override { return E_NOTIMPL; }
  STDMETHODIMP get_nodeTypedValue(VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP put_nodeTypedValue(VARIANT) override { return E_NOTIMPL; }
  STDMETHODIMP get_dataType(VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP put_dataType(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_xml(BSTR* xml) override {
    if (!xml) return E_INVALIDARG;
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) return E_OUTOFMEMORY;
    if (Node()->type == XML_DOCUMENT_NODE) {
      // The top-level nodes are dumped one by one, each followed by a newline. The XML declaration
      // is not a node and so does not appear.
      for (xmlNodePtr c = Node()->children; c; c = c->next) {
        xmlNodeDump(buffer, core_.state->doc, c, 0, 1);
        xmlBufferCCat(buffer, "\n");
      }
    } else {
      xmlNodeDump(buffer, core_.state->doc, Node(), 0, 1);
    }
    // The text is copied into the BSTR before the buffer that owns it is freed.
    const HRESULT hr = OutBstr(xmlBufferContent(buffer), xml);
    xmlBufferFree(buffer);
    return hr;
  }
  STDMETHODIMP transformNode(IXMLDOMNode*, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP selectNodes(BSTR, IXMLDOMNodeList**) override { return E_NOTIMPL; }
  STDMETHODIMP selectSingleNode(BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
  STDMETHODIMP get_parsed(VARIANT_BOOL* parsed) override {
    if (!parsed) return E_INVALIDARG;
    *parsed = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHODIMP get_namespaceURI(BSTR* uri) override {
    // Without a namespace the result is an empty string with S_OK, not a null BSTR, because
    // OutBstr turns null into empty text.
    return OutBstr(Named() && Node()->ns ? Node()->ns->href : nullptr, uri);
  }
  STDMETHODIMP get_prefix(BSTR* prefix) override {
    return OutBstr(Named() && Node()->ns ? Node()->ns->prefix : nullptr, prefix);
  }
  STDMETHODIMP get_baseName(BSTR* name) override { return Named() ? OutBstr(Node()->name, name) : OutBstr("", name); }
  STDMETHODIMP transformNodeToObject(IXMLDOMNode*, VARIANT) override { return E_NOTIMPL; }

 protected:
  xmlNodePtr Node() const { return core_.node; }
  bool IsAttribute() const { return Node()->type == XML_ATTRIBUTE_NODE; }
  // Must be tested before ns is read: other libxml2 structures, such as xmlDoc, hold different
  // fields at that place.
  bool Named() const { return Node()->type == XML_ELEMENT_NODE || IsAttribute(); }

  template <typename T>
  HRESULT Out(xmlNodePtr node, T** out) {
    // A null node is a normal case here: Wrap then gives S_FALSE and a null out value, which is
    // how a missing parent, child or sibling is reported.
    if (!out) return E_INVALIDARG;
    return Wrap(core_.state, node, out, IID_IXMLDOMNode);
  }

  HRESULT Insert(IXMLDOMNode* newChild, xmlNodePtr before, IXMLDOMNode** out) {
    NodeCore* c = CoreOf(newChild);
    // Comparing the shared states refuses nodes of another document, whose memory belongs to a
    // different state.
    if (!c || c->state != core_.state) return E_INVALIDARG;
    const HRESULT hr = LinkChild(*core_.state, Node(), c->node, before);
    if (FAILED(hr) || !out) return hr;
    // The caller gets its own object back with one more reference instead of a second wrapper for
    // the same node.
    newChild->AddRef();
    *out = newChild;
    return S_OK;
  }

  NodeCore core_;
};

}  // namespace velwin::msxml
