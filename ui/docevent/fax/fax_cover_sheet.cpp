// Reading the cover-sheet block back: its slots hold addresses into the
// block itself, so each is checked against the block before use.
#include "fax_cover_sheet.h"

#include <charconv>
#include <cstring>

namespace Qvpf {
namespace {

class BlockReader {
 public:
  explicit BlockReader(std::span<const BYTE> block) : block_(block) {}

  // The slot's target as an offset into the block; 0 when null or outside
  // the texts' area.
  size_t Target(size_t slot) const {
    uint64_t address = 0;
    std::memcpy(&address, block_.data() + slot, sizeof address);
    const uint64_t base = reinterpret_cast<uintptr_t>(block_.data());
    if (address < base + kCoverSheetHeaderSize || address - base >= block_.size()) return 0;
    const size_t offset = static_cast<size_t>(address - base);
    return offset % 2 == 0 ? offset : 0;
  }

  // The NUL-terminated text at the offset; false when it does not end
  // inside the block.
  bool TextAt(size_t offset, std::u16string* text, size_t* next) const {
    text->clear();
    for (size_t at = offset; at + 2 <= block_.size(); at += 2) {
      char16_t c;
      std::memcpy(&c, block_.data() + at, 2);
      if (c == 0) {
        *next = at + 2;
        return true;
      }
      text->push_back(c);
    }
    text->clear();
    return false;
  }

  std::u16string Text(size_t slot) const {
    std::u16string text;
    size_t next = 0;
    const size_t offset = Target(slot);
    if (offset) TextAt(offset, &text, &next);
    return text;
  }

  // The strings up to the closing empty one; none when the list does not
  // end inside the block.
  std::vector<std::u16string> List(size_t slot) const {
    std::vector<std::u16string> list;
    size_t offset = Target(slot);
    if (!offset) return list;
    std::u16string item;
    while (TextAt(offset, &item, &offset)) {
      if (item.empty()) return list;
      list.push_back(std::move(item));
    }
    return {};
  }

 private:
  std::span<const BYTE> block_;
};

}  // namespace

bool ReadFaxCoverSheet(std::span<const BYTE> block, FaxCoverSheet* sheet) {
  *sheet = FaxCoverSheet{};
  if (block.size() < kCoverSheetHeaderSize) return false;
  uint32_t wanted = 0;
  std::memcpy(&wanted, block.data(), sizeof wanted);
  if (wanted == 0) return false;
  const BlockReader reader(block);
  sheet->wanted = true;
  sheet->paper = block[4];
  sheet->recipientForm = block[5];
  sheet->senderWanted = block[6] != 0;
  sheet->recipientList = reader.List(kCoverSlotRecipientList);
  sheet->recipientText = reader.Text(kCoverSlotRecipientText);
  sheet->comment = reader.Text(kCoverSlotComment);
  sheet->sender1 = reader.Text(kCoverSlotSender1);
  sheet->sender2 = reader.Text(kCoverSlotSender2);
  sheet->senderValue22551 = reader.Text(kCoverSlotSenderValue22551);
  sheet->senderValue22550 = reader.Text(kCoverSlotSenderValue22550);
  sheet->sender3 = reader.Text(kCoverSlotSender3);
  return true;
}

bool HasSenderBlock(const FaxCoverSheet& sheet) {
  return sheet.senderWanted && !(sheet.sender1.empty() && sheet.sender2.empty() && sheet.sender3.empty() &&
                                 sheet.senderValue22550.empty() && sheet.senderValue22551.empty());
}

const char* GetCoverPaperName(const FaxCoverSheet& sheet) {
  switch (sheet.paper) {
    case kCoverPaperA4: return "A4";
    case kCoverPaperLetter: return "Letter";
    default: return "";
  }
}

bool GetPageSize(IDeviceModelMgr* manager, const FaxCoverSheet& sheet, SIZE* size) {
  const std::string paper = GetCoverPaperName(sheet);
  std::vector<std::string> values;
  if (!manager || paper.empty() || manager->GetOptionAttribute("PaperSize", paper, "PaperDimension", &values) != S_OK ||
      values.size() < 2)
    return false;
  LONG dims[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const std::string& v = values[static_cast<size_t>(i)];
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), dims[i]);
    if (error != std::errc{} || end != v.data() + v.size() || dims[i] <= 0) return false;
  }
  *size = SIZE{dims[0], dims[1]};
  return true;
}

}  // namespace Qvpf
