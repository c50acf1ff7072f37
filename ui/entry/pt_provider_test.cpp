// The PrintTicket provider as the print system calls it: made by the
// module's class factory, bound, given the core's helper, and asked for
// the conversions of the sample documents, which xmllint reads back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "module_state.h"
#include "printschema/bstr_text.h"
#include "printschema/print_schema_names.h"
#include "printschema/print_schema_test_util.h"
#include "velwin/printticket_provider.h"

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);

namespace {

using namespace velui::printschema;
using namespace velui::printschema::testing;
using velwin::ComPtr;

constexpr char kNUp[] = "psk:JobNUpAllDocumentsContiguously";
constexpr char kSetBy[] = "ns0000:JobIsSetByPrintTicket";

std::string Count(IXMLDOMNode* doc, const std::string& qname) {
  std::string n = FeatureCount(doc, qname);
  while (!n.empty() && n.back() == '\n') n.pop_back();
  return n;
}

ComPtr<IPrintOemPrintTicketProvider> NewProvider() {
  ComPtr<IClassFactory> factory;
  EXPECT_EQ(DllGetClassObject(CLSID_OEMPTPROVIDER, IID_IClassFactory, factory.PutVoid()), S_OK);
  ComPtr<IPrintOemPrintTicketProvider> provider;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemPrintTicketProvider, provider.PutVoid()), S_OK);
  return provider;
}

class PtProviderTest : public ::testing::Test {
 protected:
  void TearDown() override { velui::ProcessCoreKind = velui::kCoreUnknown; }
};

TEST_F(PtProviderTest, TheFactoryHandsItOutUntilThePostScriptCoreIsMet) {
  const LONG alive = velui::LiveObjectCount;
  {
    auto provider = NewProvider();
    ASSERT_TRUE(provider);
    EXPECT_EQ(velui::LiveObjectCount, alive + 1);
  }
  EXPECT_EQ(velui::LiveObjectCount, alive);
  velui::ProcessCoreKind = velui::kCorePostScript;
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(DllGetClassObject(CLSID_OEMPTPROVIDER, IID_IClassFactory, factory.PutVoid()), S_OK);
  ComPtr<IPrintOemPrintTicketProvider> provider;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemPrintTicketProvider, provider.PutVoid()), E_NOINTERFACE);
  EXPECT_EQ(velui::LiveObjectCount, alive);
}

TEST_F(PtProviderTest, VersionsNamespacesAndArguments) {
  auto provider = NewProvider();
  HANDLE printer = reinterpret_cast<HANDLE>(0x1234);
  INT* versions = nullptr;
  INT count = 0;
  ASSERT_EQ(provider->GetSupportedVersions(printer, &versions, &count), S_OK);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(versions[0], 1);
  CoTaskMemFree(versions);
  EXPECT_EQ(provider->GetSupportedVersions(printer, nullptr, &count), E_INVALIDARG);

  OEMPTOPTS options = OEMPT_NOSNAPSHOT;
  BSTR* namespaces = reinterpret_cast<BSTR*>(&count);
  count = 7;
  EXPECT_EQ(provider->BindPrinter(printer, 2, &options, &count, &namespaces), E_VERSION_NOT_SUPPORTED);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(namespaces, nullptr);
  EXPECT_EQ(provider->BindPrinter(nullptr, 1, &options, &count, &namespaces), E_INVALIDARG);
  ASSERT_EQ(provider->BindPrinter(printer, 1, &options, &count, &namespaces), S_OK);
  EXPECT_EQ(options, OEMPT_DEFAULT);
  ASSERT_EQ(count, 1);
  // The BSTR holds exactly the URI: its length counts no terminator.
  const std::u16string bound(namespaces[0], SysStringLen(namespaces[0]));
  EXPECT_EQ(bound.size(), 88u);
  EXPECT_TRUE(bound.ends_with(u"/oemdriverpt/Danoru_Brevant_T7720e_1_0_0_1_"));
  SysFreeString(namespaces[0]);
  CoTaskMemFree(namespaces);

  Bstr uri;
  ASSERT_EQ(provider->QueryDeviceDefaultNamespace(uri.Put()), S_OK);
  EXPECT_EQ(uri.View(), bound);
  EXPECT_EQ(provider->QueryDeviceDefaultNamespace(nullptr), E_INVALIDARG);

  auto ticket = LoadDocument(SampleText("ticket.xml"));
  EXPECT_EQ(provider->ValidatePrintTicket(ticket.Get()), S_NO_CONFLICT);
  EXPECT_EQ(provider->ValidatePrintTicket(nullptr), E_INVALIDARG);
  EXPECT_EQ(provider->ExpandIntentOptions(ticket.Get()), S_OK);
  EXPECT_EQ(provider->CompletePrintCapabilities(ticket.Get(), nullptr), E_INVALIDARG);

  ComPtr<IUnknown> nothing;
  ASSERT_EQ(velwin::msxml::CreateObject(CLSID_MXNamespaceManager60, nullptr, IID_IUnknown, nothing.PutVoid()), S_OK);
  EXPECT_EQ(provider->PublishPrintTicketHelper(nullptr), E_INVALIDARG);
  EXPECT_EQ(provider->PublishPrintTicketHelper(nothing.Get()), E_FAIL);
}

TEST_F(PtProviderTest, ConversionToADevmodeChecksItsArgumentsAndNeedsAHelper) {
  auto provider = NewProvider();
  auto ticket = LoadDocument(SampleText("ticket.xml"));
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + 64, 0x5A);
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
  BYTE* priv = devmode.data() + sizeof(DEVMODEW);
  const auto size = static_cast<ULONG>(devmode.size());
  struct Case {
    const char* what;
    IXMLDOMDocument2* ticket;
    ULONG cb;
    DEVMODEW* dm;
    ULONG cbPrivate;
    void* priv;
  };
  const Case refused[] = {
      {"no ticket", nullptr, size, dm, 64, priv},
      {"no devmode size", ticket.Get(), 0, dm, 64, priv},
      {"no devmode", ticket.Get(), size, nullptr, 64, priv},
      {"no private size", ticket.Get(), size, dm, 0, priv},
      {"no private part", ticket.Get(), size, dm, 64, nullptr},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(provider->ConvertPrintTicketToDevMode(c.ticket, c.cb, c.dm, c.cbPrivate, c.priv), E_INVALIDARG) << c.what;
    EXPECT_EQ(provider->ConvertDevModeToPrintTicket(c.cb, c.dm, c.cbPrivate, c.priv, c.ticket ? c.ticket : nullptr),
              E_INVALIDARG)
        << c.what;
  }
  const std::vector<BYTE> before = devmode;
  EXPECT_EQ(provider->ConvertPrintTicketToDevMode(ticket.Get(), size, dm, 64, priv), S_OK);
  EXPECT_EQ(devmode, before);
  // Without a helper the documents are left as they are.
  const std::string text = DocumentText(ticket.Get());
  EXPECT_EQ(provider->ConvertDevModeToPrintTicket(size, dm, 64, priv, ticket.Get()), S_OK);
  EXPECT_EQ(DocumentText(ticket.Get()), text);
}

TEST_F(PtProviderTest, ADevmodeMadeFromATicketIsMarked) {
  // A core whose data file has the marker feature.
  const auto gpd = std::filesystem::temp_directory_path() / ("vel_pt_marker_" + std::to_string(getpid()) + ".gpd");
  {
    std::ofstream out(gpd);
    out << "*Feature: IsSetByPrintTicket\n{\n  *DefaultOption: False\n  *Option: False\n  {\n  }\n"
           "  *Option: True\n  {\n  }\n}\n*Feature: Duplex\n{\n  *DefaultOption: NONE\n  *Option: NONE\n"
           "  {\n  }\n}\n";
  }
  ComPtr<IPrintCoreHelperUni> core;
  ASSERT_EQ(velwin::coredriver::CreateUniHelper(gpd, core.Put()), S_OK);
  std::filesystem::remove(gpd);
  ComPtr<IVelCoreDevmode> devmodes;
  ASSERT_EQ(core->QueryInterface(IID_IVelCoreDevmode, devmodes.PutVoid()), S_OK);
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + devmodes->GetCoreExtraSize());
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
  const auto size = static_cast<DWORD>(devmode.size());
  ASSERT_EQ(devmodes->WriteDefaultDevmode(dm, size), S_OK);
  auto marker = [&] {
    PCSTR option = nullptr;
    EXPECT_EQ(core->GetOption(dm, size, "IsSetByPrintTicket", &option), S_OK);
    return std::string(option ? option : "");
  };
  ASSERT_EQ(marker(), "False");
  auto provider = NewProvider();
  ASSERT_EQ(provider->PublishPrintTicketHelper(core.Get()), S_OK);
  auto ticket = LoadDocument(SampleText("ticket.xml"));
  const std::string text = DocumentText(ticket.Get());
  EXPECT_EQ(
      provider->ConvertPrintTicketToDevMode(ticket.Get(), size, dm, dm->dmDriverExtra, devmode.data() + dm->dmSize),
      S_OK);
  EXPECT_EQ(marker(), "True");
  // The ticket itself is read, not changed.
  EXPECT_EQ(DocumentText(ticket.Get()), text);
}

TEST_F(PtProviderTest, TheUnidrvCoresDocumentsLoseTheTwoFeatures) {
  struct Case {
    const char* sample;
    bool capabilities;
    bool postScript;
    const char* kept;
  };
  const Case cases[] = {
      {"ticket.xml", false, false, "0"},
      {"capabilities.xml", true, false, "0"},
      // The PostScript core's documents are its own.
      {"ticket.xml", false, true, "1"},
      {"capabilities.xml", true, true, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sample) + (c.postScript ? " with the PostScript core" : " with the Unidrv core"));
    auto provider = NewProvider();
    if (c.postScript) {
      ASSERT_EQ(provider->PublishPrintTicketHelper(PsHelper().Get()), S_OK);
    } else {
      ASSERT_EQ(provider->PublishPrintTicketHelper(UniHelper().Get()), S_OK);
      // A second helper does not replace the first.
      ASSERT_EQ(provider->PublishPrintTicketHelper(PsHelper().Get()), S_OK);
    }
    auto doc = LoadDocument(SampleText(c.sample));
    ASSERT_EQ(Count(doc.Get(), kNUp), "1");
    ASSERT_EQ(Count(doc.Get(), kSetBy), "1");
    const std::string others =
        "count(/*/*[local-name()='Feature'][@name!='" + std::string(kNUp) + "' and @name!='" + kSetBy + "'])";
    const std::string othersBefore = XPath(doc.Get(), others);
    std::vector<BYTE> devmode(sizeof(DEVMODEW) + 16);
    auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
    if (c.capabilities) {
      EXPECT_EQ(provider->CompletePrintCapabilities(nullptr, doc.Get()), S_OK);
    } else {
      EXPECT_EQ(provider->ConvertDevModeToPrintTicket(static_cast<ULONG>(devmode.size()), dm, 16,
                                                      devmode.data() + sizeof(DEVMODEW), doc.Get()),
                S_OK);
    }
    EXPECT_EQ(Count(doc.Get(), kNUp), c.kept);
    EXPECT_EQ(Count(doc.Get(), kSetBy), c.kept);
    EXPECT_EQ(XPath(doc.Get(), others), othersBefore);
    // The nested feature went with its parent.
    if (!c.capabilities) {
      EXPECT_EQ(Count(doc.Get(), "psk:PresentationDirection"), c.kept);
    }
  }
}

TEST_F(PtProviderTest, OnlyTheDocumentElementsPrefixNamesTheDriversFeature) {
  // The private namespace is declared on the feature with another prefix,
  // not at the document element: the name does not match and it stays.
  const std::string uri = velwin::ToUtf8(kPrivateUri);
  const std::string xml = "<psf:PrintCapabilities xmlns:psf='" + velwin::ToUtf8(kFrameworkUri) + "' xmlns:psk='" +
                          velwin::ToUtf8(kKeywordsUri) + "' version='1'><psf:Feature xmlns:own='" + uri +
                          "' name='own:JobIsSetByPrintTicket'/><psf:Feature name='psk:JobNUpAllDocumentsContiguously'/>"
                          "</psf:PrintCapabilities>";
  auto doc = LoadDocument(xml);
  auto provider = NewProvider();
  ASSERT_EQ(provider->PublishPrintTicketHelper(UniHelper().Get()), S_OK);
  EXPECT_EQ(provider->CompletePrintCapabilities(nullptr, doc.Get()), S_OK);
  EXPECT_EQ(Count(doc.Get(), "own:JobIsSetByPrintTicket"), "1");
  EXPECT_EQ(Count(doc.Get(), kNUp), "0");
  // A document without an element: nothing to do, still a success.
  auto empty = LoadDocument("");
  EXPECT_EQ(provider->CompletePrintCapabilities(nullptr, empty.Get()), S_OK);
}

}  // namespace
