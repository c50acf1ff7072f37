// Checker of the device command stream.
#include "sif_cmd_validator.h"

namespace sif_validate {

namespace {

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : b_(b) {}
  bool done() const { return pos_ >= b_.size(); }
  size_t pos() const { return pos_; }
  size_t left() const { return b_.size() - pos_; }
  bool peek(uint8_t* v) const {
    if (done()) return false;
    *v = b_[pos_];
    return true;
  }
  bool u8(uint32_t* v) { return le(1, v); }
  bool le(int n, uint32_t* v) {
    if (left() < size_t(n)) return false;
    uint32_t x = 0;
    for (int i = 0; i < n; ++i) x |= uint32_t(b_[pos_ + size_t(i)]) << (8 * i);
    pos_ += size_t(n);
    *v = x;
    return true;
  }
  bool take(size_t n, std::span<const uint8_t>* out) {
    if (left() < n) return false;
    *out = b_.subspan(pos_, n);
    pos_ += n;
    return true;
  }

 private:
  std::span<const uint8_t> b_;
  size_t pos_ = 0;
};

std::string At(const Reader& r, const std::string& what) { return what + " at byte " + std::to_string(r.pos()); }

// The check fails with what it found.
bool Refuse(std::string* error, std::string what) {
  *error = std::move(what);
  return false;
}

// A typed integer of a data length, in its shortest form.
bool Length(Reader& r, uint32_t* n, std::string* error) {
  uint32_t type;
  if (!r.u8(&type)) {
    *error = At(r, "length type missing");
    return false;
  }
  int bytes = type == 0xA1 ? 1 : type == 0xA2 ? 2 : type == 0xA4 ? 4 : 0;
  if (!bytes) {
    *error = At(r, "unknown length type " + std::to_string(type));
    return false;
  }
  if (!r.le(bytes, n)) {
    *error = At(r, "length cut short");
    return false;
  }
  const int want = *n < 256 ? 1 : *n < 32767 ? 2 : 4;
  if (bytes != want) {
    *error = At(r, "length " + std::to_string(*n) + " not in its shortest type");
    return false;
  }
  return true;
}

// An attribute value of a type byte (not a data block).
bool ReadValue(Reader& r, uint8_t type, Value* v, std::string* error) {
  v->type = type;
  v->numbers.clear();
  int n = 0, size = 0;
  switch (type) {
    case 0xA1: n = 1; size = 1; break;
    case 0xA2: n = 1; size = 2; break;
    case 0xA4: n = 1; size = 4; break;
    case 0xC2:
    case 0xC3: n = 2; size = 2; break;
    case 0xC4: n = 2; size = 4; break;
    default: return Refuse(error, At(r, "unknown type byte " + std::to_string(type)));
  }
  for (int i = 0; i < n; ++i) {
    uint32_t x;
    if (!r.le(size, &x)) {
      *error = At(r, "value cut short");
      return false;
    }
    v->numbers.push_back(x);
  }
  return true;
}

// Attributes until the next command letter (a byte below 0x80).
bool Attributes(Reader& r, std::map<uint8_t, Value>* out, std::vector<uint8_t>* order, std::string* error) {
  uint8_t next;
  while (r.peek(&next) && next >= 0x80) {
    uint32_t attribute, type;
    r.u8(&attribute);
    if (!r.u8(&type)) {
      *error = At(r, "type byte missing");
      return false;
    }
    if (type == 0xB1) {
      *error = At(r, "data block outside a record");
      return false;
    }
    Value v;
    if (!ReadValue(r, uint8_t(type), &v, error)) return false;
    if (out->count(uint8_t(attribute))) {
      *error = At(r, "attribute given twice");
      return false;
    }
    (*out)[uint8_t(attribute)] = v;
    if (order) order->push_back(uint8_t(attribute));
  }
  return true;
}

// "R" [A3 A1 plane] A4 B1 length data.
bool ReadRecord(Reader& r, Record* rec, std::string* error) {
  uint32_t attribute, type;
  if (!r.u8(&attribute) || !r.u8(&type)) {
    *error = At(r, "record cut short");
    return false;
  }
  if (attribute == 0xA3) {
    uint32_t plane;
    if (type != 0xA1 || !r.u8(&plane)) {
      *error = At(r, "plane attribute malformed");
      return false;
    }
    rec->plane = int32_t(plane);
    if (!r.u8(&attribute) || !r.u8(&type)) {
      *error = At(r, "record cut short");
      return false;
    }
  }
  if (attribute != 0xA4 || type != 0xB1) {
    *error = At(r, "record without its data block");
    return false;
  }
  uint32_t n;
  if (!Length(r, &n, error)) return false;
  if (!r.take(n, &rec->data)) {
    *error = At(r, "data shorter than its length " + std::to_string(n));
    return false;
  }
  return true;
}

// The production record: block header, plane sizes, the streams.
bool SplitAlla2(Page* page, std::string* error) {
  if (page->records.size() != 1 || page->records[0].plane != 0)
    return Refuse(error, "ALLA2 page without its one plane-0 record");
  const std::span<const uint8_t> d = page->records[0].data;
  const uint32_t planes = page->Number(0x9F);
  if (planes < 1 || planes > 5) {
    *error = "plane count " + std::to_string(planes) + " outside 1 .. 5";
    return false;
  }
  const size_t head = 32 + 4 * size_t(planes - 1);
  if (d.size() < head) {
    *error = "ALLA2 record shorter than its block header";
    return false;
  }
  auto word = [&](size_t i) {
    return uint32_t(d[4 * i]) | uint32_t(d[4 * i + 1]) << 8 | uint32_t(d[4 * i + 2]) << 16 |
           uint32_t(d[4 * i + 3]) << 24;
  };
  for (size_t i = 0; i < 8; ++i) page->blockWords[i] = word(i);
  const uint32_t want[8] = {32, page->blockWords[1], 0x43210, 0x42A1, 0xFF0000, 0, 0, 0};
  for (size_t i = 0; i < 8; ++i)
    if (page->blockWords[i] != want[i]) return Refuse(error, "block header word " + std::to_string(i) + " wrong");
  size_t at = head;
  for (uint32_t i = 0; i + 1 < planes; ++i) {
    const uint32_t size = word(8 + i);
    if (size > d.size() - at) {
      *error = "plane sizes add up to more than the record";
      return false;
    }
    page->streams.push_back(d.subspan(at, size));
    at += size;
  }
  page->streams.push_back(d.subspan(at));
  page->alla2 = true;
  return true;
}

bool CheckPage(Page* page, Shape shape, std::string* error) {
  // Page header attributes come in rising order, each once.
  for (size_t i = 1; i < page->order.size(); ++i)
    if (page->order[i] <= page->order[i - 1]) {
      if (shape == Shape::kRecords) break;  // the JBIG header has its own order
      return Refuse(error, "page header attributes out of order");
    }
  for (uint8_t a : {0x91, 0x94})
    if (!page->header.count(a)) return Refuse(error, "page header without attribute " + std::to_string(a));
  switch (shape) {
    case Shape::kProduction:
      if (page->Number(0x9C) == 1) return SplitAlla2(page, error);
      if (page->records.size() != 1 || page->records[0].plane != 0)
        return Refuse(error, "page without its one plane-0 record");
      return true;
    case Shape::kPlanes:
      for (size_t i = 0; i < page->records.size(); ++i)
        if (page->records[i].plane != int32_t(i)) return Refuse(error, "plane records out of order");
      return true;
    case Shape::kLines:
    case Shape::kRecords:
      for (const Record& rec : page->records)
        if (rec.plane >= 0) return Refuse(error, "record with a plane attribute");
      return true;
    case Shape::kAny: return true;
  }
  return true;
}

}  // namespace

uint32_t Page::Number(uint8_t attribute, size_t i, uint32_t otherwise) const {
  auto it = header.find(attribute);
  if (it == header.end() || i >= it->second.numbers.size()) return otherwise;
  return it->second.numbers[i];
}

Job Parse(std::span<const uint8_t> bytes, Shape shape) {
  Job job;
  Reader r(bytes);
  std::string& error = job.error;
  if (r.done()) return job;  // a job without pages writes nothing
  uint32_t c;
  r.u8(&c);
  if (c != 'A') {
    error = "stream does not start with the job header";
    return job;
  }
  if (!Attributes(r, &job.header, nullptr, &error)) return job;
  if (!job.header.count(0x81)) {
    error = "job header without attribute 0x81";
    return job;
  }
  while (!r.done()) {
    r.u8(&c);
    if (c == 'B') {
      job.ended = true;
      if (job.pages.empty()) {
        error = "job end without a page";
        return job;
      }
      if (!r.done()) {
        error = At(r, "bytes after the job end");
        return job;
      }
      return job;
    }
    if (c != 'C') {
      error = At(r, "expected a page header");
      return job;
    }
    Page page;
    if (!Attributes(r, &page.header, &page.order, &error)) return job;
    if (!r.u8(&c) || c != 'Q') {
      error = At(r, "page header not closed by Q");
      return job;
    }
    for (;;) {
      if (!r.u8(&c)) {
        error = At(r, "page not ended");
        return job;
      }
      if (c == 'R') {
        Record rec;
        if (!ReadRecord(r, &rec, &error)) return job;
        if (rec.plane < 0) ++page.lineRecords;
        page.records.push_back(rec);
      } else if (c == 'T') {
        uint32_t a, t, n;
        if (!r.u8(&a) || !r.u8(&t) || a != 0xB1 || t != 0xA2 || !r.le(2, &n)) {
          error = At(r, "skip record malformed");
          return job;
        }
        if (n == 0) {
          error = At(r, "skip record of no lines");
          return job;
        }
        page.skippedLines += n;
      } else if (c == 'S') {
        if (!r.u8(&c) || c != 'D') {
          error = At(r, "page end S not followed by D");
          return job;
        }
        if (!Attributes(r, &page.end, nullptr, &error)) return job;
        break;
      } else {
        error = At(r, "unexpected command " + std::to_string(c) + " in a page");
        return job;
      }
    }
    if (!CheckPage(&page, shape, &error)) return job;
    job.pages.push_back(std::move(page));
  }
  error = "job not ended by B";
  return job;
}

}  // namespace sif_validate
