#pragma once
// The records of the special-pages summary item as the job ticket reads
// them: each record's bytes as stored, its type byte first.
#include <array>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

enum SpecialPageType : BYTE { kSummaryEnd = 0, kFrontCover = 1, kBackCover = 2, kInsert = 3, kException = 4 };

struct SpecialPageRecord {
  std::array<BYTE, 17> bytes{};  // the record's fixed part (type, length, fields)

  BYTE Type() const { return bytes[0]; }
  BYTE Byte(size_t at) const { return bytes[at]; }
  WORD Word(size_t at) const { return static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8)); }
};

// The records in summary order, closed by an end record; the number of
// records before it, or 0 (and an empty list) for a damaged summary.
DWORD ReadSummaryRecords(const BYTE* bytes, DWORD size, std::vector<SpecialPageRecord>* records);

}  // namespace Qvpf
