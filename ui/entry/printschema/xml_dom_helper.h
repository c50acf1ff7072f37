#pragma once
// Reading and changing namespaced XML documents through the document model
// that the core driver makes: namespace URIs are turned into the prefixes
// the document declares at its document element, and elements are found,
// made and removed by qualified name.
#include "velwin/com_ptr.h"
#include "velwin/coredriver.h"
#include "velwin/msxml.h"

class CXmlDomHelper {
 public:
  CXmlDomHelper() = default;
  CXmlDomHelper(const CXmlDomHelper&) = delete;
  CXmlDomHelper& operator=(const CXmlDomHelper&) = delete;
  virtual ~CXmlDomHelper() = default;

  // Keeps the document, makes the namespace manager through the core's
  // helper and takes the document element; on failure holds nothing.
  virtual HRESULT Init(IXMLDOMDocument2* document, IPrintCoreHelper* coreHelper);
  // No URI: the local name. Else the prefix declared for the URI at the
  // document element, a colon and the local name (an empty prefix: the
  // local name alone).
  virtual HRESULT GetQualifiedName(PCWSTR uri, PCWSTR localName, BSTR* qualifiedName);
  virtual HRESULT CountElementsByTagName(IXMLDOMElement* element, PCWSTR uri, PCWSTR name, LONG* count);
  // Appends a new element to `parent`; `element` may be null.
  virtual HRESULT CreateElement(IXMLDOMNode* parent, PCWSTR uri, PCWSTR name, IXMLDOMElement** element);
  // Sets an attribute whose value is the qualified name of (valueUri, valueName).
  virtual HRESULT CreateQNameAttribute(IXMLDOMElement* element, PCWSTR attributeUri, PCWSTR attributeName,
                                       PCWSTR valueUri, PCWSTR valueName, IXMLDOMAttribute** attribute);
  virtual HRESULT GetRootElement(IXMLDOMElement** root);
  virtual HRESULT GetElementByTagNameAt(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name, LONG index,
                                        IXMLDOMElement** element);
  // S_FALSE when the element has no such attribute.
  virtual HRESULT GetAttributeNode(IXMLDOMElement* element, PCWSTR name, IXMLDOMAttribute** attribute);
  // `parent` null: below the document element.
  virtual HRESULT GetElementsByTagName(IXMLDOMElement* parent, PCWSTR uri, PCWSTR name, IXMLDOMNodeList** list);
  // The first node of the list whose attribute `name` is `value` (exactly);
  // S_FALSE at the end of the list, at a node without the attribute, or on
  // any error.
  virtual HRESULT FindElementByAttribute(IXMLDOMNodeList* list, PCWSTR name, PCWSTR value,
                                         IXMLDOMElement** element);
  // `parent` null: the document element.
  virtual HRESULT RemoveChild(IXMLDOMElement* parent, velwin::ComPtr<IXMLDOMNode> child);
  // The URI bound to the qualified name's prefix where `context` is.
  virtual HRESULT GetNamespaceUriOfQName(IXMLDOMNode* context, PCWSTR qualifiedName, BSTR* uri);
  virtual HRESULT GetLocalName(PCWSTR qualifiedName, BSTR* localName);
  virtual HRESULT GetPrefix(PCWSTR qualifiedName, BSTR* prefix);

  HRESULT GetPrefixForUri(PCWSTR uri, BSTR* prefix);

 protected:
  velwin::ComPtr<IXMLDOMDocument2> document_;
  velwin::ComPtr<IXMLDOMElement> root_;
  velwin::ComPtr<IMXNamespaceManager> namespaces_;
};
