// The fax job text of a job's information, as an escape stream brings it:
// the block made of it holds exactly the entries its count says, every
// entry's number ends within its field, and a destination's header keeps
// one recipient line at most and every other line of the header.
//
// Input: the recipients' name line, a NUL, then the fax job text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "jobheader/faxblock/fax_block.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fax job block: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view name = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
  const std::string_view text = split == std::string_view::npos ? input : input.substr(split + 1);
  for (const bool cover : {false, true}) {
    const std::vector<uint8_t> block = Qvpf::BuildFaxJobBlock(text, name, cover);
    if (block.empty()) continue;
    const uint16_t count = Qvpf::ReadStoredU16(block, Qvpf::kFaxBlockCountOffset);
    Check(count > 0 && block.size() == Qvpf::kFaxBlockHeaderSize + Qvpf::kFaxEntrySize * count,
                   "the block's size is its count's");
    Check(Qvpf::ReadStoredU32(block, Qvpf::kFaxBlockCoverOffset) == (cover ? 1u : 0u), "the cover switch");
    for (std::size_t i = 0; i < count; ++i) {
      const std::span<const uint8_t> entry =
          std::span<const uint8_t>(block).subspan(Qvpf::kFaxBlockHeaderSize + Qvpf::kFaxEntrySize * i);
      Check(Qvpf::ReadStoredText(entry, Qvpf::kFaxEntryNumberOffset, Qvpf::kFaxEntryNumberChars + 1).size() <
                         Qvpf::kFaxEntryNumberChars,
                     "a number ends within its field");
    }
  }
  for (std::size_t index : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
    std::vector<uint8_t> header(text.begin(), text.end());
    Qvpf::KeepFaxRecipientLine(index, &header);
    Check(header.size() <= text.size(), "lines are only dropped");
    const std::string kept(header.begin(), header.end());
    std::size_t recipients = 0;
    for (std::size_t at = 0; (at = kept.find("@PJL SET JOBATTR=\"@FANU=", at)) != std::string::npos; ++at)
      if (at == 0 || kept[at - 1] == '\n') ++recipients;
    Check(recipients <= 1, "one recipient line at most");
  }
  return 0;
}
