/*
 * Finds, creates and removes elements and attributes of an XML document whose names are given as a
 * namespace URI and a local name. GetQualifiedName turns such a pair into prefixed text, using the
 * prefix bound at the document element, and the searches and createNode work with that text. Init
 * stores the document, the namespace manager and the root element that the other methods share, so
 * it has to succeed before them. Namespace lookups push a node's context on the shared manager and
 * pop it again before returning.
 */
#include "xml_dom_helper.h"

#include <string>

#include "bstr_text.h"

using velui::printschema::Bstr;
using velui::printschema::OutText;
using velwin::ComPtr;

// The members are set only after every step has succeeded, so a failed call leaves them as they
// were.
HRESULT CXmlDomHelper::Init(IXMLDOMDocument2* document, IPrintCoreHelper* coreHelper) {
  if (!document || !coreHelper) return E_INVALIDARG;
  ComPtr<IMXNamespaceManager> namespaces;
  HRESULT hr = coreHelper->CreateInstanceOfMSXMLObject(CLSID_MXNamespaceManager60, nullptr, CLSCTX_INPROC_SERVER,
                                                       IID_IMXNamespaceManager, namespaces.PutVoid());
  if (FAILED(hr)) return hr;
  if (!namespaces) return E_FAIL;
  ComPtr<IXMLDOMElement> root;
  hr = document->get_documentElement(root.Put());
  if (FAILED(hr)) return hr;
  // A document without a document element reports this with a success code and a null pointer, so
  // the FAILED test above does not catch it.
  if (!root) return E_FAIL;
  document->AddRef();
  document_ = ComPtr<IXMLDOMDocument2>(document);
  namespaces_ = std::move(namespaces);
  root_ = std::move(root);
  return S_OK;
}

// Gives the first prefix bound to `uri` at the document element. Declarations further down the
// tree are not seen. An empty prefix is a valid answer and stands for the default namespace.
HRESULT CXmlDomHelper::GetPrefixForUri(PCWSTR uri, BSTR* prefix) {
  if (!uri || !prefix || !namespaces_ || !root_) return E_INVALIDARG;
  *prefix = nullptr;
  HRESULT hr = namespaces_->pushNodeContext(root_.Get(), VARIANT_TRUE);
  if (FAILED(hr)) return hr;
  INT length = 0;
  // Without a buffer the call only reports the length. The second call gets one character more for
  // the terminator, and `size` then tells how much of the buffer is text.
  hr = namespaces_->getPrefix(uri, 0, nullptr, &length);
  if (SUCCEEDED(hr)) {
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    INT size = length + 1;
    hr = namespaces_->getPrefix(uri, 0, text.data(), &size);
    if (SUCCEEDED(hr)) hr = OutText(std::u16string_view(text.data(), static_cast<size_t>(size)), prefix);
  }
  // Runs after a failed lookup too, since a context left on the manager would affect later
  // lookups. The lookup's error wins over the one from the pop.
  const HRESULT popped = namespaces_->popContext();
  return FAILED(hr) ? hr : popped;
}

HRESULT CXmlDomHelper::GetQualifiedName(PCWSTR uri, PCWSTR localName, BSTR* qualifiedName) {
  if (!localName || !qualifiedName) return E_INVALIDARG;
  *qualifiedName = nullptr;
  if (!uri) return OutText(localName, qualifiedName);
  Bstr prefix;
  const HRESULT hr = GetPrefixForUri(uri, prefix.Put());
  if (FAILED(hr)) return hr;
  // A default namespace has no prefix to write, and a leading colon would not be a valid name.
  // With prefix "psk", "Duplex" becomes "psk:Duplex"; with an empty one it stays "Duplex".
  if (prefix.View().empty()) return OutText(localName, qualifiedName);
  std::u16string text(prefix.View());
  text += u':';
  text += localName;
  return OutText(text, qualifiedName);
}

HRESULT CXmlDomHelper::CountElementsByTagName(IXMLDOMElement* element, PCWSTR uri, PCWSTR name, LONG* count) {
  if (!element || !name || !count) return E_INVALIDARG;
  *count = 0;
  Bstr qname;
  HRESULT hr = GetQualifiedName(uri, name, qname.Put());
  if (FAILED(hr)) return hr;
  ComPtr<IXMLDOMNodeList> list;
  // Counts descendants at any depth, not `element` itself. The match is on the name as written, so
  // an element that uses another prefix for the same URI is not counted.
  hr = element->getElementsByTagName(qname.Get(), list.Put());
  if (FAILED(hr)) return hr;
  return list->get_length(count);
}

HRESULT CXmlDomHelper::CreateElement(IXMLDOMNode* parent, PCWSTR uri, PCWSTR name, IXMLDOMElement** element) {
  if (element) *element = nullptr;
  if (!parent || !name || !document_) return E_INVALIDARG;
  Bstr qname;
  HRESULT hr = GetQualifiedName(uri, name, qname.Put());
  if (FAILED(hr)) return hr;
  VARIANT type;
  VariantInit(&type);
  type.vt = VT_I4;
  type.lVal = NODE_ELEMENT;
  Bstr href(uri ? uri : u"");
  ComPtr<IXMLDOMNode> node;
  hr = document_->createNode(type, qname.Get(), href.Get(), node.Put());
  if (FAILED(hr)) return hr;
  // The new element becomes the last child. It is in the tree even when the caller passes no
  // `element` to receive it.
  hr = parent->appendChild(node.Get(), nullptr);
  if (FAILED(hr) || !element) return hr;
  return node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element));
}

HRESULT CXmlDomHelper::CreateQNameAttribute(IXMLDOMElement* element, PCWSTR attributeUri, PCWSTR attributeName,
                                            PCWSTR valueUri, PCWSTR valueName, IXMLDOMAttribute** attribute) {
  if (attribute) *attribute = nullptr;
  if (!element || !attributeName || !valueName || !document_) return E_INVALIDARG;
  Bstr qname, value;
  HRESULT hr = GetQualifiedName(attributeUri, attributeName, qname.Put());
  // Both names are resolved before anything is created, so a URI without a prefix leaves the
  // element untouched.
  if (SUCCEEDED(hr)) hr = GetQualifiedName(valueUri, valueName, value.Put());
  if (FAILED(hr)) return hr;
  VARIANT type;
  VariantInit(&type);
  type.vt = VT_I4;
  type.lVal = NODE_ATTRIBUTE;
  Bstr href(attributeUri ? attributeUri : u"");
  ComPtr<IXMLDOMNode> node;
  hr = document_->createNode(type, qname.Get(), href.Get(), node.Put());
  if (FAILED(hr)) return hr;
  ComPtr<IXMLDOMAttribute> attr;
  hr = node->QueryInterface(IID_IXMLDOMAttribute, attr.PutVoid());
  if (FAILED(hr)) return hr;
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  // The variant only borrows the text. `value` still owns it and frees it, so the variant must not
  // be cleared.
  text.bstrVal = value.Get();
  hr = attr->put_value(text);
  if (FAILED(hr)) return hr;
  // Attached only once its value is set, so a failure above never leaves an attribute without a
  // value. An attribute of the same name is replaced.
  hr = element->setAttributeNode(attr.Get(), nullptr);
  if (FAILED(hr)) return hr;
  if (attribute) *attribute = attr.Detach();
  return S_OK;
}

HRESULT CXmlDomHelper::GetRootElement(IXMLDOMElement** root) {
  if (!root) return E_INVALIDARG;
  *root = nullptr;
  if (!root_) return E_FAIL;
  // This reference belongs to the caller, who has to release it.
  root_->AddRef();
  *root = root_.Get();
  return S_OK;
}

HRESULT CXmlDomHelper::GetElementByTagNameAt(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name, LONG index,
                                             IXMLDOMElement** element) {
  if (!element) return E_INVALIDARG;
  *element = nullptr;
  if (!parent || !name) return E_INVALIDARG;
  Bstr qname;
  HRESULT hr = GetQualifiedName(uri, name, qname.Put());
  if (FAILED(hr)) return hr;
  ComPtr<IXMLDOMNodeList> list;
  hr = parent->getElementsByTagName(qname.Get(), list.Put());
  if (FAILED(hr)) return hr;
  ComPtr<IXMLDOMNode> node;
  hr = list->get_item(index, node.Put());
  // `index` counts from 0. Past the end the result is S_FALSE with a null element: with two
  // matches, index 2 gives that. Callers must compare with S_OK, since SUCCEEDED also accepts
  // S_FALSE.
  if (hr != S_OK) return FAILED(hr) ? hr : S_FALSE;
  return node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element));
}

// `name` is the qualified name as written in the document; no URI is looked up. A missing
// attribute gives S_FALSE and null.
HRESULT CXmlDomHelper::GetAttributeNode(IXMLDOMElement* element, PCWSTR name, IXMLDOMAttribute** attribute) {
  if (!attribute) return E_INVALIDARG;
  *attribute = nullptr;
  if (!element || !name) return E_INVALIDARG;
  ComPtr<IXMLDOMNamedNodeMap> attributes;
  HRESULT hr = element->get_attributes(attributes.Put());
  if (hr != S_OK) return FAILED(hr) ? hr : S_FALSE;
  ComPtr<IXMLDOMNode> node;
  Bstr qname(name);
  hr = attributes->getNamedItem(qname.Get(), node.Put());
  if (hr != S_OK || !node) return FAILED(hr) ? hr : S_FALSE;
  return node->QueryInterface(IID_IXMLDOMAttribute, reinterpret_cast<void**>(attribute));
}

HRESULT CXmlDomHelper::GetElementsByTagName(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name,
                                            IXMLDOMNodeList** list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  if (!name) return E_INVALIDARG;
  // Without a parent the search covers everything below the document element, which is not itself
  // in the list.
  IXMLDOMElement* from = parent ? parent : root_.Get();
  if (!from) return E_FAIL;
  Bstr qname;
  const HRESULT hr = GetQualifiedName(uri, name, qname.Put());
  if (FAILED(hr)) return hr;
  return from->getElementsByTagName(qname.Get(), list);
}

// Reads on from the list's current position and moves it, so a second call continues after the
// last match. The first element lacking the attribute ends the search: among "a", an unnamed one
// and "b", looking for "b" gives S_FALSE.
HRESULT CXmlDomHelper::FindElementByAttribute(IXMLDOMNodeList* list, PCWSTR name, PCWSTR value,
                                              IXMLDOMElement** element) {
  if (!element) return E_INVALIDARG;
  *element = nullptr;
  if (!list || !name || !value) return E_INVALIDARG;
  const std::u16string_view wanted(value);
  for (;;) {
    ComPtr<IXMLDOMNode> node;
    if (list->nextNode(node.Put()) != S_OK || !node) return S_FALSE;
    ComPtr<IXMLDOMElement> candidate;
    if (FAILED(node->QueryInterface(IID_IXMLDOMElement, candidate.PutVoid()))) return S_FALSE;
    ComPtr<IXMLDOMAttribute> attr;
    if (GetAttributeNode(candidate.Get(), name, attr.Put()) != S_OK) return S_FALSE;
    Bstr text;
    if (FAILED(attr->get_text(text.Put()))) return S_FALSE;
    // The whole text must be equal, prefix included.
    if (text.View() == wanted) {
      *element = candidate.Detach();
      return S_OK;
    }
  }
}

HRESULT CXmlDomHelper::RemoveChild(IXMLDOMElement* parent, ComPtr<IXMLDOMNode> child) {
  if (!child) return E_INVALIDARG;
  IXMLDOMElement* from = parent ? parent : root_.Get();
  if (!from) return E_FAIL;
  ComPtr<IXMLDOMNode> removed;
  // `child` must be a direct child of `from`, or the call fails; for a nested element pass its
  // real parent. `removed` takes the reference handed back and drops it on return.
  return from->removeChild(child.Get(), removed.Put());
}

// Resolves a prefix where `context` stands, counting declarations on that node and its ancestors,
// unlike GetPrefixForUri, which looks only from the document element. S_OK means bound; S_FALSE
// comes with an empty text.
HRESULT CXmlDomHelper::GetNamespaceUriOfQName(IXMLDOMNode* context, PCWSTR qualifiedName, BSTR* uri) {
  if (!uri) return E_INVALIDARG;
  *uri = nullptr;
  if (!context || !qualifiedName || !namespaces_) return E_INVALIDARG;
  Bstr prefix;
  HRESULT hr = GetPrefix(qualifiedName, prefix.Put());
  if (FAILED(hr)) return hr;
  hr = namespaces_->pushNodeContext(context, VARIANT_TRUE);
  if (FAILED(hr)) return hr;
  // The copy gives getURI a terminated, non-null string even when the name has no prefix.
  const std::u16string p(prefix.View());
  INT length = 0;
  hr = namespaces_->getURI(p.c_str(), nullptr, nullptr, &length);
  if (hr == S_OK) {
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    INT size = length + 1;
    hr = namespaces_->getURI(p.c_str(), nullptr, text.data(), &size);
    if (hr == S_OK) hr = OutText(std::u16string_view(text.data(), static_cast<size_t>(size)), uri);
  } else if (hr == S_FALSE) {
    // Not bound where the node is: no URI.
    hr = OutText(u"", uri);
    if (SUCCEEDED(hr)) hr = S_FALSE;
  }
  const HRESULT popped = namespaces_->popContext();
  // A failed lookup comes first, then a failed pop; otherwise `hr` is returned so that S_FALSE for
  // an unbound prefix reaches the caller.
  return FAILED(hr) ? hr : (FAILED(popped) ? popped : hr);
}

HRESULT CXmlDomHelper::GetLocalName(PCWSTR qualifiedName, BSTR* localName) {
  if (!qualifiedName || !localName) return E_INVALIDARG;
  const std::u16string_view text(qualifiedName);
  // Splits at the first colon: "psk:Duplex" gives "Duplex", and a name without a colon comes back
  // whole.
  const size_t colon = text.find(u':');
  return OutText(colon == text.npos ? text : text.substr(colon + 1), localName);
}

HRESULT CXmlDomHelper::GetPrefix(PCWSTR qualifiedName, BSTR* prefix) {
  if (!qualifiedName || !prefix) return E_INVALIDARG;
  const std::u16string_view text(qualifiedName);
  // The other half of the same split: "psk:Duplex" gives "psk", and a name without a colon gives
  // an empty text, not a failure.
  const size_t colon = text.find(u':');
  return OutText(colon == text.npos ? std::u16string_view() : text.substr(0, colon), prefix);
}
