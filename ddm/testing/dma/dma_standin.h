#pragma once
// A DM-access module of our own, standing in for the one a foreign
// printer driver ships: what it keeps where, so that tests can lay out a
// printer's stored blocks as the driver's installation would.
//
// Settings live in the "N_Dev" payload behind the DEVMODE (one slot per
// setting, in table order), except 439 and 4110, which live in the
// printer-data block. Lists hold fixed-size records whose first 32 bytes
// are the record's name. Every DMA_ call is appended as one line to the
// file that VEL_DMA_JOURNAL names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Qvps::ddm::standin {

enum SlotType : uint32_t { kValue = 0, kString = 1, kFont = 2 };

struct Slot {
  uint16_t id;
  SlotType type;
  uint32_t capacity;
};

inline constexpr Slot kSlots[] = {
    {3, kValue, 4},      {100, kValue, 4},    {101, kString, 64}, {102, kFont, 92}, {200, kValue, 4},
    {201, kString, 28},  {300, kValue, 4},    {301, kValue, 4},   {374, kString, 260}, {400, kValue, 4},
    {410, kValue, 4},    {500, kString, 40},
};

inline constexpr uint16_t kPerUserId = 439;
inline constexpr uint16_t kMarginPlaceId = 4110;
inline constexpr size_t kPerUserAt = 4;      // in the printer-data block
inline constexpr size_t kMarginPlaceAt = 8;
inline constexpr size_t kPrinterDataSize = 16;
inline constexpr size_t kNDevHeader = 24;    // payload length at byte 20
inline constexpr uint16_t kModuleVersion = 0x5200;

// Record sizes by list kind (2 stamps, 3 senders, 4 margins, 5 fax
// addresses, 7 second senders) and the fax-address header (6).
inline constexpr int32_t RecordSize(int32_t kind) {
  switch (kind) {
    case 2: return 64;   // name, text (201), angle (200)
    case 3:
    case 7: return 36;   // name, number (400 or 410)
    case 4: return 40;   // name, top (300), bottom (301)
    case 5: return 40;   // the address (500), which is also its name
    case 6: return 8;    // count, then 4 bytes of the driver's
    default: return 0;
  }
}
inline constexpr size_t kNameBytes = 32;

inline constexpr size_t SlotOffset(uint16_t id) {
  size_t at = 0;
  for (const Slot& s : kSlots) {
    if (s.id == id) return at;
    at += s.capacity;
  }
  return SIZE_MAX;
}
inline constexpr size_t PayloadSize() {
  size_t total = 0;
  for (const Slot& s : kSlots) total += s.capacity;
  return total;
}

// The blocks a freshly installed printer holds: "N_Dev" with its initial
// values, and the printer-data block with the DEVMODE's stamp.
inline std::vector<uint8_t> InitialNDev() {
  std::vector<uint8_t> block(kNDevHeader + PayloadSize(), 0);
  const uint32_t length = static_cast<uint32_t>(PayloadSize());
  std::memcpy(block.data() + 20, &length, sizeof length);
  auto put = [&](uint16_t id, int32_t value) { std::memcpy(block.data() + kNDevHeader + SlotOffset(id), &value, 4); };
  put(3, kModuleVersion);
  put(100, 7);
  std::memcpy(block.data() + kNDevHeader + SlotOffset(101), "owner", 5);
  return block;
}
inline std::vector<uint8_t> InitialPrinterData(uint16_t stamp) {
  std::vector<uint8_t> block(kPrinterDataSize, 0);
  std::memcpy(block.data() + 2, &stamp, sizeof stamp);
  // The printer's paper margins live in its printer data (setting 4110 0).
  return block;
}

}  // namespace Qvps::ddm::standin
