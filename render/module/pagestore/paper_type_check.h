#pragma once
// Whether a paper source and the job's paper type may be used together:
// the tray's and the type's entries in the device data, duplex-capable
// paper for the interposer and bypass trays, and the bypass type's rule
// in the description's constraint macro.
#include <cstdint>

#include "module/context/devdata.h"
#include "module/placement/page_layout_record.h"
#include "velwin/win_types.h"

inline constexpr uint16_t kOptionQuerySource = 0x8002;
inline constexpr uint16_t kOptionQueryPaperType = 0x8003;
// The job's paper type setting.

// TRUE unless the device data lists the value (a paper source for 0x8002,
// a paper type for 0x8003) as switched off.
BOOL IsSettingOptionEnabled(DEVDATA* devdata, uint16_t value, uint16_t query);

// Whether the job's paper type may go through the paper source with this
// paper (null: no paper to check).
BOOL IsPaperTypeSelectable(DEVDATA* devdata, const LayoutPaperRecord* paper, uint16_t paperSource);

// The job flow's question for the current side: may its paper source and
// paper print on both sides.
bool PaperSourceAllowsDuplex(DEVDATA* devdata);
