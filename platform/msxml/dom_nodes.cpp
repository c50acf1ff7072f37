// Element, attribute and other node objects, node lists and attribute maps.
#include <new>

#include "dom_node_base.h"

namespace velwin::msxml {
namespace {

// Serves the node kinds that have no class of their own, such as text, CDATA, comments and
// processing instructions.
class PlainNode final : public NodeBase<IXMLDOMNode> {
 public:
  using NodeBase::NodeBase;
};

// The attribute's own members are other names for the node members, which already treat an
// attribute as a named node with a text value.
class AttributeNode final : public NodeBase<IXMLDOMAttribute> {
 public:
  using NodeBase::NodeBase;
  STDMETHODIMP get_name(BSTR* name) override { return get_nodeName(name); }
  STDMETHODIMP get_value(VARIANT* value) override { return get_nodeValue(value); }
  STDMETHODIMP put_value(VARIANT value) override { return put_nodeValue(value); }
};

// Attributes are found here by qualified name, and new ones are linked through LinkAttribute.
// Removed or replaced attributes are kept aside, so objects already handed out for them stay
// usable.
class ElementNode final : public NodeBase<IXMLDOMElement> {
 public:
  using NodeBase::NodeBase;
  STDMETHODIMP get_tagName(BSTR* name) override { return get_nodeName(name); }
  STDMETHODIMP getAttribute(BSTR name, VARIANT* value) override {
    if (!value) return E_INVALIDARG;
    VariantInit(value);
    // The name is compared as written, prefix included: "x:id" does not find an attribute "y:id",
    // even if both prefixes mean the same URI.
    xmlAttrPtr attr = FindAttribute(Node(), Utf8(name, true));
    if (!attr) {
      // A missing attribute is told apart from an empty one: VT_NULL with S_FALSE here, an empty
      // BSTR with S_OK below.
      value->vt = VT_NULL;
      return S_FALSE;
    }
    value->vt = VT_BSTR;
    return OutBstr(Take(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr))), &value->bstrVal);
  }
  STDMETHODIMP setAttribute(BSTR name, VARIANT value) override {
    std::string text;
    HRESULT hr = VariantText(value, &text);
    if (FAILED(hr)) return hr;
    const std::string qname = Utf8(name, true);
    if (qname.empty()) return E_INVALIDARG;
    // An existing attribute keeps its libxml2 node and only changes its value, so attribute
    // objects handed out earlier show the new text.
    if (xmlAttrPtr attr = FindAttribute(Node(), qname))
      return SetText(*core_.state, reinterpret_cast<xmlNodePtr>(attr), text);
    // For "x:id" the colon is at 1, so the prefix is "x" and the local name "id". A name without a
    // colon is used whole and gets no namespace.
    const size_t colon = qname.find(':');
    xmlNsPtr ns = nullptr;
    if (colon != std::string::npos) {
      // A prefixed name takes the binding in scope at the element.
      ns = xmlSearchNs(core_.state->doc, Node(), X(qname.substr(0, colon)));
      // An undeclared prefix fails before anything is created, as there is no URI to bind it to.
      if (!ns) return E_FAIL;
    }
    // The temporary strings behind X live until the end of the full expression, by which time
    // libxml2 has made its own copies.
    xmlAttrPtr attr =
        xmlNewDocProp(core_.state->doc, X(colon == std::string::npos ? qname : qname.substr(colon + 1)), X(text));
    if (!attr) return E_OUTOFMEMORY;
    // Kept aside before it is linked, so that the attribute is still freed with the document if
    // LinkAttribute fails.
    core_.state->KeepAside(reinterpret_cast<xmlNodePtr>(attr));
    // Set before linking, because LinkAttribute builds the qualified name from it when it looks
    // for an attribute to replace.
    attr->ns = ns;
    return LinkAttribute(*core_.state, Node(), attr, nullptr);
  }
  STDMETHODIMP removeAttribute(BSTR name) override {
    xmlAttrPtr attr = FindAttribute(Node(), Utf8(name, true));
    if (!attr) return S_FALSE;
    UnlinkChild(*core_.state, reinterpret_cast<xmlNodePtr>(attr));
    return S_OK;
  }
  STDMETHODIMP getAttributeNode(BSTR name, IXMLDOMAttribute** out) override {
    if (!out) return E_INVALIDARG;
    // A name that is not found passes a null node to Wrap, which answers S_FALSE with a null out
    // value.
    return Wrap(core_.state, reinterpret_cast<xmlNodePtr>(FindAttribute(Node(), Utf8(name, true))), out,
                IID_IXMLDOMAttribute);
  }
  STDMETHODIMP setAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** out) override {
    if (out) *out = nullptr;
    NodeCore* c = CoreOf(attribute);
    if (!c || c->state != core_.state) return E_INVALIDARG;
    xmlAttrPtr replaced = nullptr;
    // The cast comes before the type check, which LinkAttribute makes: xmlAttr and xmlNode begin
    // with the same fields, so reading the type is valid for both.
    const HRESULT hr = LinkAttribute(*core_.state, Node(), reinterpret_cast<xmlAttrPtr>(c->node), &replaced);
    if (FAILED(hr) || !out) return hr;
    // When nothing was replaced, this returns S_FALSE with a null out value although the attribute
    // has been set. Callers must test with FAILED, not against S_OK.
    return Wrap(core_.state, reinterpret_cast<xmlNodePtr>(replaced), out, IID_IXMLDOMAttribute);
  }
  STDMETHODIMP removeAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** out) override {
    if (out) *out = nullptr;
    NodeCore* c = CoreOf(attribute);
    // No comparison of states is needed: an attribute whose parent is this element belongs to this
    // document.
    if (!c || c->node->type != XML_ATTRIBUTE_NODE || c->node->parent != Node()) return E_INVALIDARG;
    UnlinkChild(*core_.state, c->node);
    return out ? Wrap(core_.state, c->node, out, IID_IXMLDOMAttribute) : S_OK;
  }
  STDMETHODIMP getElementsByTagName(BSTR name, IXMLDOMNodeList** list) override {
    if (!list) return E_INVALIDARG;
    // The search starts below the element, so the element itself is not in the list even when its
    // name matches.
    return NewNodeList(core_.state, ElementsNamed(Node(), false, Utf8(name, true)), list);
  }
  STDMETHODIMP normalize() override { return E_NOTIMPL; }
};

// The collections answer their own interface besides IUnknown and IDispatch.
template <typename Interface>
class Collection : public DispatchObject<Interface> {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return this->Answer(riid, ppv, riid == Iid()); }
  STDMETHODIMP get__newEnum(IUnknown**) override { return E_NOTIMPL; }

 protected:
  // Each collection names the single interface that QueryInterface adds for it.
  virtual const IID& Iid() const = 0;
};

// A list taken when it is asked for: later changes to the tree do not
// change it.
class NodeList final : public Collection<IXMLDOMNodeList> {
 public:
  // The list holds bare node pointers. They stay valid, even for nodes removed later, because
  // state_ keeps the document and its nodes set aside alive.
  NodeList(DocPtr state, std::vector<xmlNodePtr> nodes) : state_(std::move(state)), nodes_(std::move(nodes)) {}
  STDMETHODIMP get_item(LONG index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    // The sign is tested before the cast, since a negative index would turn into a huge size_t. An
    // index out of range gives S_FALSE and a null item.
    const bool in = index >= 0 && static_cast<size_t>(index) < nodes_.size();
    return Wrap(state_, in ? nodes_[static_cast<size_t>(index)] : nullptr, item, IID_IXMLDOMNode);
  }
  STDMETHODIMP get_length(LONG* length) override {
    if (!length) return E_INVALIDARG;
    *length = static_cast<LONG>(nodes_.size());
    return S_OK;
  }
  STDMETHODIMP nextNode(IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    // At the end next_ stays at the size, so further calls keep giving S_FALSE until reset. Access
    // through get_item does not move this position.
    return Wrap(state_, next_ < nodes_.size() ? nodes_[next_++] : nullptr, item, IID_IXMLDOMNode);
  }
  STDMETHODIMP reset() override {
    next_ = 0;
    return S_OK;
  }

 private:
  const IID& Iid() const override { return IID_IXMLDOMNodeList; }
  DocPtr state_;
  std::vector<xmlNodePtr> nodes_;
  size_t next_ = 0;
};

// The attributes of an element as they are at each call. Namespace
// declarations are not among them: libxml2 keeps them apart.
class AttributeMap final : public Collection<IXMLDOMNamedNodeMap> {
 public:
  // Shares the state to keep the element's memory valid, so the map can still be used after the
  // element has been removed from the tree.
  AttributeMap(DocPtr state, xmlNodePtr element) : state_(std::move(state)), element_(element) {}
  STDMETHODIMP getNamedItem(BSTR name, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    return Wrap(state_, AsNode(FindAttribute(element_, Utf8(name, true))), item, IID_IXMLDOMNode);
  }
  STDMETHODIMP setNamedItem(IXMLDOMNode* newItem, IXMLDOMNode** out) override {
    if (out) *out = nullptr;
    NodeCore* c = CoreOf(newItem);
    // The type is tested here, before the cast, so elements and text nodes are refused.
    if (!c || c->state != state_ || c->node->type != XML_ATTRIBUTE_NODE) return E_INVALIDARG;
    const HRESULT hr = LinkAttribute(*state_, element_, reinterpret_cast<xmlAttrPtr>(c->node), nullptr);
    if (FAILED(hr) || !out) return hr;
    // The out value is the item just set, not the one it replaced, unlike
    // ElementNode::setAttributeNode. A replaced attribute is only kept aside.
    newItem->AddRef();
    *out = newItem;
    return S_OK;
  }
  STDMETHODIMP removeNamedItem(BSTR name, IXMLDOMNode** out) override {
    if (out) *out = nullptr;
    xmlNodePtr attr = AsNode(FindAttribute(element_, Utf8(name, true)));
    if (!attr) return S_FALSE;
    // Unlinked before wrapping: if the wrapper cannot be made, the attribute is removed all the
    // same.
    UnlinkChild(*state_, attr);
    return out ? Wrap(state_, attr, out, IID_IXMLDOMNode) : S_OK;
  }
  STDMETHODIMP get_item(LONG index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    return Wrap(state_, At(index), item, IID_IXMLDOMNode);
  }
  STDMETHODIMP get_length(LONG* length) override {
    if (!length) return E_INVALIDARG;
    LONG n = 0;
    // libxml2 keeps no count, so the list is walked on each call.
    for (xmlAttrPtr a = element_->properties; a; a = a->next) ++n;
    *length = n;
    return S_OK;
  }
  STDMETHODIMP getQualifiedItem(BSTR baseName, BSTR uri, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    return Wrap(state_, Qualified(baseName, uri), item, IID_IXMLDOMNode);
  }
  STDMETHODIMP removeQualifiedItem(BSTR baseName, BSTR uri, IXMLDOMNode** out) override {
    if (out) *out = nullptr;
    xmlNodePtr attr = Qualified(baseName, uri);
    if (!attr) return S_FALSE;
    UnlinkChild(*state_, attr);
    return out ? Wrap(state_, attr, out, IID_IXMLDOMNode) : S_OK;
  }
  STDMETHODIMP nextNode(IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    // next_ is a position in the current list, not a node. With attributes a, b, c, removing a
    // after it was returned moves b to position 0, and the next call gives c.
    xmlNodePtr attr = At(next_);
    if (attr) ++next_;
    return Wrap(state_, attr, item, IID_IXMLDOMNode);
  }
  STDMETHODIMP reset() override {
    next_ = 0;
    return S_OK;
  }

 private:
  static xmlNodePtr AsNode(xmlAttrPtr attr) { return reinterpret_cast<xmlNodePtr>(attr); }
  xmlNodePtr At(LONG index) const {
    if (index < 0) return nullptr;
    xmlAttrPtr a = element_->properties;
    // Walks index steps along the list and stops early at its end, so an index that is too large
    // gives null.
    for (; a && index > 0; --index) a = a->next;
    return AsNode(a);
  }
  xmlNodePtr Qualified(BSTR baseName, BSTR uri) const {
    // Matches by local name and URI, whatever the prefix. A null or empty uri matches attributes
    // without a namespace.
    const std::string local = Utf8(baseName, true), href = Utf8(uri, true);
    for (xmlAttrPtr a = element_->properties; a; a = a->next)
      if (S(a->name) == local && (a->ns ? S(a->ns->href) : std::string()) == href) return AsNode(a);
    return nullptr;
  }
  const IID& Iid() const override { return IID_IXMLDOMNamedNodeMap; }
  DocPtr state_;
  xmlNodePtr element_;
  LONG next_ = 0;
};

}  // namespace

// Makes a new object on each call, so one libxml2 node can have several node objects at once. To
// tell whether two objects mean the same node, compare the node pointers in their cores, not the
// object pointers.
HRESULT WrapNode(const DocPtr& state, xmlNodePtr node, REFIID riid, void** ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (!node) return S_FALSE;
  IXMLDOMNode* made = nullptr;
  switch (node->type) {
    case XML_ELEMENT_NODE:
      made = new (std::nothrow) ElementNode(state, node);
      break;
    case XML_ATTRIBUTE_NODE:
      made = new (std::nothrow) AttributeNode(state, node);
      break;
    case XML_DOCUMENT_NODE:
      return E_NOTIMPL;
    default:
      made = new (std::nothrow) PlainNode(state, node);
      break;
  }
  if (!made) return E_OUTOFMEMORY;
  // QueryInterface takes the caller's reference and Release then drops the one from creation. If
  // the interface is refused, that Release destroys the object and nothing leaks.
  const HRESULT hr = made->QueryInterface(riid, ppv);
  made->Release();
  return hr;
}

// Here out must not be null, which the calling members check first. The reference from creation
// passes to the caller.
HRESULT NewNodeList(const DocPtr& state, std::vector<xmlNodePtr> nodes, IXMLDOMNodeList** out) {
  *out = new (std::nothrow) NodeList(state, std::move(nodes));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT NewAttributeMap(const DocPtr& state, xmlNodePtr element, IXMLDOMNamedNodeMap** out) {
  *out = new (std::nothrow) AttributeMap(state, element);
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace velwin::msxml
