/*
 * Runs a PrintTicket or PrintCapabilities document from a file through the driver's ticket
 * provider and writes the result to another file. PrintTicket loads the driver's UI core for the
 * printer, has the core's helper make the XML document, and opens the provider. A ticket is
 * converted to a DEVMODE and back and then validated; capabilities are completed by the provider.
 * The provider's results are printed, not treated as fatal, and the feature names from before and
 * after show what was removed.
 */
#include "commands/printticket_command.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli/files.h"
#include "cli/system_errors.h"
#include "cli/text_fields.h"
#include "coredriver/ui/ui_core.h"
#include "printer_session.h"
#include "velwin/com_ptr.h"
#include "velwin/last_error.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace velctl {
namespace {

using velwin::ComPtr;

constexpr char16_t kFrameworkUri[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";

std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

// Takes ownership of the string: it is freed here, so the caller must not use or free it
// afterwards. Null gives an empty result.
std::string Text(BSTR b) {
  std::string s = b ? velwin::ToUtf8({b, SysStringLen(b)}) : "";
  SysFreeString(b);
  return s;
}

// The "name" of every psf:Feature, in document order.
std::vector<std::string> FeatureNames(IXMLDOMDocument2* doc) {
  std::vector<std::string> names;
  ComPtr<IXMLDOMNodeList> list;
  BSTR all = SysAllocString(u"*");
  const HRESULT hr = doc->getElementsByTagName(all, list.Put());
  SysFreeString(all);
  if (FAILED(hr)) return names;
  for (;;) {
    ComPtr<IXMLDOMNode> node;
    // nextNode returns S_FALSE at the end of the list, so any result but S_OK ends the loop.
    if (list->nextNode(node.Put()) != S_OK) break;
    BSTR local = nullptr, uri = nullptr;
    node->get_baseName(&local);
    node->get_namespaceURI(&uri);
    const std::string name = Text(local), ns = Text(uri);
    // Compares the local name and the namespace URI, not the prefix, so a document that binds
    // another prefix to the framework's namespace works as well.
    if (name != "Feature" || ns != velwin::ToUtf8(kFrameworkUri)) continue;
    ComPtr<IXMLDOMElement> element;
    if (FAILED(node->QueryInterface(IID_IXMLDOMElement, element.PutVoid()))) continue;
    VARIANT value;
    BSTR attribute = SysAllocString(u"name");
    element->getAttribute(attribute, &value);
    SysFreeString(attribute);
    // Text frees the attribute's string. An element without the attribute yields no BSTR and is
    // still counted, as "(no name)".
    names.push_back(value.vt == VT_BSTR ? Text(value.bstrVal) : "(no name)");
  }
  return names;
}

// A PrintTicket is a few kilobytes; far more is not one.
constexpr size_t kMaxTicketBytes = size_t{4} << 20;

std::string ReadFile(const std::string& path) {
  const std::vector<char> bytes = velcli::ReadWholeFile(path, kMaxTicketBytes);
  return std::string(bytes.begin(), bytes.end());
}

// The option the core's helper reads for a feature of the DEVMODE.
std::string CoreOption(IUnknown* helper, const std::vector<BYTE>& devmode, const char* feature) {
  // The helper is asked for its interface on each call and released on return. Failures become
  // readable text, since the result is only printed.
  ComPtr<IPrintCoreHelper> core;
  if (FAILED(helper->QueryInterface(IID_IPrintCoreHelper, core.PutVoid()))) return "(no helper)";
  PCSTR option = nullptr;
  const HRESULT hr = core->GetOption(reinterpret_cast<const DEVMODEW*>(devmode.data()),
                                     static_cast<DWORD>(devmode.size()), feature, &option);
  if (FAILED(hr) || !option) return "not a feature of the core (" + Hex(hr) + ")";
  return option;
}

const velcli::Option kPrintTicketOptionTable[] = {{"--in", "FILE"}, {"--out", "FILE"}};

}  // namespace

const std::span<const velcli::Option> kPrintTicketOptions = kPrintTicketOptionTable;

int PrintTicket(const velcli::Invocation& in) {
  const auto input = in.Value("--in");
  const auto output = in.Value("--out");
  if (!input || !output) throw velcli::UsageError("printticket needs --in FILE and --out FILE");
  const std::string xml = ReadFile(*input);

  std::u16string name = velwin::ToUtf16(in.Arg(0));
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) {
    // The error code is read at once, before another call can replace it.
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_PRINTER_NAME) throw Failure("no printer " + velcli::Escaped(in.Arg(0)));
    throw Failure("printer " + velcli::Escaped(in.Arg(0)) + ": " + velcli::DescribeError(error));
  }
  // Closes the printer on every way out, exceptions included. It is declared before the core and
  // the COM pointers, and locals are destroyed in reverse order, so the handle outlives them.
  struct Closer {
    HANDLE h;
    ~Closer() { ClosePrinter(h); }
  } closer{printer};
  auto core = velwin::coredriver::UiCore::Load(printer);
  if (!core) throw Failure("the driver's user interface cannot be loaded: " + velcli::DescribeError(GetLastError()));

  // The document is made by the core's helper, as the print system's is.
  ComPtr<IPrintCoreHelper> helper;
  ComPtr<IXMLDOMDocument2> doc;
  if (FAILED(core->Helper()->QueryInterface(IID_IPrintCoreHelper, helper.PutVoid())) ||
      FAILED(helper->CreateInstanceOfMSXMLObject(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_IXMLDOMDocument2, doc.PutVoid())))
    throw Failure("the core cannot make an XML document");
  const std::u16string wide = velwin::ToUtf16(xml);
  // The BSTR is made with an explicit length, from text that ReadFile took as UTF-8.
  BSTR text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  doc->loadXML(text, &loaded);
  SysFreeString(text);
  // With a document loaded there is a root element, which the lines below rely on without a null
  // check.
  if (!loaded) throw Failure(velcli::Escaped(*input) + " is not a well-formed XML document");
  ComPtr<IXMLDOMElement> root;
  doc->get_documentElement(root.Put());
  BSTR local = nullptr, uri = nullptr;
  root->get_baseName(&local);
  root->get_namespaceURI(&uri);
  const std::string kind = Text(local), ns = Text(uri);
  // Checked before the provider is opened, so a foreign document fails with a message about the
  // file, not about the driver.
  if (ns != velwin::ToUtf8(kFrameworkUri) || (kind != "PrintTicket" && kind != "PrintCapabilities"))
    throw Failure(velcli::Escaped(*input) + " is neither a PrintTicket nor a PrintCapabilities document");

  ComPtr<IPrintOemPrintTicketProvider> provider;
  std::vector<std::u16string> namespaces;
  HRESULT hr = core->OpenPrintTicketProvider(provider.Put(), &namespaces);
  if (FAILED(hr)) throw Failure("the driver has no PrintTicket provider (" + Hex(hr) + ")");
  for (const auto& n : namespaces) std::printf("namespace: %s\n", velcli::Escaped(velwin::ToUtf8(n)).c_str());

  // Must be taken before the provider works on the document, which is changed in place.
  const std::vector<std::string> before = FeatureNames(doc.Get());
  if (kind == "PrintTicket") {
    std::vector<BYTE> devmode;
    // With no input DEVMODE the core builds one from scratch, so the ticket is applied to the
    // defaults and not to a user's settings.
    hr = core->BuildDevmode(nullptr, 0, &devmode);
    if (FAILED(hr)) throw Failure("the core cannot make a DEVMODE (" + Hex(hr) + ")");
    // Points into the vector, which must not be resized while dm is in use.
    auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
    const auto size = static_cast<ULONG>(devmode.size());
    // The driver's private data starts dmSize bytes into the buffer and is dmDriverExtra bytes
    // long: with a dmSize of 220 and 1000 extra bytes it covers offsets 220 to 1219.
    hr = provider->ConvertPrintTicketToDevMode(doc.Get(), size, dm, dm->dmDriverExtra, devmode.data() + dm->dmSize);
    std::printf("ticket to devmode: %s, IsSetByPrintTicket: %s\n", Hex(hr).c_str(),
                CoreOption(core->Helper(), devmode, "IsSetByPrintTicket").c_str());
    // Writes back into the same document, so the validation and the output file see the ticket
    // after the round trip.
    hr = provider->ConvertDevModeToPrintTicket(size, dm, dm->dmDriverExtra, devmode.data() + dm->dmSize, doc.Get());
    std::printf("devmode to ticket: %s\n", Hex(hr).c_str());
    std::printf("validation: %s\n", Hex(provider->ValidatePrintTicket(doc.Get())).c_str());
  } else {
    hr = provider->CompletePrintCapabilities(nullptr, doc.Get());
    std::printf("capabilities: %s\n", Hex(hr).c_str());
  }
  const std::vector<std::string> after = FeatureNames(doc.Get());
  for (const std::string& feature : before) {
    bool kept = false;
    // Names are compared, not occurrences: if a feature stood there twice and one is left, no
    // removal is printed, but the two counts below differ.
    for (const std::string& left : after) kept = kept || left == feature;
    if (!kept) std::printf("removed: %s\n", velcli::Escaped(feature).c_str());
  }
  std::printf("features: %zu before, %zu after\n", before.size(), after.size());

  BSTR written = nullptr;
  if (FAILED(doc->get_xml(&written))) throw Failure("the document cannot be written");
  const std::string result = Text(written);
  std::ofstream out(*output, std::ios::binary);
  out << result;
  out.close();
  // Tested after close, so that an error in flushing the last bytes is noticed along with a failed
  // open or write.
  if (!out) throw Failure("cannot write " + velcli::Escaped(*output));
  provider.Reset();
  return 0;
}

}  // namespace velctl
