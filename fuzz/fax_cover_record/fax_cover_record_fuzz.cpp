// The fax cover-sheet block read back over any bytes. A slot value below
// 2^32 is taken as an offset and turned into an address inside the copy of
// the block, so that the reader is driven through its texts; a larger one
// stays as it is. Every text read must fit inside the block.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fax/fax_cover_sheet.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::vector<BYTE> block(data, data + size);
  if (size >= Qvpf::kCoverSheetHeaderSize) {
    for (size_t slot = Qvpf::kCoverSlotRecipientList; slot < Qvpf::kCoverSheetHeaderSize; slot += 8) {
      uint64_t value = 0;
      std::memcpy(&value, block.data() + slot, 8);
      if (value != 0 && value < (uint64_t{1} << 32)) value += reinterpret_cast<uintptr_t>(block.data());
      std::memcpy(block.data() + slot, &value, 8);
    }
  }
  Qvpf::FaxCoverSheet sheet;
  if (!Qvpf::ReadFaxCoverSheet(block, &sheet)) return 0;
  const size_t room = size - Qvpf::kCoverSheetHeaderSize;
  for (const std::u16string* text : {&sheet.recipientText, &sheet.comment, &sheet.sender1, &sheet.sender2,
                                     &sheet.sender3, &sheet.senderValue22550, &sheet.senderValue22551})
    Check(text->empty() || (text->size() + 1) * 2 <= room);  // an absent text needs no room
  size_t listBytes = 2;
  for (const auto& name : sheet.recipientList) {
    Check(!name.empty());
    listBytes += (name.size() + 1) * 2;
  }
  Check(sheet.recipientList.empty() || listBytes <= room);
  (void)Qvpf::HasSenderBlock(sheet);
  (void)Qvpf::GetCoverPaperName(sheet);
  return 0;
}
