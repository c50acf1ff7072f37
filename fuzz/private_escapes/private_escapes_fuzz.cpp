// The private escapes of the rendering plug-in with application bytes: the
// first byte picks the escape ('ZRWj' escape streams, 'QVPV' job-information
// blobs, 'ZRWm' queries, 'ZRWl', QUERYESCSUPPORT), the rest is its input,
// given in a buffer of exactly its size so the sanitizers see every overread.
// The same bytes are also parsed as an escape stream on their own.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "document_info.h"
#include "escape_base.h"
#include "oem_pdev.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const ULONG kEscapes[] = {Qvpf::ZRWESC_JOBDATA, Qvpf::QVPVESC_STORE, Qvpf::ZRWESC_QUERY,
                          Qvpf::ZRWESC_DOCEVENTSTART, QUERYESCSUPPORT, Qvpf::ZRWESC_PAGEDATA};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  const ULONG escape = kEscapes[data[0] % std::size(kEscapes)];
  const size_t inSize = size - 1;
  auto input = std::make_unique<BYTE[]>(inSize ? inSize : 1);
  if (inSize) std::memcpy(input.get(), data + 1, inSize);

  DEVMODEW devmode{};
  devmode.dmSize = sizeof(DEVMODEW);
  Qvpf::COemPDEVUni pdev;
  pdev.documentInfo = std::make_unique<Qvpf::DocumentInfoUni>();
  DEVOBJ devobj{sizeof(DEVOBJ), &pdev, nullptr, nullptr, nullptr, &devmode, nullptr, nullptr};
  SURFOBJ surface{};
  surface.dhpdev = reinterpret_cast<DHPDEV>(&devobj);
  std::vector<BYTE> output(64);
  Qvpf::CEscapeBase dispatcher;
  const ULONG result = dispatcher.Dispatch(&surface, escape, static_cast<ULONG>(inSize), input.get(),
                                           static_cast<ULONG>(output.size()), output.data());
  if (escape == Qvpf::ZRWESC_JOBDATA) Check(result == 1 || result == static_cast<ULONG>(-1));
  if (escape == QUERYESCSUPPORT || escape == Qvpf::ZRWESC_PAGEDATA) Check(result <= 1);

  Qvpf::DocumentInfoUni document;
  const LONG parsed = document.ParseEscapeStream(nullptr, static_cast<DWORD>(inSize), input.get(), nullptr);
  Check(parsed == -1 || parsed == static_cast<LONG>(inSize));
  return 0;
}
