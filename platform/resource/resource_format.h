#pragma once
// Layout of a compiled resource table, as tools/velrc writes it and the
// resource loader reads it. A resource library exports the table as the data
// object kResourceTableSymbol. All numbers are little-endian.
//
//   header  (24 bytes)
//     0  char[4]  magic "VRES"
//     4  u16      version (1)
//     6  u16      header size (24)
//     8  u32      total size of the table in bytes
//    12  u32      number of entries
//    16  u32      offset of the entry array (a multiple of 4)
//    20  u32      reserved, 0
//   entry   (20 bytes each)
//     0  u32      type: an integer id, or with kTypeIsString the offset of a counted string
//     4  u32      name: likewise, with kNameIsString
//     8  u16      language id
//    10  u16      flags
//    12  u32      offset of the data (even)
//    16  u32      size of the data in bytes
//   counted string: u16 length (1 or more), then that many UTF-16 units (at an even offset)
//
// An RT_STRING resource is laid out as Windows lays it out: the block of
// strings id/16*16 .. id/16*16+15 is resource id/16+1, and holds 16 counted
// runs of UTF-16 text (length 0 for a string that is absent).
#include <cstdint>

namespace velwin::resfmt {

inline constexpr char kResourceTableSymbol[] = "vel_resource_table";
inline constexpr char kMagic[4] = {'V', 'R', 'E', 'S'};
inline constexpr uint16_t kVersion = 1;
inline constexpr uint32_t kHeaderSize = 24;
inline constexpr uint32_t kEntrySize = 20;
inline constexpr uint16_t kTypeIsString = 0x1;
inline constexpr uint16_t kNameIsString = 0x2;
inline constexpr uint16_t kKnownFlags = kTypeIsString | kNameIsString;

inline constexpr uint16_t kRtBitmap = 2;
inline constexpr uint16_t kRtIcon = 3;
inline constexpr uint16_t kRtDialog = 5;
inline constexpr uint16_t kRtGroupIcon = 14;
inline constexpr uint16_t kRtString = 6;
inline constexpr uint16_t kRtRcdata = 10;
inline constexpr uint16_t kRtVersion = 16;

}  // namespace velwin::resfmt
