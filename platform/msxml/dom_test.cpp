/*
 * Exercises the MSXML document model through its COM interfaces, with one print ticket text as the
 * input of most cases. A test loads a fresh document, reaches nodes through the root or a tag name
 * list, changes or reads them, and checks both the HRESULT and the resulting text or names.
 * Strings cross the boundary as BSTRs, which the helpers allocate and free. Helpers that return a
 * value record failures with EXPECT, because ASSERT needs a void function, so a test goes on after
 * one of them has failed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dom_test_util.h"

namespace velwin::msxml {
namespace {

using testing::Bstr;
using testing::Load;
using testing::Name;
using testing::Take;
using testing::Xml;

// Holds nine elements with no whitespace between them. Both facts matter: the count is checked
// through "*", and get_firstChild must land on an element, not on a text node. One feature is
// nested in another so that document order and removal of a subtree can be told apart from a flat
// list.
constexpr char kTicket[] =
    "<psf:PrintTicket xmlns:psf='urn:f' xmlns:psk='urn:k' xmlns:xsi='urn:i' version='1'>"
    "<psf:Feature name='psk:A'><psf:Option name='psk:On'/>"
    "<psf:Feature name='psk:Nested'><psf:Option name='psk:X'/></psf:Feature></psf:Feature>"
    "<psf:Feature name='psk:B'><psf:Option><psf:ScoredProperty name='psk:OptionName'>"
    "<psf:Value xsi:type='xsd:string'>Named</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>"
    "</psf:PrintTicket>";

// Reads through the list's own cursor until nextNode stops answering S_OK, so it expects a list
// nobody has stepped through yet. Each entry is the node's name attribute if there is one,
// otherwise the node name: the first feature gives "psk:A", the root gives "psf:PrintTicket".
std::vector<std::string> Names(IXMLDOMNodeList* list) {
  std::vector<std::string> names;
  for (;;) {
    ComPtr<IXMLDOMNode> node;
    if (list->nextNode(node.Put()) != S_OK) break;
    BSTR b = nullptr;
    ComPtr<IXMLDOMElement> element;
    if (node->QueryInterface(IID_IXMLDOMElement, element.PutVoid()) == S_OK) {
      VARIANT v;
      element->getAttribute(Bstr("name"), &v);
      // Take frees the attribute's string, so the variant needs no VariantClear afterwards. A
      // missing attribute comes back as some type other than VT_BSTR, which selects the fallback.
      names.push_back(v.vt == VT_BSTR ? Take(v.bstrVal) : Name(node.Get()));
    } else {
      node->get_nodeName(&b);
      names.push_back(Take(b));
    }
  }
  return names;
}

ComPtr<IXMLDOMElement> Root(IXMLDOMDocument2* doc) {
  ComPtr<IXMLDOMElement> root;
  EXPECT_EQ(doc->get_documentElement(root.Put()), S_OK);
  return root;
}

// A null uri reaches createNode as a null BSTR, meaning no namespace. The new node belongs to the
// document but has no parent until a test attaches it.
ComPtr<IXMLDOMNode> Make(IXMLDOMDocument2* doc, DOMNodeType type, const char* name, const char* uri) {
  VARIANT kind;
  VariantInit(&kind);
  kind.vt = VT_I4;
  kind.lVal = type;
  ComPtr<IXMLDOMNode> node;
  // The temporary Bstr objects live until the end of the full expression, so their strings outlast
  // the createNode call.
  EXPECT_EQ(doc->createNode(kind, Bstr(name), uri ? BSTR(Bstr(uri)) : nullptr, node.Put()), S_OK) << name;
  return node;
}

// Runs the same lookups from the document and from its root element, since the two differ in
// whether the root itself can be a match.
TEST(DomDocument, ElementsByQualifiedNameInDocumentOrder) {
  auto doc = Load(kTicket);
  struct Case {
    const char* name;
    bool fromRoot;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"psf:Feature", false, {"psk:A", "psk:Nested", "psk:B"}},
      {"psf:Feature", true, {"psk:A", "psk:Nested", "psk:B"}},
      {"psf:PrintTicket", false, {"psf:PrintTicket"}},
      // An element's list holds its descendants only.
      {"psf:PrintTicket", true, {}},
      // Names are compared with their prefix.
      {"Feature", false, {}},
      {"psf:Value", true, {"psf:Value"}},
  };
  for (const Case& c : cases) {
    ComPtr<IXMLDOMNodeList> list;
    if (c.fromRoot) {
      ASSERT_EQ(Root(doc.Get())->getElementsByTagName(Bstr(c.name), list.Put()), S_OK);
    } else {
      ASSERT_EQ(doc->getElementsByTagName(Bstr(c.name), list.Put()), S_OK);
    }
    EXPECT_EQ(Names(list.Get()), c.found) << c.name << (c.fromRoot ? " below the root" : " in the document");
  }
  ComPtr<IXMLDOMNodeList> all;
  ASSERT_EQ(doc->getElementsByTagName(Bstr("*"), all.Put()), S_OK);
  LONG length = 0;
  EXPECT_EQ(all->get_length(&length), S_OK);
  // The root counts here because the search starts at the document: one ticket, three features,
  // three options, one scored property and one value.
  EXPECT_EQ(length, 9);
}

// Splits a qualified name into its parts on an element, then does the same for an attribute
// reached through the attribute map.
TEST(DomDocument, NamesOfAnElementAndItsParts) {
  auto doc = Load(kTicket);
  auto root = Root(doc.Get());
  BSTR b = nullptr;
  EXPECT_EQ(root->get_baseName(&b), S_OK);
  EXPECT_EQ(Take(b), "PrintTicket");
  EXPECT_EQ(root->get_prefix(&b), S_OK);
  EXPECT_EQ(Take(b), "psf");
  EXPECT_EQ(root->get_namespaceURI(&b), S_OK);
  EXPECT_EQ(Take(b), "urn:f");
  ComPtr<IXMLDOMNodeList> values;
  ASSERT_EQ(doc->getElementsByTagName(Bstr("psf:Value"), values.Put()), S_OK);
  ComPtr<IXMLDOMNode> value;
  ASSERT_EQ(values->get_item(0, value.Put()), S_OK);
  EXPECT_EQ(value->get_text(&b), S_OK);
  EXPECT_EQ(Take(b), "Named");
  ComPtr<IXMLDOMNamedNodeMap> attributes;
  ASSERT_EQ(value->get_attributes(attributes.Put()), S_OK);
  ComPtr<IXMLDOMNode> type;
  // The map is keyed by the qualified name as written. The attribute's URI comes from the xsi
  // binding on the root, not from anything on the element itself.
  ASSERT_EQ(attributes->getNamedItem(Bstr("xsi:type"), type.Put()), S_OK);
  EXPECT_EQ(type->get_namespaceURI(&b), S_OK);
  EXPECT_EQ(Take(b), "urn:i");
  // The local name alone is no match. That is reported as S_FALSE with a null node rather than as
  // an error.
  EXPECT_EQ(attributes->getNamedItem(Bstr("type"), type.Put()), S_FALSE);
  EXPECT_EQ(type.Get(), nullptr);
  // Out of range.
  EXPECT_EQ(values->get_item(1, value.Put()), S_FALSE);
  // The list has one entry, so 0 is the only valid index; a negative index gets the same answer as
  // one past the end.
  EXPECT_EQ(values->get_item(-1, value.Put()), S_FALSE);
}

// Each element is serialized after it has been attached, because only its place in the tree
// decides whether the binding is already in scope or must be written on the element.
TEST(DomDocument, CreatedElementsShareTheParentsBindingOrDeclareTheirOwn) {
  auto doc = Load(kTicket);
  auto root = Root(doc.Get());
  // Bound alike at the root: no declaration of its own.
  auto feature = Make(doc.Get(), NODE_ELEMENT, "psf:Feature", "urn:f");
  ASSERT_EQ(root->appendChild(feature.Get(), nullptr), S_OK);
  EXPECT_EQ(Xml(feature.Get()), "<psf:Feature/>");
  // A prefix the root binds to another URI, and one it does not bind.
  auto other = Make(doc.Get(), NODE_ELEMENT, "psk:Thing", "urn:other");
  ASSERT_EQ(feature->appendChild(other.Get(), nullptr), S_OK);
  // The root binds psk to urn:k, so reusing that declaration would silently move the element to
  // another namespace. Its own declaration hides the outer one.
  EXPECT_EQ(Xml(other.Get()), "<psk:Thing xmlns:psk=\"urn:other\"/>");
  auto fresh = Make(doc.Get(), NODE_ELEMENT, "n:Fresh", "urn:n");
  ASSERT_EQ(feature->appendChild(fresh.Get(), nullptr), S_OK);
  EXPECT_EQ(Xml(fresh.Get()), "<n:Fresh xmlns:n=\"urn:n\"/>");
  // A prefix without a namespace cannot be made.
  VARIANT kind;
  VariantInit(&kind);
  kind.vt = VT_I4;
  kind.lVal = NODE_ELEMENT;
  ComPtr<IXMLDOMNode> bad;
  EXPECT_EQ(doc->createNode(kind, Bstr("p:x"), nullptr, bad.Put()), E_INVALIDARG);
}

// The element is attached below the root first, so that the root's xsi binding is in scope when
// the attributes arrive.
TEST(DomDocument, QualifiedAttributesJoinTheElementsScope) {
  auto doc = Load(kTicket);
  auto root = Root(doc.Get());
  auto value = Make(doc.Get(), NODE_ELEMENT, "psf:Value", "urn:f");
  ASSERT_EQ(root->appendChild(value.Get(), nullptr), S_OK);
  ComPtr<IXMLDOMElement> element;
  ASSERT_EQ(value->QueryInterface(IID_IXMLDOMElement, element.PutVoid()), S_OK);
  struct Case {
    const char* name;
    const char* uri;
    const char* value;
    const char* xml;
  };
  // The cases build on each other, as all attributes go to the same element. The last one
  // therefore still expects the xsi:type set by the second, and their order cannot be changed.
  const Case cases[] = {
      {"xsi:type", "urn:i", "xsd:integer", "<psf:Value xsi:type=\"xsd:integer\"/>"},
      // The same name again replaces the first.
      {"xsi:type", "urn:i", "xsd:string", "<psf:Value xsi:type=\"xsd:string\"/>"},
      // A binding the element does not see is declared on it.
      {"z:mark", "urn:z", "1", "<psf:Value xmlns:z=\"urn:z\" xsi:type=\"xsd:string\" z:mark=\"1\"/>"},
  };
  // Every round needs a new attribute node, because one that has been set belongs to its element
  // from then on.
  for (const Case& c : cases) {
    auto node = Make(doc.Get(), NODE_ATTRIBUTE, c.name, c.uri);
    ComPtr<IXMLDOMAttribute> attr;
    ASSERT_EQ(node->QueryInterface(IID_IXMLDOMAttribute, attr.PutVoid()), S_OK);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(ToUtf16(c.value).c_str());
    EXPECT_EQ(attr->put_value(v), S_OK);
    // Frees the string before the attribute is used. The text must still appear in the serialized
    // element below, which shows that put_value kept its own copy.
    VariantClear(&v);
    ASSERT_EQ(element->setAttributeNode(attr.Get(), nullptr), S_OK) << c.name;
    EXPECT_EQ(Xml(value.Get()), c.xml) << c.name;
    // Set once, an attribute cannot join a second element.
    EXPECT_EQ(Root(doc.Get())->setAttributeNode(attr.Get(), nullptr), E_FAIL);
  }
}

// The inner block drops the references to the document, root and lists. Only the two nodes
// declared outside it survive, and they must keep alive whatever storage they need.
TEST(DomDocument, RemovedNodesStayUsableAfterTheDocumentIsGone) {
  ComPtr<IXMLDOMNode> kept, keptOption;
  {
    auto doc = Load(kTicket);
    auto root = Root(doc.Get());
    ComPtr<IXMLDOMNodeList> features;
    ASSERT_EQ(root->getElementsByTagName(Bstr("psf:Feature"), features.Put()), S_OK);
    ComPtr<IXMLDOMNode> first;
    ASSERT_EQ(features->get_item(0, first.Put()), S_OK);
    // Takes out psk:A together with its nested feature and hands the detached node to the caller.
    ASSERT_EQ(root->removeChild(first.Get(), kept.Put()), S_OK);
    // The list was taken before: its nodes stay valid.
    ComPtr<IXMLDOMNode> nested;
    // Index 1 is psk:Nested, which now sits in the detached subtree. Finding it shows that the
    // list is a snapshot and does not follow later changes.
    ASSERT_EQ(features->get_item(1, nested.Put()), S_OK);
    // Fetched before put_text, which removes this option from its parent; the reference must
    // survive that as well.
    ASSERT_EQ(nested->get_firstChild(keptOption.Put()), S_OK);
    // Replacing an element's children by a text leaves their objects valid.
    ASSERT_EQ(nested->put_text(Bstr("plain")), S_OK);
    EXPECT_EQ(Xml(nested.Get()), "<psf:Feature name=\"psk:Nested\">plain</psf:Feature>");
    ComPtr<IXMLDOMNodeList> left;
    ASSERT_EQ(doc->getElementsByTagName(Bstr("psf:Feature"), left.Put()), S_OK);
    // The nested feature left the document with its parent, so only one of the three remains.
    EXPECT_EQ(Names(left.Get()), (std::vector<std::string>{"psk:B"}));
  }
  EXPECT_EQ(Name(kept.Get()), "psf:Feature");
  EXPECT_EQ(Name(keptOption.Get()), "psf:Option");
}

// Each refused call must leave the tree as it was. The errors differ: a node that cannot take part
// in the operation gives E_INVALIDARG, a second document element gives E_FAIL.
TEST(DomDocument, TreeChangesThatWouldBreakTheTreeAreRefused) {
  auto doc = Load(kTicket);
  auto root = Root(doc.Get());
  ComPtr<IXMLDOMNode> feature;
  ASSERT_EQ(root->get_firstChild(feature.Put()), S_OK);
  ComPtr<IXMLDOMNode> option;
  ASSERT_EQ(feature->get_firstChild(option.Put()), S_OK);
  // An ancestor into its descendant; the root into itself.
  EXPECT_EQ(option->appendChild(feature.Get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(root->appendChild(root.Get(), nullptr), E_INVALIDARG);
  // Not a child of this node.
  EXPECT_EQ(root->removeChild(option.Get(), nullptr), E_INVALIDARG);
  // A node of another document.
  auto other = Load("<a/>");
  EXPECT_EQ(root->appendChild(Root(other.Get()).Get(), nullptr), E_INVALIDARG);
  // A second document element.
  auto extra = Make(doc.Get(), NODE_ELEMENT, "x", nullptr);
  EXPECT_EQ(doc->appendChild(extra.Get(), nullptr), E_FAIL);
  // The refused append must not have displaced the existing document element.
  EXPECT_EQ(Name(Root(doc.Get()).Get()), "psf:PrintTicket");
}

// A reference to outside content is not an error: such documents load, but nothing from the
// outside may turn up in their text.
TEST(DomDocument, LoadingOutsideTextTakesNothingFromOutside) {
  ComPtr<IXMLDOMDocument2> doc;
  // One document object serves all cases, so each load has to replace the result of the one
  // before.
  ASSERT_EQ(CreateObject(CLSID_DOMDocument60, nullptr, IID_IXMLDOMDocument2, doc.PutVoid()), S_OK);
  struct Case {
    const char* what;
    const char* xml;
    bool ok;
  };
  const Case cases[] = {
      {"not closed", "<a><b></a>", false},
      {"empty", "", false},
      {"outside entity", "<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>", true},
      {"outside DTD", "<!DOCTYPE a SYSTEM 'http://127.0.0.1:9/none.dtd'><a/>", true},
  };
  for (const Case& c : cases) {
    // Starts as true so that a failed load has to write false itself to pass.
    VARIANT_BOOL ok = VARIANT_TRUE;
    EXPECT_EQ(doc->loadXML(Bstr(c.xml), &ok), c.ok ? S_OK : S_FALSE) << c.what;
    EXPECT_EQ(ok, c.ok ? VARIANT_TRUE : VARIANT_FALSE) << c.what;
    ComPtr<IXMLDOMElement> root;
    // After a failed load there is no document element, and asking for it gives S_FALSE. Reading
    // the text still succeeds below.
    EXPECT_EQ(doc->get_documentElement(root.Put()), c.ok ? S_OK : S_FALSE) << c.what;
    BSTR text = nullptr;
    EXPECT_EQ(doc->get_text(&text), S_OK);
    // Looks for a piece of text that the entity's target would bring in if it were expanded.
    EXPECT_EQ(Take(text).find("root:"), std::string::npos) << c.what;
  }
  // Only the classes of the model are made.
  ComPtr<IUnknown> none;
  // An interface id is passed where a class id belongs, so no class matches.
  EXPECT_EQ(CreateObject(IID_IUnknown, nullptr, IID_IUnknown, none.PutVoid()), REGDB_E_CLASSNOTREG);
}

}  // namespace
}  // namespace velwin::msxml
