// The ALLA2 bitstream, read back. Every item starts with a symbol of the
// current symbol table; runs repeat what one of five predictors shows,
// addressed by the predictor's place in a move-to-front list; literals carry
// each component's difference to the pixel on the left.
#include "alla2_decoder.h"

#include <algorithm>

#include "decoder_support.h"

namespace es2_testing {
namespace {

using detail::Fail;

constexpr int32_t kLongestRun = 17057;
constexpr uint8_t kMagic[4] = {0xC2, 0xC0, 0xCF, 0xBA};

// Bits of one stream, most significant first.
class BitReader {
 public:
  BitReader(std::span<const uint8_t> data, int index) : data_(data), index_(index) {}

  uint32_t Read(int n) {
    if (data_.size() * 8 - position_ < size_t(n)) Fail("stream %d ends inside a code (bit %zu)", index_, position_);
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++position_) v = v << 1 | ((data_[position_ / 8] >> (7 - position_ % 8)) & 1u);
    return v;
  }
  uint32_t Bit() { return Read(1); }

  // A finished stream holds nothing but the 1 bits that complete its last
  // byte.
  void CheckFinished() const {
    const size_t left = data_.size() * 8 - position_;
    if (left >= 8) Fail("stream %d: %zu bytes follow the end of the image", index_, left / 8);
    for (size_t p = position_; p < data_.size() * 8; ++p)
      if (!((data_[p / 8] >> (7 - p % 8)) & 1u)) Fail("stream %d: the last byte is not filled with 1 bits", index_);
  }

 private:
  std::span<const uint8_t> data_;
  int index_;
  size_t position_ = 0;
};

// Symbols: 0 to 4 runs, 5 literal, 6 escape. The two tables differ only in
// which of run code 0 and literal gets the one-bit code.
int ReadSymbol(BitReader& in, int table_mode) {
  if (in.Bit() == 0) return table_mode == 0 ? 0 : 5;
  if (in.Bit() == 0) return table_mode == 0 ? 5 : 0;
  if (in.Bit() == 0) return 1;
  const int last = int(in.Read(2));  // 11100 .. 11110: run codes 2 to 4; 11111: escape
  return last == 3 ? 6 : 2 + last;
}

int32_t ReadRunLength(BitReader& in) {
  switch (in.Read(2)) {
    case 0: return 1;
    case 1: return int32_t(2 + in.Bit());
    case 2: return in.Bit() == 0 ? int32_t(4 + in.Bit()) : int32_t(6 + in.Read(2));
    default: break;
  }
  if (in.Bit() == 0) return int32_t(10 + in.Read(4));
  static constexpr int32_t kBase[8] = {26, 34, 42, 50, 66, 98, 162, 674};
  static constexpr int kExtra[8] = {3, 3, 3, 4, 5, 6, 9, 14};
  const uint32_t cls = in.Read(3);
  return kBase[cls] + int32_t(in.Read(kExtra[cls]));
}

// After the escape symbol: 0 switches the symbol table, 111 ends the image.
bool ReadEscapeEnds(BitReader& in) {
  if (in.Bit() == 0) return false;
  if (in.Read(2) != 3) Fail("escape followed by neither 0 nor 111");
  return true;
}

// A pixel difference, -128 to 127.
int32_t ReadDifference(BitReader& in) {
  struct Class {
    int32_t base;
    int bits;
  };
  static constexpr Class kClasses[] = {{2, 1}, {4, 2}, {8, 3}, {16, 5}};
  const uint32_t prefix = in.Read(3);
  if (prefix <= 2) return prefix == 0 ? 0 : prefix == 1 ? 1 : -1;
  Class c{};
  int32_t largest = 0;  // of the magnitude, for the sign read
  if (prefix < 7) {
    c = kClasses[prefix - 3];
    largest = c.base + (1 << c.bits) - 1;
  } else if (in.Bit() == 0) {
    c = {48, 5};
    largest = 79;
  } else {
    c = {80, 6};
    largest = 127;
  }
  const bool negative = in.Bit() != 0;
  const int32_t magnitude = c.base + int32_t(in.Read(c.bits));
  // The last class reaches 127 upwards and 128 downwards; the rest of its
  // offsets are not in the table.
  if (magnitude > largest + (negative && c.base == 80 ? 1 : 0)) Fail("difference code of magnitude %d is not in the table", magnitude);
  return negative ? -magnitude : magnitude;
}

uint32_t ReadTag2(BitReader& in) {
  if (in.Bit() == 0) return 0;
  if (in.Bit() == 0) return 1;
  return 2 + in.Bit();
}

uint32_t ReadTag3(BitReader& in) {
  if (in.Bit() == 0) return 0;
  const uint32_t two = in.Read(2);
  if (two == 0) return 1;
  return 2 * two + in.Bit();
}

enum class Arrangement { kPixel, kPlane, kSymbolSeparated };

struct Plan {
  Arrangement arrangement{};
  int32_t active = 0;
  int32_t background = 0;
  std::vector<int> coded_bytes;    // slot bytes of a literal, in stream order
  std::vector<int> symbol_streams;  // streams that carry every symbol and run length
  std::vector<int> tag_streams;
  std::vector<int> component_streams;  // stream of each coded byte's difference
  int tag_code = 0;                    // 0 none, 2 or 3 (tables 7 / 8), 6 (table 6)
  bool tag_first = false;
  uint8_t tag_mask = 0;
};

// What the arrangement does with the format, or why no coder serves it.
Plan MakePlan(const Alla2Format& f) {
  Plan plan;
  switch (f.stream_count) {
    case 1: plan.arrangement = Arrangement::kPixel; break;
    case 4: plan.arrangement = Arrangement::kPlane; break;
    case 5: plan.arrangement = Arrangement::kSymbolSeparated; break;
    default: Fail("stream count %d is not 1, 4 or 5", f.stream_count);
  }
  const int32_t model = f.colour_model;
  const bool one_byte = model == 0 || model == 1;
  const bool three = model == 2 || model == 3;
  if (!one_byte && model != 4 && !(three && plan.arrangement == Arrangement::kPixel))
    Fail("colour model %d has no coder with %d streams", model, f.stream_count);
  if (three && f.layout_code != 1 && f.layout_code != 2) Fail("layout code %d of a three-component format", f.layout_code);
  if (three) {
    if (f.tag_bits < 0 || f.tag_bits > 8) Fail("tag bits %d", f.tag_bits);
    plan.tag_code = f.tag_bits ? 6 : 0;
    plan.tag_first = f.tag_bits && f.tag_flags;
  } else {
    if (f.tag_bits != 0 && f.tag_bits != 2 && f.tag_bits != 3) Fail("tag bits %d", f.tag_bits);
    if (f.tag_bits && f.tag_flags) Fail("tag flags %d with tags", f.tag_flags);
    if (f.tag_bits && model == 4 && plan.arrangement == Arrangement::kPixel) Fail("tags of a CMYK format in one stream");
    plan.tag_code = f.tag_bits;
  }
  plan.tag_mask = f.tag_bits ? uint8_t(255u >> (8 - f.tag_bits)) : 0;
  if (f.same_line_distance < 1 || f.same_line_distance > detail::PixelLines::kLead)
    Fail("same-line distance %d outside 1 to 32", f.same_line_distance);
  // Gray pages are coded on background 0; four-byte pages on 255, except in
  // the plane arrangement, whose planes start from 0.
  plan.background = one_byte || plan.arrangement == Arrangement::kPlane ? 0 : 255;
  plan.coded_bytes = detail::CodedBytes(model, f.layout_code);
  const int n = int(plan.coded_bytes.size());
  switch (plan.arrangement) {
    case Arrangement::kPixel:
      plan.active = 1;
      plan.symbol_streams = plan.tag_streams = {0};
      plan.component_streams.assign(size_t(n), 0);
      break;
    case Arrangement::kPlane:
      plan.active = n;
      for (int k = 0; k < n; ++k) plan.component_streams.push_back(k);
      plan.symbol_streams = plan.tag_streams = plan.component_streams;
      break;
    case Arrangement::kSymbolSeparated:
      plan.active = n + 1;
      plan.symbol_streams = plan.tag_streams = {0};
      for (int k = 0; k < n; ++k) plan.component_streams.push_back(k + 1);
      break;
  }
  return plan;
}

class Decoder {
 public:
  Decoder(const Alla2Format& f, const Plan& plan, StreamSpans streams, std::vector<Alla2Item>* trace)
      : f_(f),
        plan_(plan),
        trace_(trace),
        background_tag_(uint8_t(f.tag_values[f.value_tags[size_t(plan.background)] & 3] & plan.tag_mask)),
        lines_(f.width, uint32_t(plan.background) * 0x01010101u, background_tag_) {
    const auto active = detail::ActiveStreams(streams, plan.active);
    for (size_t i = 0; i < active.size(); ++i) in_.emplace_back(active[i], int(i));
    image_.width = f.width;
    image_.height = f.height;
    image_.pixel_bytes = int32_t(plan.coded_bytes.size());
    detail::ReserveImage(image_, plan.tag_code != 0);
  }

  DecodedImage Run() {
    int table_mode = 0;
    bool after_run = false;  // the last item was a run shorter than the longest
    for (;;) {
      const int symbol = Shared([&](BitReader& in) { return ReadSymbol(in, table_mode); });
      if (symbol == 6) {
        if (Shared([](BitReader& in) { return int(ReadEscapeEnds(in)); })) break;
        table_mode ^= 1;
        Note(Item(Alla2Item::kSwitch));
        continue;
      }
      if (y_ == f_.height) Fail("%s after the last line", symbol == 5 ? "literal" : "run");
      if (symbol == 5) {
        Literal();
        after_run = false;
        continue;
      }
      const int32_t length = Shared([](BitReader& in) { return ReadRunLength(in); });
      // A run that follows a run which ended because another predictor took
      // over cannot use that run's predictor (place 0): its code is the
      // place minus one.
      const int place = symbol + (after_run ? 1 : 0);
      if (place > 4) Fail("run code 4 right after a run, at line %d pixel %d", y_, x_);
      const int predictor = places_[size_t(place)];
      std::rotate(places_.begin(), places_.begin() + place, places_.begin() + place + 1);
      Alla2Item run = Item(Alla2Item::kRun);
      run.run_code = symbol;
      run.place = place;
      run.predictor = predictor;
      run.length = length;
      Note(std::move(run));
      Repeat(predictor, length);
      after_run = length < kLongestRun;
    }
    if (y_ != f_.height) Fail("end code after %d pixels of line %d of %d lines", x_, y_, f_.height);
    Note(Item(Alla2Item::kEnd));
    for (const BitReader& in : in_) in.CheckFinished();
    return std::move(image_);
  }

 private:
  // Reads the same code from every stream that carries it; they must agree.
  template <class Read>
  int32_t Shared(Read read) {
    const int32_t v = read(in_[size_t(plan_.symbol_streams[0])]);
    for (size_t i = 1; i < plan_.symbol_streams.size(); ++i)
      if (read(in_[size_t(plan_.symbol_streams[i])]) != v)
        Fail("stream %d disagrees with stream 0 at line %d pixel %d", plan_.symbol_streams[i], y_, x_);
    return v;
  }

  void Repeat(int predictor, int32_t length) {
    const int64_t left = int64_t(f_.height - y_) * f_.width - x_;
    if (length > left) Fail("run of %d pixels at line %d pixel %d passes the end of the image", length, y_, x_);
    const int32_t n = f_.same_line_distance;
    // The reference pixel: in this line (at x - at) or in the line above
    // (at x + at).
    bool above = true;
    int32_t at = 0;
    switch (predictor) {
      case 0: above = false; at = 1; break;
      case 1: at = 0; break;
      case 2: at = -1; break;
      case 3: at = 1; break;
      default:
        if (n == 1) {
          at = 2;
        } else {
          above = false;
          at = n;
        }
        break;
    }
    // A line's piece of the run at a time; pixels of this line are copied
    // in order, so a reference inside the run repeats what it just wrote.
    while (length > 0) {
      const int32_t piece = std::min(length, f_.width - x_);
      uint32_t* out = &lines_.Current(x_);
      uint8_t* out_tags = &lines_.CurrentTag(x_);
      if (above) {
        const uint32_t* from = &lines_.PreviousSlot(x_ + at);
        const uint8_t* from_tags = &lines_.PreviousTagSlot(x_ + at);
        std::copy(from, from + piece, out);
        std::copy(from_tags, from_tags + piece, out_tags);
      } else {
        for (int32_t i = 0; i < piece; ++i) {
          out[i] = out[i - at];
          out_tags[i] = out_tags[i - at];
        }
      }
      x_ += piece;
      length -= piece;
      if (x_ == f_.width) EndLine();
    }
  }

  void Literal() {
    const uint32_t left = lines_.Current(x_ - 1);
    const uint8_t left_tag = lines_.CurrentTag(x_ - 1);
    Alla2Item item = Item(Alla2Item::kLiteral);
    int32_t tag_difference = -1;
    if (plan_.tag_first) tag_difference = ReadTag();
    uint32_t v = left;
    for (size_t k = 0; k < plan_.coded_bytes.size(); ++k) {
      const int32_t d = ReadDifference(in_[size_t(plan_.component_streams[k])]);
      if (trace_) item.differences.push_back(d);
      const int shift = 8 * plan_.coded_bytes[k];
      v = (v & ~(0xFFu << shift)) | (uint32_t(uint8_t((left >> shift) + uint32_t(d))) << shift);
    }
    if (plan_.tag_code && !plan_.tag_first) tag_difference = ReadTag();
    uint8_t tag = left_tag;
    if (tag_difference >= 0) tag = uint8_t((left_tag + tag_difference) & plan_.tag_mask);
    item.tag_difference = tag_difference;
    Note(std::move(item));
    Put(v, tag);
  }

  int32_t ReadTag() {
    const auto read = [&](BitReader& in) -> int32_t {
      if (plan_.tag_code == 2) return int32_t(ReadTag2(in));
      if (plan_.tag_code == 3) return int32_t(ReadTag3(in));
      const int32_t t = uint8_t(ReadDifference(in));
      if (t & ~plan_.tag_mask) Fail("tag difference %d outside the tag mask %d", t, plan_.tag_mask);
      return t;
    };
    const int32_t t = read(in_[size_t(plan_.tag_streams[0])]);
    for (size_t i = 1; i < plan_.tag_streams.size(); ++i)
      if (read(in_[size_t(plan_.tag_streams[i])]) != t) Fail("tag code of stream %d disagrees with stream 0", plan_.tag_streams[i]);
    return t;
  }

  void Put(uint32_t v, uint8_t tag) {
    lines_.Current(x_) = v;
    lines_.CurrentTag(x_) = tag;
    if (++x_ == f_.width) EndLine();
  }

  void EndLine() {
    lines_.Emit(image_, plan_.coded_bytes, plan_.tag_code != 0);
    lines_.Advance();
    x_ = 0;
    ++y_;
  }

  static Alla2Item Item(Alla2Item::Kind kind) {
    Alla2Item item;
    item.kind = kind;
    return item;
  }

  void Note(Alla2Item item) {
    if (trace_) trace_->push_back(std::move(item));
  }

  const Alla2Format& f_;
  const Plan& plan_;
  std::vector<Alla2Item>* trace_;
  uint8_t background_tag_;
  detail::PixelLines lines_;
  std::vector<BitReader> in_;
  DecodedImage image_;
  std::array<int, 5> places_{0, 1, 2, 3, 4};  // predictor at each place
  int32_t x_ = 0, y_ = 0;
};

}  // namespace

int32_t Alla2Background(const Alla2Format& format) {
  try {
    return MakePlan(format).background;
  } catch (const detail::Malformed&) {
    return -1;
  }
}

int32_t Alla2ActiveStreams(const Alla2Format& format) {
  try {
    return MakePlan(format).active;
  } catch (const detail::Malformed&) {
    return 0;
  }
}

Decoded DecodeAlla2(StreamSpans streams, const Alla2Format& format, std::vector<Alla2Item>* trace) {
  Decoded result;
  try {
    detail::CheckGeometry(format.width, format.height);
    const Plan plan = MakePlan(format);
    result.image = Decoder(format, plan, streams, trace).Run();
  } catch (const detail::Malformed& e) {
    result.error = e.what();
  }
  return result;
}

Alla2Header ParseAlla2Header(std::span<const uint8_t> bytes) {
  Alla2Header h;
  if (bytes.size() < 16) h.error = "shorter than a header";
  else if (!std::equal(kMagic, kMagic + 4, bytes.begin())) h.error = "not the ALLA2 header mark";
  else if (bytes[12] || bytes[13]) h.error = "bytes 12 and 13 are not 0";
  else {
    h.width = int32_t(detail::Be32(bytes, 4));
    h.height = int32_t(detail::Be32(bytes, 8));
    h.pixel_bits = bytes[14] << 8 | bytes[15];
  }
  return h;
}

Decoded DecodeAlla2Page(StreamSpans streams, const Alla2Format& format, std::vector<Alla2Item>* trace) {
  Decoded result;
  try {
    const Plan plan = MakePlan(format);
    // One stream, or the four planes of a CMYK page, each start with the
    // header; the symbol-separated streams carry none.
    int32_t bits = 0;
    if (plan.active == 1) {
      const bool three = format.colour_model == 2 || format.colour_model == 3;
      bits = format.colour_model == 4 ? 32 : (three ? 24 : 8) + (format.tag_bits ? 8 : 0);
    } else if (plan.arrangement == Arrangement::kPlane) {
      bits = format.tag_bits ? 16 : 8;
    }
    std::vector<std::span<const uint8_t>> bodies = detail::ActiveStreams(streams, plan.active);
    if (bits) {
      for (size_t i = 0; i < bodies.size(); ++i) {
        const Alla2Header h = ParseAlla2Header(bodies[i]);
        if (!h.error.empty()) detail::Fail("stream %d header: %s", int(i), h.error.c_str());
        if (h.width != format.width || h.height != format.height || h.pixel_bits != bits)
          detail::Fail("stream %d header says %d x %d, %d bits; expected %d x %d, %d bits", int(i), h.width, h.height,
                       h.pixel_bits, format.width, format.height, bits);
        bodies[i] = bodies[i].subspan(16);
      }
    }
    return DecodeAlla2(bodies, format, trace);
  } catch (const detail::Malformed& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace es2_testing
