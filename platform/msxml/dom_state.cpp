// The document state and the tree operations the node objects share.
#include <cstring>

#include "dom_internal.h"
#include "velwin/utf.h"

namespace velwin::msxml {

// xmlNewDoc can return null when memory runs out, which is why the destructor tests doc.
DocState::DocState() : doc(xmlNewDoc(BAD_CAST "1.0")) {}

DocState::~DocState() {
  // Only nodes still outside any tree are freed here: the others go with
  // the tree that holds them. All are found before any is freed.
  std::vector<xmlNodePtr> loose;
  // xmlFreeNode frees a whole subtree. If b was kept aside and now sits under the loose node a,
  // only a is listed. Reading b's parent after a was freed would touch freed memory, hence the
  // separate pass.
  for (xmlNodePtr node : aside)
    if (!node->parent) loose.push_back(node);
  for (xmlNodePtr node : loose) xmlFreeNode(node);
  // These namespaces are on no element's declaration list, so freeing the nodes does not free
  // them.
  for (xmlNsPtr ns : spare) xmlFreeNs(ns);
  // The document goes last, because freeing a node may consult the string dictionary of its
  // document.
  if (doc) xmlFreeDoc(doc);
}

xmlNsPtr DocState::SpareNs(const xmlChar* href, const xmlChar* prefix) {
  // With a null node, xmlNewNs creates a namespace that is attached to no element, so it must be
  // recorded here to be freed.
  xmlNsPtr ns = xmlNewNs(nullptr, href, prefix);
  if (ns) spare.push_back(ns);
  return ns;
}

NodeCore* CoreOf(IUnknown* node) {
  if (!node) return nullptr;
  void* core = nullptr;
  // An object of another implementation is expected to refuse the private identifier, which gives
  // null here. The returned core lives inside the node object, so the caller must keep that object
  // alive while using it.
  if (FAILED(node->QueryInterface(IID_IVelXmlNodeCore, &core))) return nullptr;
  return static_cast<NodeCore*>(core);
}

std::string Utf8(const WCHAR* text) { return text ? velwin::ToUtf8(text) : std::string(); }

// The unnamed flag only selects this overload. The length comes from the BSTR itself, so the
// conversion does not stop at an embedded null character.
std::string Utf8(BSTR text, bool) { return text ? velwin::ToUtf8({text, SysStringLen(text)}) : std::string(); }

HRESULT OutBstr(std::string_view utf8, BSTR* out) {
  if (!out) return E_INVALIDARG;
  // Empty text still allocates a BSTR of length zero, so a null result means only that memory ran
  // out.
  const std::u16string wide = velwin::ToUtf16(utf8);
  *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT OutBstr(const xmlChar* utf8, BSTR* out) { return OutBstr(S(utf8), out); }

std::string Take(xmlChar* owned) {
  std::string text = S(owned);
  xmlFree(owned);
  return text;
}

std::string QualifiedName(xmlNodePtr node) {
  std::string name = S(node->name);
  // Prefix "x" and name "a" give "x:a". An element in a default namespace has no prefix and gives
  // just "a".
  if (node->ns && node->ns->prefix) name = S(node->ns->prefix) + ":" + name;
  return name;
}

std::vector<xmlNodePtr> ElementsNamed(xmlNodePtr from, bool self, const std::string& name) {
  std::vector<xmlNodePtr> found;
  const bool all = name == "*";
  auto consider = [&](xmlNodePtr node) {
    if (node->type == XML_ELEMENT_NODE && (all || QualifiedName(node) == name)) found.push_back(node);
  };
  if (self) consider(from);
  // Iterative walk in document order: deep documents do not grow the stack.
  xmlNodePtr node = from->children;
  while (node) {
    consider(node);
    // Descends into elements only. The children of an entity reference belong to the entity's
    // declaration, so climbing back from them would not lead to `from`.
    if (node->type == XML_ELEMENT_NODE && node->children) {
      node = node->children;
      continue;
    }
    while (node != from && !node->next) node = node->parent;
    // Back at the start, the whole subtree has been seen. For a(b(c), d) the walk visits b and c,
    // climbs to b, goes on to d, climbs to a and stops without touching a's own siblings.
    if (node == from) break;
    node = node->next;
  }
  return found;
}

namespace {

// A node counts as containing itself, so LinkChild also refuses to put a node into itself.
bool Contains(xmlNodePtr ancestor, xmlNodePtr node) {
  for (; node; node = node->parent)
    if (node == ancestor) return true;
  return false;
}

// An element made with its own declaration of its namespace drops it when
// the new parent has the same prefix bound to the same URI.
void ShareNamespace(DocState& state, xmlNodePtr parent, xmlNodePtr child) {
  xmlNsPtr own = child->nsDef;
  // Applies only when the element has exactly one declaration and uses it itself. With two
  // declarations, or with another namespace in use, it is left as it is.
  if (child->type != XML_ELEMENT_NODE || !own || own->next || child->ns != own) return;
  // The search starts at the parent, so the child's own declaration cannot be the one found.
  xmlNsPtr outer = xmlSearchNs(state.doc, parent, own->prefix);
  if (!outer || !xmlStrEqual(outer->href, own->href)) return;
  child->ns = outer;
  child->nsDef = nullptr;
  // Descendants may still point to it.
  state.spare.push_back(own);
}

}  // namespace

// Makes all its checks before it changes anything, so a refused call leaves the tree as it was. A
// child that is already linked elsewhere in the same document is moved.
HRESULT LinkChild(DocState& state, xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before) {
  if (!parent || !child || child->doc != state.doc || child->type == XML_ATTRIBUTE_NODE ||
      child->type == XML_DOCUMENT_NODE || parent->type == XML_ATTRIBUTE_NODE || parent->type == XML_TEXT_NODE)
    return E_INVALIDARG;
  // Without this, linking an ancestor below its own descendant would make a cycle, and walks up
  // the parents would not end.
  if (Contains(child, parent)) return E_INVALIDARG;
  if (before && before->parent != parent) return E_INVALIDARG;
  // The child is already in place, as the check above has shown. Going on would unlink it and then
  // link it before itself.
  if (before == child) return S_OK;
  // A document holds one element.
  if (parent->type == XML_DOCUMENT_NODE && child->type == XML_ELEMENT_NODE && xmlDocGetRootElement(state.doc) &&
      xmlDocGetRootElement(state.doc) != child)
    return E_FAIL;
  // Must happen before the neighbours are read. With children a and b, appending b again finds
  // parent->last equal to a after unlinking; otherwise b would become its own predecessor.
  if (child->parent) {
    xmlUnlinkNode(child);
  }
  // Linked by hand: xmlAddChild would merge and free adjacent text nodes.
  child->parent = parent;
  child->next = before;
  child->prev = before ? before->prev : parent->last;
  if (child->prev) {
    child->prev->next = child;
  } else {
    parent->children = child;
  }
  if (before) {
    before->prev = child;
  } else {
    parent->last = child;
  }
  // Linked nodes may be in the set as well: the destructor skips those with a parent, and a set
  // ignores duplicates.
  state.KeepAside(child);
  if (parent->type == XML_ELEMENT_NODE) ShareNamespace(state, parent, child);
  return S_OK;
}

void UnlinkChild(DocState& state, xmlNodePtr child) {
  // Works for attributes too, and clears the parent, which is how the destructor recognises a node
  // it has to free.
  xmlUnlinkNode(child);
  state.KeepAside(child);
}

xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& name) {
  if (!element || element->type != XML_ELEMENT_NODE) return nullptr;
  for (xmlAttrPtr attr = element->properties; attr; attr = attr->next)
    if (QualifiedName(reinterpret_cast<xmlNodePtr>(attr)) == name) return attr;
  return nullptr;
}

HRESULT LinkAttribute(DocState& state, xmlNodePtr element, xmlAttrPtr attr, xmlAttrPtr* replaced) {
  if (replaced) *replaced = nullptr;
  if (!element || element->type != XML_ELEMENT_NODE || !attr || attr->type != XML_ATTRIBUTE_NODE ||
      attr->doc != state.doc)
    return E_INVALIDARG;
  // An attribute belongs to one element at a time.
  if (attr->parent) return E_FAIL;
  if (attr->ns) {
    // Uses the binding in scope when its prefix and URI both match; otherwise the element gets a
    // declaration of its own. xmlNewNs fails if the element already declares that prefix, and this
    // happens before any attribute has been replaced.
    xmlNsPtr scope = xmlSearchNs(state.doc, element, attr->ns->prefix);
    if (!scope || !xmlStrEqual(scope->href, attr->ns->href)) {
      scope = xmlNewNs(element, attr->ns->href, attr->ns->prefix);
      if (!scope) return E_FAIL;
    }
    attr->ns = scope;
  }
  // The new attribute is not linked yet, so a match is a different one. Unlinking it first keeps
  // qualified names unique on the element.
  xmlAttrPtr old = FindAttribute(element, QualifiedName(reinterpret_cast<xmlNodePtr>(attr)));
  if (old) UnlinkChild(state, reinterpret_cast<xmlNodePtr>(old));
  attr->parent = element;
  attr->next = nullptr;
  attr->prev = nullptr;
  if (!element->properties) {
    element->properties = attr;
  } else {
    // Appended at the end, so attributes keep the order in which they were added. The element has
    // no pointer to its last attribute, hence the walk.
    xmlAttrPtr last = element->properties;
    while (last->next) last = last->next;
    last->next = attr;
    attr->prev = last;
  }
  state.KeepAside(reinterpret_cast<xmlNodePtr>(attr));
  if (replaced) *replaced = old;
  return S_OK;
}

HRESULT SetText(DocState& state, xmlNodePtr node, const std::string& text) {
  switch (node->type) {
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
      // Their children are never handed out as node objects.
      xmlNodeSetContent(node, X(text));
      return S_OK;
    // The old children are set aside one by one rather than freed, because node objects may still
    // refer to them. Empty text still leaves one empty text node behind.
    case XML_ELEMENT_NODE: {
      while (node->children) UnlinkChild(state, node->children);
      xmlNodePtr t = xmlNewDocText(state.doc, X(text));
      if (!t) return E_OUTOFMEMORY;
      // Recorded before linking, so the state owns the new node even if LinkChild refuses it.
      state.KeepAside(t);
      return LinkChild(state, node, t, nullptr);
    }
    default: return E_FAIL;
  }
}

HRESULT VariantText(const VARIANT& value, std::string* out) {
  VARIANT text;
  VariantInit(&text);
  // Converts into a local variant, so the caller's value is untouched: the number 5 becomes "5".
  // On failure `out` is not written.
  const HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
  if (FAILED(hr)) return hr;
  *out = Utf8(text.bstrVal, true);
  VariantClear(&text);
  return S_OK;
}

}  // namespace velwin::msxml
