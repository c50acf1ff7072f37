// Page lists of the inserts and exceptions ("1, 3-5, 8-"), as DEVMODEs
// and favourites bring them: any text parses to ranges without harm, the
// check ends with one of its codes, and a text it accepts parses to ranges
// within the pages, none reversed.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "page_ranges.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Bytes: the highest page (2 bytes, low first), then the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int maxPage = int(data[0] | data[1] << 8);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  std::vector<Qvpf::PageRange> ranges;
  Qvpf::ParsePageRanges(text, &ranges);
  Check(ranges.size() <= text.size());
  const int code = Qvpf::CheckPageText(text, 1, maxPage);
  Check(code >= Qvpf::kPageTextValid && code <= Qvpf::kPageTextTwoOpenRanges);
  if (code != Qvpf::kPageTextValid) return 0;
  for (const Qvpf::PageRange& r : ranges) {
    Check(r.from == Qvpf::kOpenStart || (r.from >= 1 && r.from <= maxPage));
    Check(r.to == Qvpf::kOpenEnd || (r.to >= 1 && r.to <= maxPage));
    Check(r.from == Qvpf::kOpenStart || r.to == Qvpf::kOpenEnd || r.from <= r.to);
  }
  return 0;
}
