// ddm_block PRINTER: the settings-management channel of one device context
// of the printer, fed request blocks on standard input and giving each back
// as answered, for clients written apart from this code.
// In:  records of a 32-bit little-endian length and that many bytes (the
//      block as the escape hands it over, with its input size).
// Out: per record a 32-bit flag (1 handled or created, 0 not), a 32-bit
//      length and the block's bytes after the request.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "cli/command_line.h"
#include "cli/tool_main.h"
#include "ddm/server/ddm_server.h"
#include "ddm_client.h"
#include "printer_session.h"

namespace {

bool ReadExactly(void* to, size_t bytes) { return bytes == 0 || std::fread(to, 1, bytes, stdin) == bytes; }

void Write(const void* from, size_t bytes) {
  if (bytes && std::fwrite(from, 1, bytes, stdout) != bytes) throw velctl::Failure("standard output failed");
}

int Serve(const std::string& printer) {
  velctl::PrinterSession session(printer);
  velctl::EnsurePrinterDevmode(session);
  auto* core = static_cast<IPrintCoreHelper*>(session.Core());
  std::unique_ptr<Qvpf::CDdmServer> server;
  for (;;) {
    uint32_t length = 0;
    if (!ReadExactly(&length, 4)) break;
    if (length > (64u << 20)) throw velctl::Failure("a record larger than 64 MiB");
    std::vector<BYTE> block(length);
    if (!ReadExactly(block.data(), length)) throw velctl::Failure("a record ends early");
    uint32_t handled = 0;
    if (!server) {
      server = Qvpf::CreateDdmServer(session.Printer(), core, Qvpf::DDMESC_REQUEST, block.data(), length);
      handled = server ? 1 : 0;
    } else {
      handled = Qvpf::HandleDdmRequest(server.get(), core, Qvpf::DDMESC_REQUEST, block.data(), length,
                                       session.CoreKind() == Qvpf::kCorePostScript)
                    ? 1
                    : 0;
    }
    Write(&handled, 4);
    Write(&length, 4);
    Write(block.data(), block.size());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return velcli::RunMain("ddm_block", argc, argv, [](const std::vector<std::string>& words) {
    if (words.size() != 1) throw velcli::UsageError("usage: ddm_block PRINTER");
    return Serve(words[0]);
  });
}
