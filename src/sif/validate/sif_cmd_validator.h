#pragma once
// A checker of the device command stream, written from the stream's
// grammar: one-letter commands, attributes of an attribute byte, a type
// byte and a little-endian value, data blocks with a typed length. It reads
// a whole job (job header, pages, job end), checks the order of the
// commands, that every type byte is known and every length is typed in its
// shortest form, and splits ALLA2 page data into its planes by the block
// header's plane sizes. It never reads outside the bytes it is given; the
// spans of what it answers point into them.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace sif_validate {

struct Value {
  uint8_t type = 0;
  std::vector<uint32_t> numbers;  // one, or two for 0xC2 / 0xC3 / 0xC4
};

struct Record {
  int32_t plane = -1;  // from 0xA3, -1 without
  std::span<const uint8_t> data;
};

struct Page {
  std::map<uint8_t, Value> header;  // attribute -> value, between "C" and "Q"
  std::vector<uint8_t> order;       // the header's attributes as they came
  std::vector<Record> records;
  int64_t skippedLines = 0;  // "T" records
  int32_t lineRecords = 0;   // records whose data is one coded line (no plane attribute)
  std::map<uint8_t, Value> end;  // attributes after "S" "D" (the group flag)
  // ALLA2 pages (coding 1 with a production data record): the 32-byte
  // block header's words and each stream's bytes.
  bool alla2 = false;
  uint32_t blockWords[8] = {};
  std::vector<std::span<const uint8_t>> streams;

  uint32_t Number(uint8_t attribute, size_t i = 0, uint32_t otherwise = 0) const;
};

struct Job {
  std::map<uint8_t, Value> header;  // "A" attributes
  std::vector<Page> pages;
  bool ended = false;  // "B" seen
  std::string error;   // empty when the stream is well formed
  bool ok() const { return error.empty(); }
};

// Which stream shape a page's records must have.
enum class Shape {
  kProduction,  // one data record of plane 0 with the ALLA2 block header (coding 1) or raw planes
  kPlanes,      // data records with a plane attribute each (first-generation sink)
  kLines,       // line records and skip records (line-framing sink)
  kRecords,     // records without plane attribute (JBIG)
  kAny,
};

Job Parse(std::span<const uint8_t> bytes, Shape shape = Shape::kAny);

}  // namespace sif_validate
