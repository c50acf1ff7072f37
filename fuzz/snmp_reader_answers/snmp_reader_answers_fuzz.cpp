// What a printer answers, as the option and tray readers take it: a walk's
// answer messages become rows of the device, input-tray and finisher
// tables and tray records, and the first value's text goes through the
// readers' text rules (ROM version, mailbox bits, finisher row, families).
// Tables stay within their bounds and every stored text ends inside its
// field.
//
// Input: messages, each after a two-byte big-endian length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "api/dev_comm_option.h"
#include "api/find_session.h"
#include "api/input_tray_reader.h"
#include "codec/snmp_codec.h"

namespace {

// A failed check prints its reason and aborts, so the fuzzer records the input as a crash instead
// of going on.
void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "snmp_reader_answers_fuzz: %s\n", what);
    std::abort();
  }
}

// Looks for the zero within the field's own size, so a field filled to its last byte gives false
// and is not read past, as strlen would do.
bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  PmcCodecRegistry* registry = PmcGetCodecRegistry();
  PmcOwned<PmcPduList> pdus(PmcCreatePduList(nullptr));
  for (size_t at = 0; at + 2 <= size;) {
    // The length claimed is cut to what is left: bytes 00 05 with three bytes after them give a
    // message of 3. A single byte left at the end is no length and ends the loop.
    const size_t length = std::min<size_t>(static_cast<size_t>(data[at] << 8 | data[at + 1]), size - at - 2);
    at += 2;
    PmcRawPacket raw;
    // The block has exactly the message's size, so a read past it is seen; an empty message still
    // gets one byte, which keeps the pointer non-null.
    auto* block = static_cast<uint8_t*>(std::malloc(length ? length : 1));
    if (length) std::memcpy(block, data + at, length);
    raw.Attach(block, length, PmcRawPacket::kRuntime);
    at += length;
    PmcOwned<PmcSnmpPacket> packet(PmcCreateSnmpPacket(nullptr));
    // at has already moved past this message, so one that does not decode is skipped and the next
    // is still tried.
    if (registry->DecodePacket(&raw, packet.get(), kPmsTargetCommunity) != 0) continue;
    // The packet ends with this pass of the loop, so its PDU is taken out for the list to keep.
    pdus->PushBack(packet->TakePdu());
  }

  CPSWUniversalOption reader;
  std::vector<CPSWDevCommOption::Row> devices, trays, finisher;
  // All three tables are picked by column OID from the same list, so each call also meets answers
  // meant for the others.
  CPSWDevCommOption::RowsOf({"1.3.6.1.2.1.25.3.2.1.1", "1.3.6.1.2.1.25.3.2.1.5"}, pdus.get(), &devices);
  CPSWDevCommOption::RowsOf({"1.3.6.1.2.1.43.8.2.1.2", "1.3.6.1.2.1.43.8.2.1.3", "1.3.6.1.2.1.43.8.2.1.6",
                             "1.3.6.1.2.1.43.8.2.1.7", "1.3.6.1.2.1.43.8.2.1.8", "1.3.6.1.2.1.43.8.2.1.9",
                             "1.3.6.1.2.1.43.8.2.1.10", "1.3.6.1.2.1.43.8.2.1.13", "1.3.6.1.2.1.43.8.2.1.18",
                             "1.3.6.1.2.1.43.8.2.1.21"},
                            pdus.get(), &trays);
  CPSWDevCommOption::RowsOf({"1.3.6.1.2.1.43.30.1.1.9"}, pdus.get(), &finisher);
  reader.StoreDevices(devices);
  reader.StoreInputTrays(trays);
  reader.StoreFinisherUnits(finisher);
  // The limits are checked on what the reader kept, not on the row vectors, which are free to be
  // longer.
  Check(reader.devices().size() <= kPSWMaxDevices, "too many devices");
  Check(reader.input_trays().size() <= kPSWMaxTrays, "too many trays");
  for (size_t i = 0; i < reader.input_trays().size(); ++i) {
    const auto& t = reader.input_trays()[i];
    Check(Terminated(t.name, sizeof t.name) && Terminated(t.description, sizeof t.description) &&
              Terminated(t.media_type, sizeof t.media_type),
          "a tray text without its end");
    long value = 0;
    Check(reader.get_option("InputTrayMediaSize", &value, static_cast<int>(i)) == 0, "a stored tray not answered");
  }

  std::vector<PSWInputTrayInfo> records;
  PSWInputTrayReader::RecordsOf(pdus.get(), &records);
  // Records follow the answers, not the trays: three decoded messages must give three records,
  // whatever they hold.
  Check(records.size() == pdus->Count(), "a record per answer");
  // Sized before the call, so that there is one entry for each record.
  std::vector<PSWInputTrayInfoEx> ex(records.size());
  PSWInputTrayReader::MediaSizesOf(pdus.get(), &ex);
  for (const PSWInputTrayInfo& r : records)
    Check(Terminated(r.prtInputMediaName, 64) && Terminated(r.prtInputName, 64) &&
              Terminated(r.prtInputDescription, 256) && Terminated(r.prtInputMediaType, 64) &&
              Terminated(r.prtInputMediaColor, 64),
          "a record text without its end");

  // The first value's text through the text rules.
  if (pdus->Count()) {
    PmcPduList::Iterator* it = pdus->CreateIterator(nullptr);
    const PmcPdu* first = pdus->ElementAt(it);
    PmcPduList::ReleaseIterator(it);
    // A PDU without a variable list leaves vb null, and the steps below test for that.
    const PmcVarBind* vb = first && first->GetVarBindList() ? first->GetVarBindList()->At(0) : nullptr;
    char text[kPmcDataBufferSize];
    if (vb && PmcValueText(vb->GetValue(), text, sizeof text) == 0) {
      Check(std::strlen(text) < sizeof text, "a text past its buffer");
      int32_t a = 0, b = 0, c = 0;
      if (PSWParseVersion(text, &a, &b, &c)) Check(a >= 0 && b >= 0 && c >= 0, "a negative version number");
      const int32_t bits = PSWMailboxBits(text);
      // Ten bits make 1023 the highest value.
      Check(bits >= 0 && bits < 1024, "mailbox bits out of ten bits");
      const int unit = PSWFinisherUnitOf(text);
      Check(unit >= 0 && unit <= kPSWFinisherUnits, "a finisher unit out of range");
      // These two results are dropped; the calls only have to survive the text.
      CPSWUniversalOption::JudgeDeviceType(text);
      PSWFindSession::Accepted(kPSWAcceptedPrefixes, text);
    }
    if (vb && vb->GetOid()) PSWFinisherUnitOf(vb->GetOid()->Text().c_str());
  }
  return 0;
}
