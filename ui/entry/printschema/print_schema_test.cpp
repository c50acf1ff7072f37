// The Print Schema helpers over the platform's document model, with the
// documents they write read back by xmllint.
#include <gtest/gtest.h>

#include <string>

#include "bstr_text.h"
#include "print_schema_names.h"
#include "print_schema_nodes.h"
#include "print_schema_test_util.h"

namespace {

using namespace velui::printschema;
using namespace velui::printschema::testing;
using velwin::ComPtr;

// The tool's answer may end in a line break, which the expected texts do not have. Trailing spaces
// go too, so an expected text must not end in one.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// psk is left out on purpose of this list: a test that needs it passes its declaration to Ticket.
// The trailing space keeps that text apart from the last attribute here.
constexpr char kDeclarations[] =
    "xmlns:psf='http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework' "
    "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xmlns:xsd='http://www.w3.org/2001/XMLSchema' ";

// All declarations go on the document element, because that is where prefixes are looked up. Every
// prefix used in `body` must be declared here as well, or the text does not load.
std::string Ticket(const std::string& moreDeclarations, const std::string& body) {
  return std::string("<psf:PrintTicket ") + kDeclarations + moreDeclarations + " version='1'>" + body +
         "</psf:PrintTicket>";
}

TEST(PrintSchemaDomHelper, QualifiedNamesFromTheDocumentElementsDeclarations) {
  auto doc = LoadDocument(Ticket("xmlns:psk='" + velwin::ToUtf8(kKeywordsUri) + "' xmlns='urn:default'", ""));
  auto helper = UniHelper();
  CPrintSchemaDomHelper dom;
  ASSERT_EQ(dom.Init(doc.Get(), helper.Get()), S_OK);
  struct Case {
    const WCHAR* uri;
    HRESULT hr;
    const char16_t* qname;
  };
  // Two different inputs lead to a bare name: a URI bound as the default namespace, and no URI at
  // all.
  const Case cases[] = {
      {kKeywordsUri, S_OK, u"psk:Duplex"},
      {u"urn:default", S_OK, u"Duplex"},
      {nullptr, S_OK, u"Duplex"},
      // Not declared at the document element.
      {kPrivateUri, E_FAIL, nullptr},
  };
  for (const Case& c : cases) {
    Bstr qname;
    EXPECT_EQ(dom.GetQualifiedName(c.uri, u"Duplex", qname.Put()), c.hr) << velwin::ToUtf8(c.uri ? c.uri : u"-");
    // A case that expects failure has no text to compare; its result code is the whole check.
    if (c.qname) {
      EXPECT_EQ(qname.View(), c.qname);
    }
  }
  // Without a core helper nothing is set up.
  CPrintSchemaDomHelper none;
  EXPECT_EQ(none.Init(doc.Get(), nullptr), E_INVALIDARG);
  Bstr qname;
  // The failed Init has a lasting effect: a URI that the document does declare now gets
  // E_INVALIDARG, not the E_FAIL of an undeclared one.
  EXPECT_EQ(none.GetQualifiedName(kKeywordsUri, u"Duplex", qname.Put()), E_INVALIDARG);
}

// Builds a tree through the node objects alone, then checks it from two sides: the written text
// through xmllint, and the Find methods on a fresh walk from the root.
TEST(PrintSchemaNodes, BuildsFeaturesOptionsPropertiesAndValues) {
  auto doc = LoadDocument(Ticket("xmlns:psk='" + velwin::ToUtf8(kKeywordsUri) + "'", ""));
  auto helper = UniHelper();
  CPSRootNode root(doc.Get(), helper.Get());
  auto duplex = root.AddFeature(kKeywordsUri, u"JobDuplexAllDocumentsContiguously");
  ASSERT_TRUE(duplex);
  auto option = duplex->AddOption(kKeywordsUri, u"TwoSidedLongEdge", kKeywordsUri, u"DeviceSettings");
  ASSERT_TRUE(option);
  auto scored = option->AddScoredProperty(kKeywordsUri, u"DuplexMode");
  ASSERT_TRUE(scored);
  // The smallest LONG, written as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied.
  ASSERT_TRUE(scored->AddIntegerValue(-2147483647 - 1));
  auto display = duplex->AddProperty(kKeywordsUri, u"DisplayName");
  ASSERT_TRUE(display);
  // The angle brackets, ampersand and quotes must be escaped when the document is written, so that
  // xmllint reads the same text back.
  ASSERT_TRUE(display->AddStringValue(u"Two <sided> & \"long\""));
  auto selection = duplex->AddProperty(kFrameworkUri, u"SelectionType");
  ASSERT_TRUE(selection);
  ASSERT_TRUE(selection->AddQNameValue(kKeywordsUri, u"PickOne"));
  struct Check {
    const char* xpath;
    const char* answer;
  };
  // The type attribute carries a prefix and so is matched by local name, while "name" and
  // "constrained" have none and can be named directly.
  const Check checks[] = {
      {"string(/*/*[local-name()='Feature']/@name)", "psk:JobDuplexAllDocumentsContiguously"},
      {"string(//*[local-name()='Option']/@constrained)", "psk:DeviceSettings"},
      {"string(//*[local-name()='ScoredProperty'][@name='psk:DuplexMode']/*[local-name()='Value'])", "-2147483648"},
      {"string(//*[@name='psk:DuplexMode']/*/@*[local-name()='type'])", "xsd:integer"},
      {"string(//*[@name='psk:DisplayName']/*)", "Two <sided> & \"long\""},
      {"string(//*[@name='psf:SelectionType']/*)", "psk:PickOne"},
      {"string(//*[@name='psf:SelectionType']/*/@*[local-name()='type'])", "xsd:QName"},
      // Every element is in the framework's namespace.
      {"count(//*[namespace-uri()!='http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework'])",
       "0"},
  };
  for (const Check& c : checks) EXPECT_EQ(Trimmed(XPath(doc.Get(), c.xpath)), c.answer) << c.xpath;
  // Found again through the document.
  auto found = root.FindFeature(kKeywordsUri, u"JobDuplexAllDocumentsContiguously");
  ASSERT_TRUE(found);
  auto again = found->FindOption(kKeywordsUri, u"TwoSidedLongEdge");
  ASSERT_TRUE(again);
  EXPECT_FALSE(found->FindOption(kKeywordsUri, u"OneSided"));
  auto value = again->FindScoredProperty(kKeywordsUri, u"DuplexMode")->GetValue();
  ASSERT_TRUE(value);
  // "-2147483648" is 11 characters and needs 12 with the terminator, so 16 leaves room.
  WCHAR text[16];
  DWORD size = 16;
  ASSERT_TRUE(value->GetText(text, &size));
  EXPECT_EQ(std::u16string(text), u"-2147483648");
}

// The order matters. Features come as Outer, Inner, one without a name, then After, so the unnamed
// one stands between After and any search from the top. Outer's own option has no "name"
// attribute, only an OptionName value.
constexpr char kLookups[] =
    "<psf:Feature name='psk:Outer'>"
    "<psf:Feature name='psk:Inner'><psf:Option name='psk:In'/></psf:Feature>"
    "<psf:Option><psf:ScoredProperty name='psf:OptionName'><psf:Value xsi:type='xsd:string'>Named</psf:Value>"
    "</psf:ScoredProperty></psf:Option></psf:Feature>"
    "<psf:Feature><psf:Option name='psk:Anonymous'/></psf:Feature>"
    "<psf:Feature name='psk:After'/>";

TEST(PrintSchemaNodes, LookupsByNameFollowDocumentOrderAndStopAtAnUnnamedElement) {
  auto doc = LoadDocument(Ticket("xmlns:psk='" + velwin::ToUtf8(kKeywordsUri) + "'", kLookups));
  auto helper = UniHelper();
  CPSRootNode root(doc.Get(), helper.Get());
  // Nested features are found.
  auto inner = root.FindFeature(kKeywordsUri, u"Inner");
  ASSERT_TRUE(inner);
  EXPECT_TRUE(inner->FindOption(kKeywordsUri, u"In"));
  // The walk ends at the first feature without a name: a later one is not found.
  EXPECT_FALSE(root.FindFeature(kKeywordsUri, u"After"));
  // An option without a name answers its OptionName value.
  auto outer = root.FindFeature(kKeywordsUri, u"Outer");
  ASSERT_TRUE(outer);
  // Inner holds psk:In, which comes before the unnamed option in document order. With Inner gone,
  // the unnamed option is the first one left below Outer, which FirstOption relies on below.
  ASSERT_TRUE(outer->RemoveFeature(kKeywordsUri, u"Inner"));
  EXPECT_EQ(Trimmed(FeatureCount(doc.Get(), "psk:Inner")), "0");
  auto unnamed = outer->FirstOption();
  ASSERT_TRUE(unnamed);
  WCHAR name[6];
  DWORD size = 6;
  // Exactly the text's length: no room for the terminator.
  size = 5;
  EXPECT_FALSE(unnamed->GetName(name, &size));
  // The failed call leaves 6 in `size`, five characters and the terminator, so the next call can
  // pass it on unchanged.
  EXPECT_EQ(size, 6u);
  ASSERT_TRUE(unnamed->GetName(name, &size));
  EXPECT_EQ(std::u16string(name), u"Named");
  // Named now: the attribute replaces the OptionName property.
  ASSERT_TRUE(unnamed->SetName(kKeywordsUri, u"Renamed"));
  // The sample holds a single ScoredProperty, the OptionName one, so a count over the whole
  // document is enough.
  EXPECT_EQ(Trimmed(XPath(doc.Get(), "count(//*[local-name()='ScoredProperty'])")), "0");
  Bstr uri, local;
  // Goes the opposite way from SetName: the stored text is split at its prefix, and the prefix is
  // turned back into the URI.
  ASSERT_TRUE(unnamed->GetNameParts(uri.Put(), local.Put()));
  EXPECT_EQ(uri.View(), kKeywordsUri);
  EXPECT_EQ(local.View(), u"Renamed");
  // The qualified name's size rule.
  WCHAR qname[12];
  // "psk:Outer" is 9 characters, so 9 is one short and the call asks for 10.
  DWORD qsize = 9;
  EXPECT_FALSE(root.QualifiedNameText(kKeywordsUri, u"Outer", qname, &qsize));
  EXPECT_EQ(qsize, 10u);
  EXPECT_TRUE(root.QualifiedNameText(kKeywordsUri, u"Outer", qname, &qsize));
  EXPECT_EQ(std::u16string(qname), u"psk:Outer");
}

TEST(PrintSchemaNodes, ARootWithoutHelperDoesNothing) {
  auto doc = LoadDocument(SampleText("ticket.xml"));
  // Taken before the root node is made, so a change made by its constructor would show up as well
  // as one made by the calls.
  const std::string before = DocumentText(doc.Get());
  CPSRootNode root(doc.Get(), nullptr);
  EXPECT_EQ(root.Element(), nullptr);
  EXPECT_FALSE(root.RemoveFeature(kKeywordsUri, u"PageOrientation"));
  EXPECT_FALSE(root.AddFeature(kKeywordsUri, u"Extra"));
  EXPECT_FALSE(root.FindFeature(kKeywordsUri, u"PageOrientation"));
  EXPECT_EQ(DocumentText(doc.Get()), before);
}

}  // namespace
