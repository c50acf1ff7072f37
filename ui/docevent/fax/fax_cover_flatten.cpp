// The cover-sheet record the fax library filled, copied into one block the
// event object owns: the header, then the texts, each slot pointing at its
// copy.
#include <array>
#include <cstring>

#include "fax_cover_sheet.h"
#include "fax_handler_proxy.h"

namespace Qvpf {
namespace {

// A null text counts 0 bytes and its slot stays null, while an empty one still takes 2 bytes for
// its NUL and gets an address.
size_t TextBytes(const char16_t* text) {
  if (!text) return 0;
  size_t n = 0;
  while (text[n]) ++n;
  return (n + 1) * sizeof(char16_t);
}

// Every string with its NUL and the closing empty string.
size_t GetWideMultiStringSize(const char16_t* list) {
  if (!list) return 0;
  size_t at = 0;
  while (list[at]) {
    while (list[at]) ++at;
    ++at;
  }
  // For the names Ann and Bob the scan stops at index 8, behind both NULs, giving (8 + 1) * 2 = 18
  // bytes.
  return (at + 1) * sizeof(char16_t);
}

struct Slot {
  size_t offset;
  const char16_t* text;
  bool list;
};

// The size pass and the copy pass both walk this array, so they agree on the bytes, and its order
// is the order of the texts in the block.
std::array<Slot, 8> Slots(const FaxCoverSheetRecord& r) {
  return {{{kCoverSlotRecipientList, r.recipientList, true},
           {kCoverSlotRecipientText, r.recipientText, false},
           {kCoverSlotComment, r.comment, false},
           {kCoverSlotSender1, r.sender1, false},
           {kCoverSlotSender2, r.sender2, false},
           {kCoverSlotSenderValue22551, r.senderValue22551, false},
           {kCoverSlotSenderValue22550, r.senderValue22550, false},
           {kCoverSlotSender3, r.sender3, false}}};
}

size_t SlotBytes(const Slot& slot) { return slot.list ? GetWideMultiStringSize(slot.text) : TextBytes(slot.text); }

}  // namespace

size_t GetFlatCoverSheetSize(const FaxCoverSheetRecord& record) {
  size_t size = kCoverSheetHeaderSize;
  for (const Slot& slot : Slots(record)) size += SlotBytes(slot);
  return size;
}

bool FlattenFaxCoverSheet(const FaxCoverSheetRecord& record, BYTE* block, size_t size) {
  if (!block || size < kCoverSheetHeaderSize) return false;
  std::memset(block, 0, kCoverSheetHeaderSize);
  std::memcpy(block, &record.wanted, sizeof record.wanted);
  block[4] = record.paper;
  block[5] = record.recipientForm;
  block[6] = record.sender;
  size_t at = kCoverSheetHeaderSize;
  for (const Slot& slot : Slots(record)) {
    const size_t bytes = SlotBytes(slot);
    if (bytes == 0) continue;
    // Since at never exceeds size, the subtraction cannot wrap. On false the header and the texts
    // before this one are already written.
    if (bytes > size - at) return false;
    std::memcpy(block + at, slot.text, bytes);
    const BYTE* copy = block + at;
    // The slot holds an absolute address, so the filled block has to stay where it is; a copy
    // elsewhere would still point into this one.
    std::memcpy(block + slot.offset, &copy, sizeof copy);
    at += bytes;
  }
  return true;
}

}  // namespace Qvpf
