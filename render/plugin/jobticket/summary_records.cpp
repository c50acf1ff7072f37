#include "summary_records.h"

#include <algorithm>

namespace Qvpf {
namespace {

size_t FixedLength(BYTE type) {
  switch (type) {
    case kFrontCover:
    case kBackCover: return 14;
    case kInsert: return 17;
    case kException: return 16;
    default: return 0;
  }
}

}  // namespace

DWORD ReadSummaryRecords(const BYTE* bytes, DWORD size, std::vector<SpecialPageRecord>* records) {
  records->clear();
  DWORD count = 0;
  size_t at = 4;
  while (bytes && at < size) {
    const BYTE type = bytes[at];
    if (type == kSummaryEnd) {
      records->push_back(SpecialPageRecord{});
      return count;
    }
    const size_t fixed = FixedLength(type);
    // A record shorter than its type would make the walk stand still.
    if (fixed == 0 || at + fixed > size || at + 1 >= size || bytes[at + 1] < fixed) break;
    SpecialPageRecord record;
    std::copy_n(bytes + at, fixed, record.bytes.begin());
    records->push_back(record);
    at += bytes[at + 1];
    ++count;
  }
  records->clear();
  return 0;
}

}  // namespace Qvpf
