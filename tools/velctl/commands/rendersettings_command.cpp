/*
 * Prints printer settings as tab-separated lines of ID, type and value. It opens a session, fills
 * a plug-in device object over its own copy of the DEVMODE, and builds a settings model on that
 * copy. The model's settings are exchanged with the print-time store before the first read, since
 * the read callbacks are handed only the object and an ID.
 */
#include "commands/rendersettings_command.h"

#include <cstdio>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "cli/numbers.h"
#include "cli/text_fields.h"
#include "exports/common_exports.h"
#include "oem_pdev.h"
#include "printer_session.h"
#include "velwin/utf.h"

namespace velctl {
namespace {

const velcli::Option kRenderSettingsOptionTable[] = {{"--id", "N"}};

const char* TypeName(int type) {
  switch (type) {
    case Qvpf::kDdmTypeInteger: return "integer";
    case Qvpf::kDdmTypeText: return "text";
    case Qvpf::kDdmTypeFont: return "font";
    default: return "unknown";
  }
}

}  // namespace

const std::span<const velcli::Option> kRenderSettingsOptions = kRenderSettingsOptionTable;

int RenderSettings(const velcli::Invocation& in) {
  std::optional<WORD> only;
  // The bound 0xFFFF is the largest WORD, which is what makes the narrowing cast lossless.
  if (const auto text = in.Value("--id")) only = static_cast<WORD>(velcli::ParseWhole(*text, 0xFFFF, "--id"));
  PrinterSession session(in.Arg(0));
  IPrintCoreHelperUni* helper = nullptr;
  session.Core()->QueryInterface(IID_IPrintCoreHelperUni, reinterpret_cast<void**>(&helper));
  // The plug-in's object of a device context over the session's DEVMODE,
  // its settings exchanged with the print-time store as at EnablePDEV.
  std::vector<BYTE> devmode = session.DevmodeBytes();
  auto* publicDevmode = reinterpret_cast<DEVMODEW*>(devmode.data());
  Qvpf::COemPDEVUni object;
  object.printer = session.Printer();
  object.description = session.Description();
  const BYTE* part = static_cast<const BYTE*>(session.Devmode().PrivatePart());
  // The part in this copy, as far as the copy holds it.
  const size_t at = part ? static_cast<size_t>(part - session.DevmodeBytes().data()) : devmode.size();
  // Without a private part `at` equals the size and the span is empty. A part that starts at byte
  // 220 of a 1000-byte DEVMODE gives the last 780 bytes.
  const std::span<BYTE> privatePart(devmode.data() + at, devmode.size() - at);
  object.model = Qvpf::MakeSettingsModel(publicDevmode, privatePart, object.description, helper, object.printer);
  // Released ahead of the check below, so that its throw leaves no reference behind.
  if (helper) helper->Release();
  if (!object.model) throw Failure("the printer's settings model cannot be built");
  Qvpf::ExportSettings(*object.model, object.printer, Qvpf::kStoragePrintTime);

  Qvpf::DdmIdList ids;
  if (only) {
    ids.push_back(*only);
  } else {
    object.model->GetSupportedIds(&ids);
  }
  std::set<WORD> shown;
  bool any = false;
  for (WORD id : ids) {
    // insert answers false in `second` for an ID already seen, so a repeated ID is printed once.
    if (!shown.insert(id).second) continue;
    int type = -1;
    object.model->GetDataTypeById(id, &type);
    int value = 0;
    LPCWSTR text = nullptr;
    // Text is asked for only when the number callback refuses the ID.
    if (CwrapperGetValue(&object, id, &value)) {
      std::printf("%u\t%s\t%d\n", id, TypeName(type), value);
      any = true;
    } else if (CwrapperGetString(&object, id, &text)) {
      std::printf("%u\t%s\t%s\n", id, TypeName(type), velcli::Escaped(velwin::ToUtf8(text)).c_str());
      any = true;
    } else {
      std::printf("%u\t%s\t(not readable)\n", id, TypeName(type));
    }
  }
  // Unreadable IDs fail the command only when one was asked for by number; a full listing still
  // returns 0.
  if (only && !any) throw Failure("setting ID " + std::to_string(*only) + " is not readable by a render module");
  return 0;
}

}  // namespace velctl
