// The escape stream the UI plug-in's document events send, read into the
// document information record by record.
#include "document_info.h"

#include <cstring>
#include <string>
#include <string_view>

#include "hybrid_mng.h"
#include "jobheader/faxblock/fax_block.h"

namespace Qvpf {
namespace {

constexpr DWORD kStreamMarker = 0xFFFFFFFEu;
constexpr DWORD kEndRecord = 0xFFFFFFFFu;
constexpr DWORD kMinHeaderLength = 12;
constexpr DWORD kMinVersion = 0x10000;
// Covers the four DWORDs read at offsets 0, 4, 8 and 12 before anything else is checked.
constexpr size_t kMinStreamSize = 16;

enum RecordId : DWORD {
  kSkipped = 0x1001,
  kJobInfoBlob = 0x1002,
  kSettingsPairs = 0x2001,
  kFaxCover = 0x2003,
  kHeaderFooter = 0x2004,
  kFirstTmb = 0x2005,
  kSecondTmb = 0x2006,
  kJobValues = 0x2007,
  kEscapeStatus = 0x2008,
  kJobOwner = 0x2009,
};

// Copies the bytes because a position in the stream need not be aligned for a DWORD.
DWORD ReadDword(const BYTE* at) {
  DWORD value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

// An empty block counts as success and leaves earlier contents in place; missing data with a
// nonzero size is an error.
bool SetByteBlock(JobInfoAuxBuffer& block, const BYTE* data, DWORD size) {
  if (size == 0) return true;
  if (!data) return false;
  block.bytes.assign(data, data + size);
  block.length = size;
  return true;
}

// Reads name and value texts in turn, each ended by a zero byte, until an empty name or the end of
// the block. "A", "1" and an empty text thus set option A to 1 and stop. Without a model nothing
// is set, but the raw block is still stored.
BOOL DocumentInfoBase::ApplySettingsPairs(SettingsModel* model, DWORD size, const BYTE* bytes) {
  if (!bytes && size != 0) return FALSE;
  // Each text is bounded by the block: a pair cut off at its end is not set.
  const char* text = reinterpret_cast<const char*>(bytes);
  size_t at = 0;
  auto next = [&](std::string* out) {
    const void* end = at < size ? std::memchr(text + at, '\0', size - at) : nullptr;
    if (!end) return false;
    const size_t length = static_cast<const char*>(end) - (text + at);
    out->assign(text + at, length);
    at += length + 1;
    return true;
  };
  std::string name, value;
  while (next(&name) && !name.empty() && next(&value)) {
    if (model) model->SetOption(name, value);
  }
  return SetByteBlock(Block(kSettingsPairsBlock), bytes, size) ? TRUE : FALSE;
}

BOOL DocumentInfoBase::ForwardHeaderFooter(SURFOBJ*, DWORD, const BYTE*) { return TRUE; }

BOOL DocumentInfoUni::ForwardHeaderFooter(SURFOBJ* surface, DWORD size, const BYTE* bytes) {
  const ULONG answer =
      EscapeToModule(surface, DQZESC_SETHEADERFOOTER, size, const_cast<BYTE*>(bytes), 0, nullptr);
  // Only 1 counts as success here, unlike the fax and job owner escapes, which fail on -1 alone.
  return answer == 1 ? TRUE : FALSE;
}

BOOL DocumentInfoBase::ForwardFaxJobData(SettingsModel*, SURFOBJ*) { return TRUE; }

BOOL DocumentInfoUni::ForwardFaxJobData(SettingsModel* model, SURFOBJ* surface) {
  if (std::string_view(record.GetStringA(kJobType)) != "Fax") return TRUE;
  std::string cover;
  // A missing model, an option that cannot be read and any value other than "Attach" all mean no
  // cover page.
  const bool coverPage = model != nullptr && SUCCEEDED(model->GetOption("FaxCoverPage", &cover)) && cover == "Attach";
  std::vector<BYTE> block = BuildFaxJobBlock(record.GetStringA(kFaxJobText), record.GetStringA(kFaxRecipientText),
                                             coverPage);
  if (block.empty()) return TRUE;
  // A module that sends no fax itself leaves the block (0); one that cannot
  // take it fails the job, which would reach the wrong destinations.
  const ULONG answer =
      EscapeToModule(surface, DQZESC_SET_FAXDATA, static_cast<ULONG>(block.size()), block.data(), 0, nullptr);
  return static_cast<LONG>(answer) == -1 ? FALSE : TRUE;
}

// Returns the stream's size on success and -1 on failure. A broken structure ends the walk at
// once, while a record that fails only clears `ok`, so the records after it are still applied.
// What was applied before a failure stays.
LONG DocumentInfoBase::ParseEscapeStream(SettingsModel* model, DWORD size, const BYTE* bytes, SURFOBJ* surface) {
  if (!bytes || size < kMinStreamSize) return -1;
  // Records are acted on from a copy: forwarding may hand them to a module.
  const std::vector<BYTE> copy(bytes, bytes + size);
  const BYTE* data = copy.data();
  const DWORD headerLength = ReadDword(data + 4);
  const DWORD version = ReadDword(data + 8);
  const auto count = static_cast<LONG>(ReadDword(data + 12));
  if (ReadDword(data) != kStreamMarker || headerLength < kMinHeaderLength || version < kMinVersion || count < 0)
    return -1;
  // The position has 64 bits so that a huge header length or record length cannot wrap round and
  // pass the bounds tests below.
  uint64_t at = uint64_t{headerLength} + 8;
  bool ok = true;
  bool jobInfoRead = false;
  for (bool first = true;; first = false) {
    // Only the id is required at this point, since the end record has no length field. Other
    // records need the full 8 bytes, tested next.
    if (at + 4 > size) return -1;
    const DWORD id = ReadDword(data + at);
    if (id == kEndRecord) {
      if (first) return static_cast<LONG>(size);
      break;
    }
    if (at + 8 > size) return -1;
    const DWORD length = ReadDword(data + at + 4);
    if (at + 8 + length > size) return -1;
    const BYTE* body = data + at + 8;
    switch (id) {
      case kJobInfoBlob:
        if (ReadJobInfoBlob(record, std::span<const BYTE>(body, length))) {
          jobInfoReceived = 1;
          jobInfoRead = true;
        } else {
          ok = false;
        }
        break;
      // The &= form evaluates its right side even when `ok` is already false, so an earlier
      // failure does not keep this record from being applied.
      case kSettingsPairs: ok &= ApplySettingsPairs(model, length, body) != FALSE; break;
      case kFaxCover: ok &= SetByteBlock(Block(kFaxCoverBlock), body, length); break;
      case kHeaderFooter: ok &= ForwardHeaderFooter(surface, length, body) != FALSE; break;
      case kFirstTmb: ok &= SetByteBlock(Block(kFirstTmbBlock), body, length); break;
      case kSecondTmb: ok &= SetByteBlock(Block(kSecondTmbBlock), body, length); break;
      case kJobValues:
        // Two DWORDs are needed; bytes beyond them are ignored.
        if (length >= 2 * sizeof(DWORD)) {
          jobValues[0] = static_cast<LONG>(ReadDword(body));
          jobValues[1] = static_cast<LONG>(ReadDword(body + 4));
        } else {
          ok = false;
        }
        break;
      case kEscapeStatus:
        // The bytes are copied and marked as pending, not sent from here. An empty record leaves
        // an earlier pending block as it was.
        if (length > 0) {
          forwardBlock.assign(body, body + length);
          forwardEscape = DQZESC_SETPESC_STATUS;
          forwardPending = 1;
        }
        break;
      case kJobOwner:
        if (static_cast<LONG>(EscapeToModule(surface, DQZESC_SET_JOBOWNERINFO, length, const_cast<BYTE*>(body), 0,
                                             nullptr)) == -1)
          ok = false;
        break;
      default:  // 0x1001 and unknown records
        break;
    }
    // Bodies are padded to a multiple of four, but the length field leaves the padding out: a
    // length of 5 moves on by 8 + 8 = 16 bytes.
    at += 8 + ((uint64_t{length} + 3) & ~uint64_t{3});
  }
  // The settings pairs may follow the job information: the fax job's
  // cover choice is read once the whole stream was applied.
  if (jobInfoRead) ok &= ForwardFaxJobData(model, surface) != FALSE;
  return ok ? static_cast<LONG>(size) : -1;
}

}  // namespace Qvpf
