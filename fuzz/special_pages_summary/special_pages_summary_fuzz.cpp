// Special-pages summaries come from DEVMODEs and favourites: any bytes are
// parsed; a parse is all or nothing, and what it reads writes back to bytes
// that parse to the same entries.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "specialpages/summary_parser.h"
#include "specialpages/summary_writer.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "special_pages_summary_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  // A copy of exactly the input's size, so that the sanitizers see a read past it.
  std::vector<BYTE> bytes(data, data + size);
  Qvpf::SummaryEntryList list;
  const DWORD count = Qvpf::ParseSpecialPagesSummary(&list, bytes.data(), static_cast<DWORD>(size));
  if (count == 0) {
    Check(list.entries.empty() || (list.entries.size() == 1 && list.entries[0].type == Qvpf::kSummaryEnd),
          "a failed parse left entries");
    return 0;
  }
  Check(list.entries.size() == count + 1 && list.entries.back().type == Qvpf::kSummaryEnd, "entries not closed");
  std::vector<Qvpf::SummaryEntry> records(list.entries.begin(), list.entries.end() - 1);
  std::array<BYTE, Qvpf::kSpecialPagesSummarySize> buffer;
  Check(Qvpf::WriteSpecialPagesSummary(records, buffer), "a parsed list does not write back");
  Qvpf::SummaryEntryList again;
  Check(Qvpf::ParseSpecialPagesSummary(&again, buffer.data(), static_cast<DWORD>(buffer.size())) == count,
        "written list reads back with another count");
  Check(again.entries == list.entries, "written list reads back changed");
  return 0;
}
