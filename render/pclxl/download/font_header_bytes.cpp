/*
 * Builds both kinds of font header as byte vectors in memory. Each starts from the same eight-byte
 * descriptor, appends one segment made of a two-letter tag, a 32-bit size and data, and closes
 * with a null segment. The TrueType builder writes zeros for the segment size and the table
 * directory first, then fills them in as it copies the tables that FindTrueTypeTable returns.
 */
#include "pclxl/download/font_header_bytes.h"

#include <array>
#include <span>

#include "pclxl/download/big_endian_bytes.h"

namespace {

constexpr uint8_t kTechnologyTrueType = 1;
constexpr uint8_t kTechnologyBitmap = 254;

void Put32(std::vector<BYTE>& out, uint32_t v) {
  PutBigEndian16(out, uint16_t(v >> 16));
  PutBigEndian16(out, uint16_t(v));
}
// Overwrites bytes that are already there, so the vector must reach past at + 3. Positions are
// indexes, which stay valid when later appends reallocate the buffer.
void Set32(std::vector<BYTE>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = BYTE(v >> (24 - 8 * i));
}

// Format, orientation, mapping, technology, variety, character count.
std::vector<BYTE> Descriptor(uint16_t symbolSet, uint8_t technology, uint16_t characters) {
  std::vector<BYTE> out{0, 0};
  PutBigEndian16(out, symbolSet);
  out.push_back(technology);
  out.push_back(0);
  PutBigEndian16(out, characters);
  return out;
}

void PutNullSegment(std::vector<BYTE>& out) {
  PutBigEndian16(out, 0xFFFF);
  Put32(out, 0);
}

constexpr uint32_t kGdir = TrueTypeTag("gdir");
// Tags ascend, and the directory is written in this order.
constexpr std::array<uint32_t, 8> kWithMetrics = {TrueTypeTag("cvt "), TrueTypeTag("fpgm"), kGdir,
                                                  TrueTypeTag("head"), TrueTypeTag("hhea"), TrueTypeTag("hmtx"),
                                                  TrueTypeTag("maxp"), TrueTypeTag("prep")};
constexpr std::array<uint32_t, 6> kWithoutMetrics = {TrueTypeTag("cvt "), TrueTypeTag("fpgm"), kGdir,
                                                     TrueTypeTag("head"), TrueTypeTag("maxp"), TrueTypeTag("prep")};

}  // namespace

std::vector<BYTE> BuildBitmapFontHeader(uint16_t symbolSet, uint16_t characters, uint16_t resolutionX,
                                        uint16_t resolutionY) {
  std::vector<BYTE> out = Descriptor(symbolSet, kTechnologyBitmap, characters);
  out.push_back('B');
  out.push_back('R');
  Put32(out, 4);
  PutBigEndian16(out, resolutionX);
  PutBigEndian16(out, resolutionY);
  PutNullSegment(out);
  return out;
}

std::vector<BYTE> BuildTrueTypeFontHeader(const TrueTypeTableList& list, uint16_t symbolSet, uint16_t characters,
                                          bool withMetrics) {
  const std::span<const uint32_t> set =
      withMetrics ? std::span<const uint32_t>(kWithMetrics) : std::span<const uint32_t>(kWithoutMetrics);
  const uint16_t numTables = uint16_t(set.size());
  uint16_t power = 1, log2 = 0;
  // Ends at the largest power of two not above numTables: 6 tables give power 4 and log2 2, so the
  // three fields below become 64, 2 and 32.
  for (; power * 2 <= numTables; ++log2) power = uint16_t(power * 2);

  std::vector<BYTE> out = Descriptor(symbolSet, kTechnologyTrueType, characters);
  out.push_back('G');
  out.push_back('T');
  const size_t sizeAt = out.size();
  Put32(out, 0);
  const size_t tableStart = out.size();
  Put32(out, list.sfntVersion);
  PutBigEndian16(out, numTables);
  PutBigEndian16(out, uint16_t(16 * power));
  PutBigEndian16(out, log2);
  PutBigEndian16(out, uint16_t(16 * numTables - 16 * power));
  const size_t directory = out.size();
  out.resize(directory + 16 * size_t(numTables), 0);  // entries of missing tables stay zero

  size_t entry = directory;
  for (uint32_t tag : set) {
    // "gdir" gets an entry with its tag but zero checksum, offset and length, as no data is copied
    // for it.
    const TrueTypeTableEntry* table = tag == kGdir ? nullptr : FindTrueTypeTable(list, tag);
    if (tag != kGdir && table == nullptr) continue;
    Set32(out, entry, tag);
    if (table != nullptr) {
      const std::span<const BYTE> data(table->data, table->length);
      // Counted from the offset table, not from the start of the vector: with six tags the first
      // table lands at 12 + 6 * 16 = 108.
      const uint64_t offset = out.size() - tableStart;
      if (offset > 0xFFFFFFFFu) return {};
      Set32(out, entry + 4, TrueTypeChecksum(data));
      Set32(out, entry + 8, uint32_t(offset));
      Set32(out, entry + 12, table->length);
      out.insert(out.end(), data.begin(), data.end());
      // Pads with zeros so the next table starts on a multiple of four; the length stored above
      // stays unpadded.
      out.resize((out.size() - tableStart + 3) / 4 * 4 + tableStart, 0);
    }
    // Skipped for missing tables, so the filled entries stay adjacent and the zero ones gather at
    // the end, still counted in numTables.
    entry += 16;
  }
  const uint64_t segment = out.size() - tableStart;
  if (segment > 0xFFFFFFFFu) return {};
  Set32(out, sizeAt, uint32_t(segment));
  PutNullSegment(out);
  return out;
}
