// A PrintTicket or PrintCapabilities document from the print system, which
// passes on what applications give it: loaded into the document model,
// walked by the Print Schema helpers and converted by the PrintTicket
// provider with the Unidrv core's helper. The conversions succeed whatever
// the document holds, and the document written afterwards is well-formed.
//
// Input: the document's text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_machine.h"
#include "printschema/bstr_text.h"
#include "printschema/print_schema_names.h"
#include "printschema/print_schema_nodes.h"
#include "pt_provider.h"
#include "velwin/com_ptr.h"
#include "velwin/utf.h"

namespace {

using velwin::ComPtr;
using namespace velui::printschema;

IPrintCoreHelperUni* g_helper = nullptr;

ComPtr<IXMLDOMDocument2> Load(const std::u16string& text) {
  ComPtr<IXMLDOMDocument2> doc;
  velfuzz::Check(velwin::msxml::CreateObject(CLSID_DOMDocument60, nullptr, IID_IXMLDOMDocument2, doc.PutVoid()) == S_OK,
                 "no document");
  BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->loadXML(b, &ok);
  SysFreeString(b);
  return ok ? doc : ComPtr<IXMLDOMDocument2>();
}

std::u16string Written(IXMLDOMDocument2* doc) {
  BSTR b = nullptr;
  velfuzz::Check(doc->get_xml(&b) == S_OK, "document not written");
  std::u16string text(b, SysStringLen(b));
  SysFreeString(b);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("print-ticket-fuzz");
  velfuzz::Check(velwin::coredriver::CreateUniHelper(velfuzz::SampleFile("corvus.gpd"), &g_helper) == S_OK,
                 "no core helper");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  auto doc = Load(velwin::ToUtf16({reinterpret_cast<const char*>(data), size}));
  if (!doc) return 0;

  // The helpers' walks over whatever the document holds.
  {
    CPSRootNode root(doc.Get(), g_helper);
    if (auto feature = root.FindFeature(kKeywordsUri, u"PageMediaSize")) {
      if (auto option = feature->FirstOption()) {
        WCHAR name[64];
        DWORD chars = 64;
        option->GetName(name, &chars);
        Bstr uri, local;
        option->GetNameParts(uri.Put(), local.Put());
      }
    }
  }

  IPrintOemPrintTicketProvider* provider = new COemPTProvider;
  velfuzz::Check(provider->PublishPrintTicketHelper(g_helper) == S_OK, "helper refused");
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + 8);
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
  velfuzz::Check(provider->ConvertDevModeToPrintTicket(static_cast<ULONG>(devmode.size()), dm, 8,
                                                       devmode.data() + sizeof(DEVMODEW), doc.Get()) == S_OK,
                 "conversion failed");
  velfuzz::Check(provider->CompletePrintCapabilities(nullptr, doc.Get()) == S_OK, "completion failed");
  provider->Release();

  velfuzz::Check(static_cast<bool>(Load(Written(doc.Get()))), "written document is not well-formed");
  return 0;
}
