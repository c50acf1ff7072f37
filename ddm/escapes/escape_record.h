#pragma once
// The escape session's record, returned whole by DdmDLL_ExtractData: its
// layout is part of the interface. The 64-bit library fills it with real
// handles and pointers; the 32-bit layout has the same fields with 4-byte
// pointers, which natural alignment places as the 32-bit library does.
#include <cstddef>
#include <cstdint>

#include "ddm_results.h"
#include "velwin/win_types.h"

namespace Qvps::ddm {

inline constexpr WORD kEscapeMark = 7583;

template <typename Handle, typename Pointer>
struct EscapeRecordLayout {
  WORD mark;                       // kEscapeMark
  WORD zero;
  CHAR printerName[260];           // ANSI, NUL-terminated
  DWORD version;                   // kInterfaceVersion
  Handle dc;                       // the printer's device context
  DWORD devmodeSize;               // the driver's DEVMODE size
  Pointer block;                   // the cached settings block
  WORD values[4];                  // settings 545, 547, 546, 548
  WCHAR printerNameW[260];         // zero when opened with an ANSI name
};

using EscapeRecord = EscapeRecordLayout<HDC, BYTE*>;
using EscapeRecord32 = EscapeRecordLayout<uint32_t, uint32_t>;

static_assert(sizeof(void*) == 8, "the 64-bit library");
static_assert(sizeof(EscapeRecord) == 824);
static_assert(offsetof(EscapeRecord, dc) == 272 && offsetof(EscapeRecord, devmodeSize) == 280);
static_assert(offsetof(EscapeRecord, block) == 288 && offsetof(EscapeRecord, values) == 296);
static_assert(offsetof(EscapeRecord, printerNameW) == 304);
static_assert(sizeof(EscapeRecord32) == 808);

// The IDs kept in the record, not in the settings block.
inline constexpr WORD kFirstRecordId = 545;
inline constexpr WORD kLastRecordId = 548;
inline constexpr bool IsRecordId(WORD id) { return id >= kFirstRecordId && id <= kLastRecordId; }
// The record keeps them in the order 545, 547, 546, 548.
inline constexpr size_t RecordSlot(WORD id) {
  constexpr size_t kSlots[4] = {0, 2, 1, 3};
  return kSlots[id - kFirstRecordId];
}
inline constexpr WORD kRecordValueStart = 46;

}  // namespace Qvps::ddm
