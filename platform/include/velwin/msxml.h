/*
 * Lays down the COM contract for reading and building XML: the identifiers to ask with, and pure
 * virtual interfaces whose declaration order is the binary call table. A caller gets a document or
 * a namespace manager from CreateObject, fills the document with load, loadXML or its create
 * methods, and walks the tree through node, list and map interfaces. QueryInterface with the
 * matching IID leads from a general node to its element or attribute view. The namespace manager
 * is separate from the document and takes nodes only as context for its prefix lookups.
 */
#pragma once
// The XML document object model and the namespace manager of MSXML 6 that
// print-schema code reaches through the core driver's helper
// (CreateInstanceOfMSXMLObject), with the Windows slot order. Our objects
// answer documents, elements, attributes, text, node lists and attribute
// maps; the members they do not serve (schemas, transforms, XPath
// selection, events, type information) answer E_NOTIMPL.
#include "velwin/oleauto.h"

// The values cross the COM boundary as plain numbers, through get_nodeType and inside createNode's
// Type argument, so they are fixed: renumbering one would make caller and object disagree on what
// a node is. 0 stands for no node kind, which keeps a zeroed variable from passing as an element.
enum DOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

// MSXML's answer when a caller's character buffer is too small.
#define E_XML_BUFFERTOOSMALL static_cast<HRESULT>(0xC00CE226)

// The DOM interface IDs differ only in their first field (0x2933BF80 for a node, 0x2933BF86 for an
// element), so a slip in one digit still names a real interface. QueryInterface hands its result
// back through void**, where the compiler cannot check that the IID and the pointer type belong
// together.
inline constexpr IID IID_IXMLDOMNode = {0x2933BF80, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMDocument = {
    0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMNodeList = {
    0x2933BF82, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMNamedNodeMap = {
    0x2933BF83, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMAttribute = {
    0x2933BF85, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMElement = {
    0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IXMLDOMDocument2 = {
    0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_IMXNamespaceManager = {
    0xC90352F6, 0x643C, 0x4FBC, {0xBB, 0x23, 0xE9, 0x96, 0xEB, 0x2D, 0x51, 0xFD}};

// Class IDs choose the object to make, interface IDs the view of it. The two here differ only in
// the first field, 0x88D96A05 against 0x88D96A11.
inline constexpr CLSID CLSID_DOMDocument60 = {
    0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
inline constexpr CLSID CLSID_MXNamespaceManager60 = {
    0x88D96A11, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};

struct IXMLDOMNode;
struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMDocument;
struct IXMLDOMElement;
struct IXMLDOMAttribute;
// From here down the types are only declared in this header. Their pointers can be passed and
// stored, but no method can be called on them and they do not convert to IXMLDOMNode*: with these
// declarations alone, an IXMLDOMText* from createTextNode must be queried for IID_IXMLDOMNode
// before appendChild can take it.
struct IXMLDOMDocumentType;
struct IXMLDOMImplementation;
struct IXMLDOMDocumentFragment;
struct IXMLDOMText;
struct IXMLDOMComment;
struct IXMLDOMCDATASection;
struct IXMLDOMProcessingInstruction;
struct IXMLDOMEntityReference;
struct IXMLDOMParseError;
struct IXMLDOMSchemaCollection;

// Slots follow declaration order. IUnknown and IDispatch take 0 to 6, the 36 methods here take 7
// to 42, and each derived interface continues at 43. Adding, removing or moving a method shifts
// every later slot, also in the derived interfaces, so a member that is not served must still keep
// its place. By COM's rules the caller frees each BSTR it gets back and releases each interface
// pointer.
struct IXMLDOMNode : public IDispatch {
  STDMETHOD(get_nodeName)(BSTR* name) PURE;
  STDMETHOD(get_nodeValue)(VARIANT* value) PURE;
  STDMETHOD(put_nodeValue)(VARIANT value) PURE;
  STDMETHOD(get_nodeType)(DOMNodeType* type) PURE;
  STDMETHOD(get_parentNode)(IXMLDOMNode** parent) PURE;
  STDMETHOD(get_childNodes)(IXMLDOMNodeList** childList) PURE;
  STDMETHOD(get_firstChild)(IXMLDOMNode** firstChild) PURE;
  STDMETHOD(get_lastChild)(IXMLDOMNode** lastChild) PURE;
  STDMETHOD(get_previousSibling)(IXMLDOMNode** previousSibling) PURE;
  STDMETHOD(get_nextSibling)(IXMLDOMNode** nextSibling) PURE;
  STDMETHOD(get_attributes)(IXMLDOMNamedNodeMap** attributeMap) PURE;
  // refChild is a VARIANT and not a node pointer, unlike oldChild in replaceChild, so the
  // reference node has to be wrapped in one first.
  STDMETHOD(insertBefore)(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** outNewChild) PURE;
  STDMETHOD(replaceChild)(IXMLDOMNode* newChild, IXMLDOMNode* oldChild, IXMLDOMNode** outOldChild) PURE;
  STDMETHOD(removeChild)(IXMLDOMNode* childNode, IXMLDOMNode** oldChild) PURE;
  STDMETHOD(appendChild)(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) PURE;
  STDMETHOD(hasChildNodes)(VARIANT_BOOL* hasChild) PURE;
  STDMETHOD(get_ownerDocument)(IXMLDOMDocument** XMLDOMDocument) PURE;
  // VARIANT_TRUE is -1, not 1. Pass VARIANT_TRUE for deep, and test VARIANT_BOOL answers against
  // VARIANT_FALSE instead of comparing them with TRUE.
  STDMETHOD(cloneNode)(VARIANT_BOOL deep, IXMLDOMNode** cloneRoot) PURE;
  STDMETHOD(get_nodeTypeString)(BSTR* nodeType) PURE;
  STDMETHOD(get_text)(BSTR* text) PURE;
  STDMETHOD(put_text)(BSTR text) PURE;
  STDMETHOD(get_specified)(VARIANT_BOOL* isSpecified) PURE;
  STDMETHOD(get_definition)(IXMLDOMNode** definitionNode) PURE;
  STDMETHOD(get_nodeTypedValue)(VARIANT* typedValue) PURE;
  STDMETHOD(put_nodeTypedValue)(VARIANT typedValue) PURE;
  STDMETHOD(get_dataType)(VARIANT* dataTypeName) PURE;
  STDMETHOD(put_dataType)(BSTR dataTypeName) PURE;
  STDMETHOD(get_xml)(BSTR* xmlString) PURE;
  STDMETHOD(transformNode)(IXMLDOMNode* stylesheet, BSTR* xmlString) PURE;
  STDMETHOD(selectNodes)(BSTR queryString, IXMLDOMNodeList** resultList) PURE;
  STDMETHOD(selectSingleNode)(BSTR queryString, IXMLDOMNode** resultNode) PURE;
  STDMETHOD(get_parsed)(VARIANT_BOOL* isParsed) PURE;
  STDMETHOD(get_namespaceURI)(BSTR* namespaceURI) PURE;
  STDMETHOD(get_prefix)(BSTR* prefixString) PURE;
  STDMETHOD(get_baseName)(BSTR* nameString) PURE;
  STDMETHOD(transformNodeToObject)(IXMLDOMNode* stylesheet, VARIANT outputObject) PURE;
};

struct IXMLDOMNodeList : public IDispatch {
  STDMETHOD(get_item)(LONG index, IXMLDOMNode** listItem) PURE;
  STDMETHOD(get_length)(LONG* listLength) PURE;
  // Takes no index, so the position is kept in the list object. Two loops over the same pointer
  // share it and would skip each other's nodes; reset puts it back to the start.
  STDMETHOD(nextNode)(IXMLDOMNode** nextItem) PURE;
  STDMETHOD(reset)() PURE;
  STDMETHOD(get__newEnum)(IUnknown** ppUnk) PURE;
};

struct IXMLDOMNamedNodeMap : public IDispatch {
  STDMETHOD(getNamedItem)(BSTR name, IXMLDOMNode** namedItem) PURE;
  STDMETHOD(setNamedItem)(IXMLDOMNode* newItem, IXMLDOMNode** nameItem) PURE;
  STDMETHOD(removeNamedItem)(BSTR name, IXMLDOMNode** namedItem) PURE;
  // Slot 10 here, but slot 7 in IXMLDOMNodeList, because three methods come before it. The shared
  // names do not make a map usable as a list.
  STDMETHOD(get_item)(LONG index, IXMLDOMNode** listItem) PURE;
  STDMETHOD(get_length)(LONG* listLength) PURE;
  STDMETHOD(getQualifiedItem)(BSTR baseName, BSTR namespaceURI, IXMLDOMNode** qualifiedItem) PURE;
  STDMETHOD(removeQualifiedItem)(BSTR baseName, BSTR namespaceURI, IXMLDOMNode** qualifiedItem) PURE;
  STDMETHOD(nextNode)(IXMLDOMNode** nextItem) PURE;
  STDMETHOD(reset)() PURE;
  STDMETHOD(get__newEnum)(IUnknown** ppUnk) PURE;
};

struct IXMLDOMAttribute : public IXMLDOMNode {
  STDMETHOD(get_name)(BSTR* attributeName) PURE;
  STDMETHOD(get_value)(VARIANT* attributeValue) PURE;
  STDMETHOD(put_value)(VARIANT attributeValue) PURE;
};

// Its own methods start at slot 43, as do those of attributes and documents. Slot 43 is
// get_tagName here, get_name on an attribute and get_doctype on a document, so a forced cast to
// the wrong view calls a different method; go through QueryInterface.
struct IXMLDOMElement : public IXMLDOMNode {
  STDMETHOD(get_tagName)(BSTR* tagName) PURE;
  STDMETHOD(getAttribute)(BSTR name, VARIANT* value) PURE;
  STDMETHOD(setAttribute)(BSTR name, VARIANT value) PURE;
  STDMETHOD(removeAttribute)(BSTR name) PURE;
  STDMETHOD(getAttributeNode)(BSTR name, IXMLDOMAttribute** attributeNode) PURE;
  STDMETHOD(setAttributeNode)(IXMLDOMAttribute* DOMAttribute, IXMLDOMAttribute** attributeNode) PURE;
  STDMETHOD(removeAttributeNode)(IXMLDOMAttribute* DOMAttribute, IXMLDOMAttribute** attributeNode) PURE;
  STDMETHOD(getElementsByTagName)(BSTR tagName, IXMLDOMNodeList** resultList) PURE;
  STDMETHOD(normalize)() PURE;
};

struct IXMLDOMDocument : public IXMLDOMNode {
  STDMETHOD(get_doctype)(IXMLDOMDocumentType** documentType) PURE;
  STDMETHOD(get_implementation)(IXMLDOMImplementation** impl) PURE;
  STDMETHOD(get_documentElement)(IXMLDOMElement** DOMElement) PURE;
  STDMETHOD(putref_documentElement)(IXMLDOMElement* DOMElement) PURE;
  STDMETHOD(createElement)(BSTR tagName, IXMLDOMElement** element) PURE;
  STDMETHOD(createDocumentFragment)(IXMLDOMDocumentFragment** docFrag) PURE;
  STDMETHOD(createTextNode)(BSTR data, IXMLDOMText** text) PURE;
  STDMETHOD(createComment)(BSTR data, IXMLDOMComment** comment) PURE;
  STDMETHOD(createCDATASection)(BSTR data, IXMLDOMCDATASection** cdata) PURE;
  STDMETHOD(createProcessingInstruction)(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) PURE;
  STDMETHOD(createAttribute)(BSTR name, IXMLDOMAttribute** attribute) PURE;
  STDMETHOD(createEntityReference)(BSTR name, IXMLDOMEntityReference** entityRef) PURE;
  STDMETHOD(getElementsByTagName)(BSTR tagName, IXMLDOMNodeList** resultList) PURE;
  // The one create method that takes a namespace URI; createElement and createAttribute have no
  // parameter for it. Type carries a DOMNodeType value in a VARIANT, for example 1 for an element.
  STDMETHOD(createNode)(VARIANT Type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) PURE;
  STDMETHOD(nodeFromID)(BSTR idString, IXMLDOMNode** node) PURE;
  STDMETHOD(load)(VARIANT xmlSource, VARIANT_BOOL* isSuccessful) PURE;
  STDMETHOD(get_readyState)(LONG* value) PURE;
  STDMETHOD(get_parseError)(IXMLDOMParseError** errorObj) PURE;
  STDMETHOD(get_url)(BSTR* urlString) PURE;
  STDMETHOD(get_async)(VARIANT_BOOL* isAsync) PURE;
  STDMETHOD(put_async)(VARIANT_BOOL isAsync) PURE;
  STDMETHOD(abort)() PURE;
  // The parse result comes through isSuccessful beside the HRESULT. Check both, since S_FALSE also
  // passes SUCCEEDED.
  STDMETHOD(loadXML)(BSTR bstrXML, VARIANT_BOOL* isSuccessful) PURE;
  STDMETHOD(save)(VARIANT destination) PURE;
  STDMETHOD(get_validateOnParse)(VARIANT_BOOL* isValidating) PURE;
  STDMETHOD(put_validateOnParse)(VARIANT_BOOL isValidating) PURE;
  STDMETHOD(get_resolveExternals)(VARIANT_BOOL* isResolving) PURE;
  STDMETHOD(put_resolveExternals)(VARIANT_BOOL isResolving) PURE;
  STDMETHOD(get_preserveWhiteSpace)(VARIANT_BOOL* isPreserving) PURE;
  STDMETHOD(put_preserveWhiteSpace)(VARIANT_BOOL isPreserving) PURE;
  STDMETHOD(put_onreadystatechange)(VARIANT readystatechangeSink) PURE;
  STDMETHOD(put_ondataavailable)(VARIANT ondataavailableSink) PURE;
  STDMETHOD(put_ontransformnode)(VARIANT ontransformnodeSink) PURE;
};

// The 33 methods of IXMLDOMDocument fill slots 43 to 75, so these begin at 76. A method appended
// to the base interface would displace them.
struct IXMLDOMDocument2 : public IXMLDOMDocument {
  STDMETHOD(get_namespaces)(IXMLDOMSchemaCollection** namespaceCollection) PURE;
  STDMETHOD(get_schemas)(VARIANT* otherCollection) PURE;
  STDMETHOD(putref_schemas)(VARIANT otherCollection) PURE;
  STDMETHOD(validate)(IXMLDOMParseError** errorObj) PURE;
  STDMETHOD(setProperty)(BSTR name, VARIANT value) PURE;
  STDMETHOD(getProperty)(BSTR name, VARIANT* value) PURE;
};

// Prefix and URI answers go into the caller's buffer: *pcch holds its size
// in characters on input and the text's length (without the terminator) on
// output; a null buffer asks for the length only.
struct IMXNamespaceManager : public IUnknown {
  // This interface derives from IUnknown directly, so its first method is slot 3, not 7. Its
  // strings are plain terminated WCHAR text, not BSTRs.
  STDMETHOD(putAllowOverride)(VARIANT_BOOL fOverride) PURE;
  STDMETHOD(getAllowOverride)(VARIANT_BOOL* fOverride) PURE;
  STDMETHOD(reset)() PURE;
  STDMETHOD(pushContext)() PURE;
  STDMETHOD(pushNodeContext)(IXMLDOMNode* contextNode, VARIANT_BOOL fDeep) PURE;
  STDMETHOD(popContext)() PURE;
  STDMETHOD(declarePrefix)(const WCHAR* prefix, const WCHAR* namespaceURI) PURE;
  // The count means a size going in and a length coming out. For the prefix "psk" a null buffer
  // gives 3, but the buffer then needs 4 characters, and *pcchPrefix must be set to 4 before the
  // second call. A loop over nIndex has to restore the size each time, because the previous answer
  // overwrote it.
  STDMETHOD(getDeclaredPrefix)(LONG nIndex, WCHAR* pwchPrefix, INT* pcchPrefix) PURE;
  STDMETHOD(getPrefix)(const WCHAR* pwszNamespaceURI, LONG nIndex, WCHAR* pwchPrefix, INT* pcchPrefix) PURE;
  STDMETHOD(getURI)(const WCHAR* pwchPrefix, IXMLDOMNode* pContextNode, WCHAR* pwchUri, INT* pcchUri) PURE;
};

namespace velwin::msxml {

// What the core driver's helper makes for the MSXML classes: a new
// DOMDocument60 or MXNamespaceManager60 object asked for `riid`, one
// reference. Other classes: REGDB_E_CLASSNOTREG.
VELWIN_EXPORT HRESULT CreateObject(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv);

}  // namespace velwin::msxml
