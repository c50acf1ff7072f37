#pragma once
// The document model's objects over libxml2. A document's tree lives in one
// shared state that every node object of it holds, so a node object stays
// valid whatever happens to the document object. Nodes leave the tree only
// by unlinking: created and removed nodes are kept aside and freed with the
// document, never earlier, so no node object can outlive its node.
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "velwin/msxml.h"

namespace velwin::msxml {

struct DocState {
  DocState();
  ~DocState();
  DocState(const DocState&) = delete;
  DocState& operator=(const DocState&) = delete;

  // Keeps an unlinked node (or attribute) to be freed with the document.
  void KeepAside(xmlNodePtr node) { aside.insert(node); }
  // Keeps a namespace that no node declares.
  xmlNsPtr SpareNs(const xmlChar* href, const xmlChar* prefix);

  xmlDocPtr doc = nullptr;
  std::unordered_set<xmlNodePtr> aside;
  std::vector<xmlNsPtr> spare;
};
using DocPtr = std::shared_ptr<DocState>;

// What every node object of ours answers to the private interface below.
struct NodeCore {
  DocPtr state;
  xmlNodePtr node = nullptr;  // an xmlAttrPtr for attributes, the xmlDocPtr for documents
};

// Private: QueryInterface answers a NodeCore* (no reference is taken).
inline constexpr IID IID_IVelXmlNodeCore = {
    0x6C0A2F31, 0x94B7, 0x4E0D, {0x8A, 0x51, 0x3D, 0x2E, 0x7F, 0x90, 0x11, 0xC4}};

// The core of one of our node objects; null for anything else.
NodeCore* CoreOf(IUnknown* node);

// A new node object for `node` asked for `riid` (one reference); a null
// node gives S_FALSE and a null out value.
HRESULT WrapNode(const DocPtr& state, xmlNodePtr node, REFIID riid, void** ppv);
template <typename Interface>
HRESULT Wrap(const DocPtr& state, xmlNodePtr node, Interface** out, REFIID riid) {
  return WrapNode(state, node, riid, reinterpret_cast<void**>(out));
}

HRESULT NewNodeList(const DocPtr& state, std::vector<xmlNodePtr> nodes, IXMLDOMNodeList** out);
HRESULT NewAttributeMap(const DocPtr& state, xmlNodePtr element, IXMLDOMNamedNodeMap** out);
HRESULT NewDocument(REFIID riid, void** ppv);
HRESULT NewNamespaceManager(REFIID riid, void** ppv);

// Text conversions at the interface.
std::string Utf8(const WCHAR* text);
std::string Utf8(BSTR text, bool counted);
HRESULT OutBstr(std::string_view utf8, BSTR* out);
HRESULT OutBstr(const xmlChar* utf8, BSTR* out);
// The text that libxml2 handed out, freed.
std::string Take(xmlChar* owned);
inline const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
inline std::string S(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// The qualified name of an element or attribute (prefix:local).
std::string QualifiedName(xmlNodePtr node);
// Elements below `from` (and `from` itself when `self`) whose qualified
// name is `name` ("*": all), in document order.
std::vector<xmlNodePtr> ElementsNamed(xmlNodePtr from, bool self, const std::string& name);

// Links `child` (ours, not an attribute or document) into `parent` before
// `before` (null: at the end). Refuses a child that contains the parent.
HRESULT LinkChild(DocState& state, xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before);
// Unlinks a node from its parent and keeps it aside.
void UnlinkChild(DocState& state, xmlNodePtr child);
// Sets an attribute node (ours, unattached) on an element; the attribute of
// the same name it replaces is handed out in `replaced` (may be null).
HRESULT LinkAttribute(DocState& state, xmlNodePtr element, xmlAttrPtr attr, xmlAttrPtr* replaced);
// Finds an element's attribute by its qualified name.
xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& name);
// Replaces a node's children by one text node (or sets an attribute's or a
// text node's value).
HRESULT SetText(DocState& state, xmlNodePtr node, const std::string& text);
// The text of a VARIANT given as a value.
HRESULT VariantText(const VARIANT& value, std::string* out);

}  // namespace velwin::msxml
