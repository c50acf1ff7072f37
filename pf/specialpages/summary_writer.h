#pragma once
// Writes special-pages records in the summary's byte layout, the inverse of
// ParseSpecialPagesSummary.
#include <cstddef>
#include <span>

#include "specialpages/summary_entry.h"
#include "velwin/win_types.h"

namespace Qvpf {

// Writes one record at out, which has room bytes; returns its length, or 0
// when the type is not a record type or the record does not fit.
std::size_t WriteSummaryRecord(BYTE* out, std::size_t room, const SummaryEntry& entry);

// Fills buffer with the whole item: zeros, the record count, the records in
// order and the end mark. A list past the limits (2 covers, 250 inserts,
// 250 exceptions) or with a non-record entry is not written: the buffer then
// holds the empty list and the result is false.
bool WriteSpecialPagesSummary(std::span<const SummaryEntry> records,
                              std::span<BYTE, kSpecialPagesSummarySize> buffer);

}  // namespace Qvpf
