#pragma once
// The cover sheet of a fax job: the record the fax library hands back with
// the recipients, read out of the block the event object keeps, and the
// paper it is drawn on.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/manager/device_model_mgr.h"
#include "velwin/win_types.h"

namespace Qvpf {

// Byte offsets of the flattened record; the texts lie behind the header.
inline constexpr size_t kCoverSheetHeaderSize = 72;
inline constexpr size_t kCoverSlotRecipientList = 8;
inline constexpr size_t kCoverSlotRecipientText = 16;
inline constexpr size_t kCoverSlotComment = 24;
inline constexpr size_t kCoverSlotSender1 = 32;
inline constexpr size_t kCoverSlotSender2 = 40;
inline constexpr size_t kCoverSlotSenderValue22551 = 48;
inline constexpr size_t kCoverSlotSenderValue22550 = 56;
inline constexpr size_t kCoverSlotSender3 = 64;

inline constexpr uint8_t kCoverPaperA4 = 0;
inline constexpr uint8_t kCoverPaperLetter = 1;

inline constexpr uint8_t kCoverRecipientsNone = 0;
inline constexpr uint8_t kCoverRecipientsList = 1;
inline constexpr uint8_t kCoverRecipientsText = 2;

// The record's content with its texts owned; an absent text is empty.
struct FaxCoverSheet {
  bool wanted = false;
  uint8_t paper = kCoverPaperA4;
  uint8_t recipientForm = kCoverRecipientsNone;
  bool senderWanted = false;
  std::vector<std::u16string> recipientList;
  std::u16string recipientText;
  std::u16string comment;
  std::u16string sender1, sender2, sender3;
  std::u16string senderValue22550, senderValue22551;
};

// Reads the flattened block. Every pointer slot must point inside the
// block behind the header, and its text must end inside it; a slot that
// does not is taken as absent, so a damaged block can never make us read
// memory it does not own. False (no sheet) for a block shorter than the
// header or one whose first 32 bits are 0.
bool ReadFaxCoverSheet(std::span<const BYTE> block, FaxCoverSheet* sheet);

bool HasSenderBlock(const FaxCoverSheet& sheet);

// "A4", "Letter", or empty for any other paper code.
const char* GetCoverPaperName(const FaxCoverSheet& sheet);

// The paper's "PaperDimension" in micrometres; false when the paper code
// names no option or the option has no two positive values.
bool GetPageSize(IDeviceModelMgr* manager, const FaxCoverSheet& sheet, SIZE* size);

}  // namespace Qvpf
