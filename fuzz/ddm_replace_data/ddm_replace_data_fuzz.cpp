// What a management program and the driver hand an escape session whole:
// a settings block (at open, and through DdmDLL_SetDDMSetting) and a
// session record (DdmDLL_ReplaceData). Whatever they hold, the session
// reads and writes only inside its block, and its device context and block
// stay its own.
//
// Input: byte 0 bit 0 set: the next 824 bytes (zero-padded) are a record
// of the right size, else the record is the next byte's count of bytes;
// the rest is the settings block the session opens with (a fixed block
// when it does not state its own length), then offered as a replacement.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ddm/server/ddm_request.h"
#include "escapes/escape_record.h"
#include "escapes/escape_session.h"

namespace {

using Qvps::ddm::EscapeRecord;
using Qvps::ddm::EscapeSession;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<BYTE> FixedBlock() {
  // One value (ID 16) and one 8-byte string (ID 259).
  std::vector<BYTE> block(8 + 2 * 12 + 12, 0);
  const Qvpf::DdmSettingsHeader header{2, 0, 12};
  const Qvpf::DdmSettingEntry entries[2] = {{16, 1, 4, 0}, {259, 2, 8, 4}};
  std::memcpy(block.data(), &header, sizeof header);
  std::memcpy(block.data() + 8, entries, sizeof entries);
  return block;
}

void Exercise(EscapeSession& s, WORD id) {
  std::vector<BYTE> buffer(256, 0);
  for (SHORT type = 1; type <= 3; ++type) {
    LONG size = 0;
    if (s.FindSetting(id, nullptr, &size, type) == Qvps::ddm::kTooSmall && size > 0 && size <= 256) {
      Check(s.FindSetting(id, buffer.data(), &size, type) == Qvps::ddm::kOk);
      s.SetSetting(id, buffer.data(), size, type);
    }
  }
  WORD count = 1;
  BYTE record[12] = {};
  s.QueryAttributes(&count, &id, record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool wholeRecord = (data[0] & 1) != 0;
  size_t recordBytes = wholeRecord ? sizeof(EscapeRecord) : data[1];
  const size_t at = wholeRecord ? 1 : 2;
  const size_t taken = std::min(recordBytes, size - at);
  std::vector<BYTE> record(data + at, data + at + taken);
  if (wholeRecord) record.resize(sizeof(EscapeRecord), 0);
  const std::vector<BYTE> rest(data + at + taken, data + size);

  EscapeSession* s = EscapeSession::Make(nullptr, "Fuzz", nullptr, 220, rest);
  if (!s) s = EscapeSession::Make(nullptr, "Fuzz", nullptr, 220, FixedBlock());
  Check(s != nullptr);
  s->SetSettingsBlock(static_cast<LONG>(rest.size()), rest.data());

  s->ReplaceRecord(static_cast<LONG>(recordBytes), record.data());
  Check(s->Record().dc == nullptr);
  Check(s->Record().block == s->Block().data());
  Check(s->Record().devmodeSize == 220);

  WORD count = 0;
  s->QueryAttributes(&count, nullptr, nullptr);
  std::vector<BYTE> records(12u * count);
  s->QueryAttributes(&count, nullptr, records.data());
  LONG idBytes = 0;
  s->SupportIdList(1, &idBytes, &count, nullptr);
  std::vector<WORD> ids(static_cast<size_t>(idBytes > 0 ? idBytes : 0) / 2);
  if (s->SupportIdList(1, &idBytes, &count, ids.data()) == Qvps::ddm::kOk)
    for (WORD i = 0; i < count; ++i) Exercise(*s, ids[i]);
  LONG blockSize = 0;
  s->GetSettingsBlock(&blockSize, nullptr);
  Check(blockSize == static_cast<LONG>(s->Block().size()));
  EscapeSession::Close(s);
  return 0;
}
