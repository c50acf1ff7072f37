// The records the address-book interface library hands the fax library:
// any bytes, in a record of any of the four kinds. Decoding reads within
// the record (texts end at their field's end, member counts within the
// room), and a decoded group never lists more members than it holds.
//
// Input: one byte choosing the kind, then the record's bytes (cut or
// padded with zeros to the kind's size, or left as they are when the
// choice's high bit is set, so wrong sizes are tried too).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "book_records.h"

namespace {

void Must(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned kind = data[0] & 3;
  const bool raw = (data[0] & 0x80) != 0;
  constexpr size_t kSizes[] = {fax::kBookContactSize, fax::kBookGroupSize, fax::kDeviceContactSize,
                               fax::kDeviceGroupSize};
  std::vector<uint8_t> record(data + 1, data + size);
  if (!raw) record.resize(kSizes[kind], 0);
  switch (kind) {
    case 0:
    case 2: {
      const auto contact = kind == 0 ? fax::DecodeBookContact(record) : fax::DecodeDeviceContact(record);
      Must(contact.has_value() == (record.size() == kSizes[kind]));
      if (!contact) break;
      // Each text fits the field it came from.
      Must(contact->name.size() <= (kind == 0 ? 86u : 151u));
      Must(contact->number.size() <= 51u);
      (void)fax::BookEntryUsable(contact->name, contact->number);
      break;
    }
    default: {
      const auto group = kind == 1 ? fax::DecodeBookGroup(record) : fax::DecodeDeviceGroup(record);
      if (!group) break;
      Must(record.size() == kSizes[kind]);
      Must(group->members.size() <= (kind == 1 ? fax::kBookGroupMembers : fax::kDeviceGroupMembers));
      break;
    }
  }
  return 0;
}
