// The fax data block a job brings from the user interface: its entry
// count, the destination entries and the two common texts, laid out as
// the cover page's text items for every destination it names.
//
// Input: one byte of switches (bit 0 table variant, bit 1 several
// destinations, bit 2 dial prefixes, bits 3-4 choice 1807, bits 5-6
// choice 1808), then the block.
#include <cstddef>
#include <cstdint>
#include <span>

#include "module/job/fax/fax_cover_items.h"
#include "velwin/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t switches = data[0];
  const std::span<const uint8_t> block(data + 1, size - 1);
  FaxCoverFields fields;
  fields.variant = switches & 1;
  fields.multiDestination = (switches >> 1) & 1;
  fields.dialPrefixSwitch = (switches >> 2) & 1;
  fields.choice1807 = (switches >> 3) & 3;
  fields.choice1808 = (switches >> 5) & 3;
  const uint16_t count = FaxBlockEntryCount(block);
  for (int i = 0; i <= count && i < 64; ++i) {
    FaxDestinationRecord record;
    if (BuildFaxDestinationRecord(block, i, &record) != 0) continue;
    FaxCoverTextItem* items = nullptr;
    int n = 0;
    if (MakeFaxCoverTextItemsFrom(nullptr, record, fields, u"9", u"0", &items, &n) == 1) GlobalFree(items);
  }
  return 0;
}
