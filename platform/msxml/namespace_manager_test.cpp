/*
 * Checks prefix and URI lookups of the namespace manager against a small document with rebound
 * prefixes. Nodes found in it are pushed as contexts or passed directly to getURI, and the answers
 * are compared with what the declarations in scope imply. The tests also cover the length and
 * buffer protocol, the override switch and the limits of the context stack.
 */
#include <gtest/gtest.h>

#include "dom_test_util.h"

namespace velwin::msxml {
namespace {

using testing::Bstr;
using testing::Load;

// The root binds psk to urn:k and the default namespace; `inner` rebinds
// psk and binds q to urn:k; `leaf` declares nothing.
constexpr char kDoc[] =
    "<psf:Root xmlns:psf='urn:f' xmlns:psk='urn:k' xmlns='urn:d'>"
    "<inner xmlns:psk='urn:k2' xmlns:q='urn:k'><leaf/></inner></psf:Root>";

// Returns the first element with that qualified name in document order; each name searched for
// occurs once in the document.
ComPtr<IXMLDOMNode> Find(IXMLDOMDocument2* doc, const char* name) {
  ComPtr<IXMLDOMNodeList> list;
  EXPECT_EQ(doc->getElementsByTagName(Bstr(name), list.Put()), S_OK);
  ComPtr<IXMLDOMNode> node;
  EXPECT_EQ(list->get_item(0, node.Put()), S_OK) << name;
  return node;
}

ComPtr<IMXNamespaceManager> NewManager() {
  ComPtr<IMXNamespaceManager> manager;
  EXPECT_EQ(CreateObject(CLSID_MXNamespaceManager60, nullptr, IID_IMXNamespaceManager, manager.PutVoid()), S_OK);
  return manager;
}

// The prefix as a caller asks for it: the length first, then the text.
HRESULT PrefixOf(IMXNamespaceManager* m, const char16_t* uri, LONG index, std::u16string* out) {
  INT length = 0;
  HRESULT hr = m->getPrefix(uri, index, nullptr, &length);
  if (hr != S_OK) return hr;
  // Filled with a visible character so that the check for the terminator proves it was written.
  std::u16string buffer(static_cast<size_t>(length) + 1, u'?');
  // Goes in as the capacity with the terminator and must come back as the length without it.
  INT size = length + 1;
  hr = m->getPrefix(uri, index, buffer.data(), &size);
  EXPECT_EQ(size, length);
  EXPECT_EQ(buffer[static_cast<size_t>(length)], u'\0');
  *out = buffer.substr(0, static_cast<size_t>(length));
  return hr;
}

// Covers lookup from URI to prefix, with and without the ancestors' declarations.
TEST(NamespaceManager, PrefixesInScopeOfANodeContext) {
  auto doc = Load(kDoc);
  struct Case {
    const char* node;
    bool deep;
    const char16_t* uri;
    LONG index;
    HRESULT hr;
    const char16_t* prefix;
  };
  const Case cases[] = {
      {"psf:Root", true, u"urn:k", 0, S_OK, u"psk"},
      {"psf:Root", true, u"urn:d", 0, S_OK, u""},
      {"psf:Root", true, u"urn:none", 0, E_FAIL, nullptr},
      {"psf:Root", true, u"http://www.w3.org/XML/1998/namespace", 0, S_OK, u"xml"},
      // Inner bindings hide outer ones; the hidden psk no longer counts.
      {"inner", true, u"urn:k", 0, S_OK, u"q"},
      {"inner", true, u"urn:k", 1, E_FAIL, nullptr},
      {"inner", true, u"urn:k2", 0, S_OK, u"psk"},
      {"leaf", true, u"urn:f", 0, S_OK, u"psf"},
      // Without depth only the node's own declarations.
      {"inner", false, u"urn:f", 0, E_FAIL, nullptr},
      {"inner", false, u"urn:k2", 0, S_OK, u"psk"},
      {"leaf", false, u"urn:k", 0, E_FAIL, nullptr},
      {"psf:Root", true, u"", 0, E_INVALIDARG, nullptr},
  };
  for (const Case& c : cases) {
    // A new manager for each case leaves exactly one pushed context above the base, so the first
    // pop succeeds and the second must fail.
    auto manager = NewManager();
    ASSERT_EQ(manager->pushNodeContext(Find(doc.Get(), c.node).Get(), c.deep ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
    std::u16string prefix;
    EXPECT_EQ(PrefixOf(manager.Get(), c.uri, c.index, &prefix), c.hr) << c.node << " " << ToUtf8(c.uri);
    // Failing cases have no expected prefix, and PrefixOf leaves its output untouched for them.
    if (c.prefix) {
      EXPECT_EQ(prefix, c.prefix) << c.node << " " << ToUtf8(c.uri);
    }
    EXPECT_EQ(manager->popContext(), S_OK);
    // The base context cannot be popped.
    EXPECT_EQ(manager->popContext(), E_FAIL);
  }
}

// Covers the opposite direction, from prefix to URI, with the manager's stack and a node as two
// separate sources.
TEST(NamespaceManager, UrisOfPrefixesByContextAndByNode) {
  auto doc = Load(kDoc);
  auto manager = NewManager();
  ASSERT_EQ(manager->pushNodeContext(Find(doc.Get(), "psf:Root").Get(), VARIANT_TRUE), S_OK);
  // Pushed without its ancestors, yet psf and the default namespace still resolve, because the
  // context beneath already brought them in.
  ASSERT_EQ(manager->pushNodeContext(Find(doc.Get(), "inner").Get(), VARIANT_FALSE), S_OK);
  struct Case {
    const char16_t* prefix;
    const char* node;  // null: the manager's context
    HRESULT hr;
    const char16_t* uri;
  };
  // Lookups by node ignore the stack: psk is urn:k2 in the current context but urn:k at the root
  // element. A prefix bound further in, such as q, is not visible from the root.
  const Case cases[] = {
      {u"psk", nullptr, S_OK, u"urn:k2"},
      {u"psf", nullptr, S_OK, u"urn:f"},
      {u"", nullptr, S_OK, u"urn:d"},
      {u"zz", nullptr, S_FALSE, u""},
      {u"psk", "psf:Root", S_OK, u"urn:k"},
      {u"q", "leaf", S_OK, u"urn:k"},
      {u"q", "psf:Root", S_FALSE, u""},
      {u"xml", "leaf", S_OK, u"http://www.w3.org/XML/1998/namespace"},
  };
  for (const Case& c : cases) {
    WCHAR buffer[64];
    INT size = 64;
    const HRESULT hr = manager->getURI(c.prefix, c.node ? Find(doc.Get(), c.node).Get() : nullptr, buffer, &size);
    EXPECT_EQ(hr, c.hr) << ToUtf8(c.prefix) << " at " << (c.node ? c.node : "context");
    // For an unbound prefix the size comes back as 0, so the same comparison also covers the empty
    // answer.
    EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(size)), c.uri) << ToUtf8(c.prefix);
  }
  // A buffer without room for the terminator.
  WCHAR small[6];
  // The answer "urn:k2" has six characters and needs room for seven. The size reports the length
  // without the terminator, so it stays 6 here.
  INT size = 6;
  EXPECT_EQ(manager->getURI(u"psk", nullptr, small, &size), E_XML_BUFFERTOOSMALL);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(manager->getURI(u"psk", nullptr, small, nullptr), E_POINTER);
}

TEST(NamespaceManager, DeclaredPrefixesAndOverride) {
  auto manager = NewManager();
  ASSERT_EQ(manager->pushContext(), S_OK);
  EXPECT_EQ(manager->declarePrefix(u"a", u"urn:a"), S_OK);
  // Override is on by default, so this replaces the URI in place. The old one can no longer be
  // found, and the context still has a single declaration.
  EXPECT_EQ(manager->declarePrefix(u"a", u"urn:b"), S_OK);
  std::u16string prefix;
  EXPECT_EQ(PrefixOf(manager.Get(), u"urn:b", 0, &prefix), S_OK);
  EXPECT_EQ(PrefixOf(manager.Get(), u"urn:a", 0, &prefix), E_FAIL);
  ASSERT_EQ(manager->putAllowOverride(VARIANT_FALSE), S_OK);
  // Refused because the prefix was declared in this very context; with override off the earlier
  // URI stays.
  EXPECT_EQ(manager->declarePrefix(u"a", u"urn:c"), E_FAIL);
  // The reserved prefix is rejected before the override setting is looked at, hence the different
  // error.
  EXPECT_EQ(manager->declarePrefix(u"xml", u"urn:c"), E_INVALIDARG);
  WCHAR buffer[8];
  INT size = 8;
  EXPECT_EQ(manager->getDeclaredPrefix(0, buffer, &size), S_OK);
  EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(size)), u"a");
  EXPECT_EQ(manager->getDeclaredPrefix(1, buffer, &size), E_FAIL);
  // A foreign node gives no context.
  EXPECT_EQ(manager->pushNodeContext(nullptr, VARIANT_TRUE), E_INVALIDARG);
  ASSERT_EQ(manager->popContext(), S_OK);
  // The binding went away with its context.
  EXPECT_EQ(PrefixOf(manager.Get(), u"urn:b", 0, &prefix), E_FAIL);
}

}  // namespace
}  // namespace velwin::msxml
