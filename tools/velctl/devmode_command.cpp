#include "devmode_command.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "cli/text_fields.h"
#include "printer_session.h"
#include "storage/devmode/feature_layout.h"
#include "storage/devmode/private_devmode.h"
#include "storage/handler/devmode_handler.h"
#include "storage/preservation/preservation.h"

namespace velctl {
namespace {

std::vector<BYTE> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot read " + velcli::Escaped(path));
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

std::string VersionText(DWORD v) {
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u (0x%08X)", v >> 28, (v >> 24) & 0xF, (v >> 16) & 0xFF, v & 0xFFFF, v);
  return text;
}

}  // namespace

void PrintDevmode(PrinterSession& session, const std::vector<BYTE>& devmode) {
  if (devmode.size() < sizeof(DEVMODEW)) throw Failure("the DEVMODE is shorter than its public part");
  std::vector<BYTE> copy = devmode;  // the private part is read through a mutable view
  auto* dm = reinterpret_cast<DEVMODEW*>(copy.data());
  std::printf("DEVMODE: %zu bytes, dmSize %u, dmDriverExtra %u (core %u, driver %u)\n", devmode.size(), dm->dmSize,
              dm->dmDriverExtra, Qvpf::CoreDevmodeSize(dm, session.CoreKind()),
              dm->dmDriverExtra - Qvpf::CoreDevmodeSize(dm, session.CoreKind()));
  std::printf("public: dmFields 0x%08X, paper %d (%d x %d), orientation %d, copies %d, colour %d, source %d\n",
              dm->dmFields, dm->dmPaperSize, dm->dmPaperWidth, dm->dmPaperLength, dm->dmOrientation, dm->dmCopies,
              dm->dmColor, dm->dmDefaultSource);
  const Qvpf::PrivatePart priv = Qvpf::GetPrivatePart(dm, session.CoreKind());
  if (!priv) throw Failure("the DEVMODE has no private part of the driver");
  const Qvpf::PrivateDevmodeHeader& h = *priv.Header();
  std::printf("private part: size %u, signature 0x%08X, version %s, model %u, defaults pending %u, "
              "U.S. measurement %u\n",
              h.size, h.signature, VersionText(h.version).c_str(), h.modelId, h.defaultsPending, h.usMeasurement);
  Qvpf::CPreservation layout;
  layout.LoadLayout(session.Description(), session.Printer(), Qvpf::kClassDevmode, nullptr, nullptr, false);
  if (priv.ValueBytes() < layout.GetLayoutSize()) throw Failure("the private part is shorter than the layout");
  for (const auto& [keyword, feature] : layout.Features()) {
    const char* text = nullptr;
    const bool read = feature->GetText(priv.Values(), &text) && text;
    std::printf("  %s = %s\n", keyword.c_str(), read ? velcli::Escaped(text).c_str() : "(unreadable)");
  }
}

int DevmodeCommand(const std::string& printer, const std::optional<std::string>& input, const std::string& owner,
                   const std::string& output) {
  const DWORD kind = owner == "render" ? Qvpf::CDevmodeHandler::kOwnerRender : Qvpf::CDevmodeHandler::kOwnerUi;
  std::vector<BYTE> in;
  if (input) {
    in = ReadFile(*input);
    if (in.empty()) throw Failure(velcli::Escaped(*input) + " is empty");
  }
  PrinterSession session(printer);
  std::vector<BYTE> devmode;
  DevmodePart part;
  const HRESULT hr = part.Build(session.Printer(), session.Core(), session.CoreKind(), kind, input ? &in : nullptr,
                                [&]() -> Qvpf::IDeviceModelMgr* { return &session.Manager(); }, &devmode);
  if (hr == E_INVALIDARG) throw Failure(velcli::Escaped(*input) + " holds no usable DEVMODE");
  if (hr != S_OK) throw Failure("the core driver and the driver made no DEVMODE");
  {
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(devmode.data()), static_cast<std::streamsize>(devmode.size()));
    if (!out) throw Failure("cannot write " + velcli::Escaped(output));
  }
  PrintDevmode(session, devmode);
  return 0;
}

}  // namespace velctl
