/*
 * Builds a DEVMODE for a printer through DevmodePart, optionally from an input file, writes it out
 * and prints what it holds. DevmodeCommand drives the run: ReadDevmodeFile checks the input before
 * the printer session is opened, and PrintDevmode decodes the result only after it has been
 * written, so a DEVMODE that cannot be shown is still on disk. The private values are named and
 * read through the layout loaded for the session's printer.
 */
#include "devmode_command.h"

#include <cstddef>
#include <cstdio>
#include <vector>

#include "cli/files.h"
#include "cli/text_fields.h"
#include "printer_session.h"
#include "storage/devmode/feature_layout.h"
#include "storage/devmode/private_devmode.h"
#include "storage/handler/devmode_handler.h"
#include "storage/preservation/preservation.h"

namespace velctl {
namespace {

// The most a DEVMODE can hold: its 16-bit public and driver sizes.
constexpr size_t kLargestDevmode = 2 * 0xFFFF;

}  // namespace

std::vector<BYTE> ReadDevmodeFile(const std::string& path) {
  const std::vector<char> bytes = velcli::ReadWholeFile(path, kLargestDevmode);
  if (bytes.empty()) throw Failure(velcli::Escaped(path) + " is empty");
  std::vector<BYTE> devmode(bytes.begin(), bytes.end());
  constexpr size_t kSizesEnd = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
  // The size fields can be read only if the file reaches the end of dmDriverExtra. A shorter file
  // is returned as it is, and so is one that ends before its declared total; only surplus is
  // refused here. With dmSize 220 and dmDriverExtra 1000, a file of 1230 bytes fails for 10 bytes
  // too many.
  if (devmode.size() >= kSizesEnd) {
    const auto* dm = reinterpret_cast<const DEVMODEW*>(devmode.data());
    const size_t total = size_t{dm->dmSize} + dm->dmDriverExtra;
    if (devmode.size() > total)
      throw Failure(velcli::Escaped(path) + " holds " + std::to_string(devmode.size() - total) +
                    " bytes after its DEVMODE of " + std::to_string(total) + " bytes (dmSize + dmDriverExtra)");
  }
  return devmode;
}

namespace {

std::string VersionText(DWORD v) {
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u (0x%08X)", v >> 28, (v >> 24) & 0xF, (v >> 16) & 0xFF, v & 0xFFFF, v);
  return text;
}

}  // namespace

void PrintDevmode(PrinterSession& session, const std::vector<BYTE>& devmode) {
  // Checked first, because the lines below read public fields straight from the bytes.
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
  // Must come before the loop: GetText is given only the start of the values, not their length.
  if (priv.ValueBytes() < layout.GetLayoutSize()) throw Failure("the private part is shorter than the layout");
  for (const auto& [keyword, feature] : layout.Features()) {
    const char* text = nullptr;
    // A feature that cannot be read is shown as such and the listing goes on.
    const bool read = feature->GetText(priv.Values(), &text) && text;
    std::printf("  %s = %s\n", keyword.c_str(), read ? velcli::Escaped(text).c_str() : "(unreadable)");
  }
}

int DevmodeCommand(const std::string& printer, const std::optional<std::string>& input, const std::string& owner,
                   const std::string& output) {
  // Any owner text other than "render" selects the user-interface side.
  const DWORD kind = owner == "render" ? Qvpf::CDevmodeHandler::kOwnerRender : Qvpf::CDevmodeHandler::kOwnerUi;
  std::vector<BYTE> in;
  if (input) in = ReadDevmodeFile(*input);
  PrinterSession session(printer);
  std::vector<BYTE> devmode;
  DevmodePart part;
  // The manager is passed as a callback, so session.Manager() runs only if the build asks for one.
  // A null input means the defaults alone.
  const HRESULT hr = part.Build(session.Printer(), session.Core(), session.CoreKind(), kind, input ? &in : nullptr,
                                [&]() -> Qvpf::IDeviceModelMgr* { return &session.Manager(); }, &devmode);
  if (hr == E_INVALIDARG) throw Failure(velcli::Escaped(*input) + " holds no usable DEVMODE");
  if (hr != S_OK) throw Failure("the core driver and the driver made no DEVMODE");
  velcli::WriteWholeFile(output, {reinterpret_cast<const char*>(devmode.data()), devmode.size()});
  PrintDevmode(session, devmode);
  return 0;
}

}  // namespace velctl
