// The LRLE2 stream, read back. Operations are byte-aligned: two bytes, then
// the literal values they carry. Each produces pixels from left to right by
// the reference rule of its kind and never continues into the next line.
#include "lrle2_decoder.h"

#include "decoder_support.h"

namespace es2_testing {
namespace {

using detail::Fail;

// Kinds 0 to 4 copy a reference pixel; kind 5 takes its pixels from the value bytes. Operation
// refuses anything above it.
constexpr int kLiteral = 5;

// A cursor over one stream. Running out of bytes throws instead of reading past the span, and the
// index is kept so the message can name the stream.
class ByteReader {
 public:
  ByteReader(std::span<const uint8_t> data, int index) : data_(data), index_(index) {}

  uint8_t Next() {
    if (position_ == data_.size()) Fail("stream %d ends after %zu bytes, inside the image", index_, position_);
    return data_[position_++];
  }
  // Meant for after the last line: bytes left over mean that the operations and the image size
  // disagree.
  void CheckFinished() const {
    if (position_ != data_.size()) Fail("stream %d: %zu bytes follow the end of the image", index_, data_.size() - position_);
  }

 private:
  std::span<const uint8_t> data_;
  int index_;
  size_t position_ = 0;
};

enum class Layout { kPixel, kPlane, kSymbolSeparated };

// Where the bytes of a format lie. value_streams runs parallel to coded_bytes: entry k of one
// names the stream for entry k of the other.
struct Lrle2Plan {
  Layout layout{};
  int32_t active = 0;
  int32_t background = 0;
  std::vector<int> coded_bytes;       // slot bytes a value carries, in order
  std::vector<int> op_streams;        // streams that carry every operation byte
  std::vector<int> value_streams;     // stream of each coded byte
};

// Turns a format into its stream layout, or throws if the combination is not served. CMYK with 5
// streams gives active 5, op_streams {0} and value_streams {1, 2, 3, 4}; a one-byte model with 5
// streams gives active 2 and value_streams {1}. Width and height are not looked at here.
Lrle2Plan MakePlan(const Lrle2Format& f) {
  Lrle2Plan plan;
  switch (f.stream_count) {
    case 1: plan.layout = Layout::kPixel; break;
    case 4: plan.layout = Layout::kPlane; break;
    case 5: plan.layout = Layout::kSymbolSeparated; break;
    default: Fail("stream count %d is not 1, 4 or 5", f.stream_count);
  }
  const int32_t model = f.colour_model;
  const bool one_byte = model == 0 || model == 1;
  const bool three = model == 2 || model == 3;
  // The three-byte models are accepted with a single stream alone; one-byte models and CMYK go
  // with all three layouts.
  if (!one_byte && model != 4 && !(three && plan.layout == Layout::kPixel))
    Fail("colour model %d has no writer with %d streams", model, f.stream_count);
  if (three && f.layout_code != 1 && f.layout_code != 2) Fail("layout code %d of a three-byte format", f.layout_code);
  // The far reference reads up to this many pixels left of the line start, so it may not exceed
  // the left margin of PixelLines.
  if (f.far_distance < 1 || f.far_distance > detail::PixelLines::kLead) Fail("far distance %d outside 1 to 32", f.far_distance);
  plan.background = one_byte || plan.layout == Layout::kPlane ? 0 : 255;
  plan.coded_bytes = detail::CodedBytes(model, f.layout_code);
  const int n = int(plan.coded_bytes.size());
  switch (plan.layout) {
    case Layout::kPixel:
      plan.active = 1;
      plan.op_streams = {0};
      plan.value_streams.assign(size_t(n), 0);
      break;
    case Layout::kPlane:
      plan.active = n;
      for (int k = 0; k < n; ++k) plan.value_streams.push_back(k);
      // Planes repeat the operation bytes, so the same streams serve for operations and values. A
      // one-byte model has one plane and so fills one stream.
      plan.op_streams = plan.value_streams;
      break;
    case Layout::kSymbolSeparated:
      plan.active = n + 1;
      plan.op_streams = {0};
      for (int k = 0; k < n; ++k) plan.value_streams.push_back(k + 1);
      break;
  }
  return plan;
}

class Lrle2Decoder {
 public:
  // Keeps references to the format and the plan, so both must outlive the decoder. The trace may
  // be null. Multiplying by 0x01010101 puts the background byte into all four slot bytes: 255
  // becomes 0xFFFFFFFF.
  Lrle2Decoder(const Lrle2Format& f, const Lrle2Plan& plan, StreamSpans streams, std::vector<Lrle2Op>* trace)
      : f_(f), plan_(plan), trace_(trace), lines_(f.width, uint32_t(plan.background) * 0x01010101u, 0) {
    const auto active = detail::ActiveStreams(streams, plan.active);
    for (size_t i = 0; i < active.size(); ++i) in_.emplace_back(active[i], int(i));
    image_.width = f.width;
    image_.height = f.height;
    image_.pixel_bytes = int32_t(plan.coded_bytes.size());
    detail::ReserveImage(image_, false);
  }

  // Decodes until the last line is complete, then requires that the streams are used up. With
  // height 0 no operation is read, so the streams must be empty. The image is moved out, so a
  // decoder serves for one run.
  DecodedImage Run() {
    while (y_ < f_.height) Operation();
    for (const ByteReader& in : in_) in.CheckFinished();
    return std::move(image_);
  }

 private:
  // Reads one operation, checks it whole, records it and then produces its pixels. The checks come
  // first because Produce looks for the line end only after its loop and would otherwise write
  // past it.
  void Operation() {
    const uint8_t b0 = OpByte();
    const uint8_t b1 = OpByte();
    Lrle2Op op;
    if ((b0 & 0x18) == 0x18) {
      op.kind = Lrle2Op::kRun;
      op.first_kind = b0 >> 5;
      // Eleven bits of count less one: 1F FF gives (7 << 8 | 255) + 1 = 2048 pixels of kind 0.
      op.first_count = ((b0 & 7) << 8 | b1) + 1;
      if (op.first_kind > kLiteral) Fail("run of kind %d at line %d pixel %d", op.first_kind, y_, x_);
      Fits(op.first_count);
      op.values = op.first_kind == kLiteral ? op.first_count : 0;
      Note(op);
      Produce(op.first_kind, op.first_count);
    } else if (b0 >= 0xC0 && b0 <= 0xC6) {
      if (b0 == 0xC3) Fail("operation byte C3 at line %d pixel %d", y_, x_);
      // C0 to C2 are a repeat of 1 to 3 pixels before each value, C4 to C6 a value before a repeat
      // of 1 to 3.
      const bool repeat_first = b0 < 0xC3;
      op.kind = repeat_first ? Lrle2Op::kRepeatThenValue : Lrle2Op::kValueThenRepeat;
      op.group = repeat_first ? b0 - 0xBF : b0 - 0xC3;
      op.total = b1 + 1;
      // The total must be whole groups and at most 255, so a second byte of FF is refused. C1 1D
      // has groups of 2 + 1 and a total of 30, hence 10 values.
      if (op.total > 255 || op.total % (op.group + 1))
        Fail("pattern total %d with groups of %d at line %d pixel %d", op.total, op.group + 1, y_, x_);
      Fits(op.total);
      op.values = op.total / (op.group + 1);
      Note(op);
      for (int32_t g = 0; g < op.values; ++g) {
        if (repeat_first) {
          Produce(0, op.group);
          Produce(kLiteral, 1);
        } else {
          Produce(kLiteral, 1);
          Produce(0, op.group);  // copies of the value just given: the pixel on the left
        }
      }
    } else {
      op.kind = Lrle2Op::kPair;
      op.first_kind = b0 >> 5;
      // Kinds 6 and 7 cannot turn up here: they would set both bits of 0x18, which marks a run.
      // That is why the first kind alone is tested below.
      op.second_kind = (b0 >> 2) & 7;
      // The first count is split over both bytes: B7 E0 gives (3 << 3 | 7) + 1 = 32, and the low
      // five bits of E0 give a second count of 1.
      op.first_count = ((b0 & 3) << 3 | b1 >> 5) + 1;
      op.second_count = (b1 & 31) + 1;
      if (op.first_kind > kLiteral) Fail("pair of first kind %d at line %d pixel %d", op.first_kind, y_, x_);
      // Both halves are checked together. The second has at least one pixel, so the first cannot
      // finish the line and the second starts on the same one.
      Fits(op.first_count + op.second_count);
      op.values = (op.first_kind == kLiteral ? op.first_count : 0) + (op.second_kind == kLiteral ? op.second_count : 0);
      Note(op);
      Produce(op.first_kind, op.first_count);
      Produce(op.second_kind, op.second_count);
    }
  }

  // Takes the next operation byte from every stream that carries one, so that plane streams
  // advance in step, and throws at the first that differs.
  uint8_t OpByte() {
    const uint8_t b = in_[size_t(plan_.op_streams[0])].Next();
    for (size_t i = 1; i < plan_.op_streams.size(); ++i)
      if (in_[size_t(plan_.op_streams[i])].Next() != b)
        Fail("operation byte of stream %d disagrees with stream 0 at line %d pixel %d", plan_.op_streams[i], y_, x_);
    return b;
  }

  // No operation continues into the next line.
  void Fits(int32_t count) const {
    if (count > f_.width - x_) Fail("operation of %d pixels at line %d pixel %d passes the line end", count, y_, x_);
  }

  // Writes pixel by pixel, so a run can refer to pixels it has just written: kind 0 over 5 spreads
  // one value over five positions. Reaching the width emits the line and moves to the next.
  void Produce(int kind, int32_t count) {
    const int32_t d = f_.far_distance;
    for (int32_t i = 0; i < count; ++i) {
      uint32_t v;
      switch (kind) {
        case 0: v = lines_.Current(x_ - 1); break;
        case 1: v = lines_.Previous(x_); break;
        case 2: v = lines_.Previous(x_ - 1); break;
        case 3: v = lines_.Previous(x_ + 1); break;
        // With distance 1 a far reference to the left would equal kind 0, so kind 4 then means two
        // to the right on the line above. Near the line end that lands in the trailing margin.
        case 4: v = d == 1 ? lines_.Previous(x_ + 2) : lines_.Current(x_ - d); break;
        default: v = Value(); break;
      }
      lines_.Current(x_) = v;
      ++x_;
    }
    if (x_ < f_.width) return;
    // Emit reads the current line, so it must come before Advance swaps the lines.
    lines_.Emit(image_, plan_.coded_bytes, false);
    lines_.Advance();
    x_ = 0;
    ++y_;
  }

  // A literal value; the byte a three-byte format leaves out stays the
  // background.
  uint32_t Value() {
    // Starting from the background fills the byte that is not coded: with layout code 1, the
    // values 01 02 03 give the slot 0x030201FF.
    uint32_t v = uint32_t(plan_.background) * 0x01010101u;
    for (size_t k = 0; k < plan_.coded_bytes.size(); ++k) {
      const int shift = 8 * plan_.coded_bytes[k];
      v = (v & ~(0xFFu << shift)) | uint32_t(in_[size_t(plan_.value_streams[k])].Next()) << shift;
    }
    return v;
  }

  // Called before the pixels are produced, so the trace also holds an operation whose values then
  // run out.
  void Note(const Lrle2Op& op) {
    if (trace_) trace_->push_back(op);
  }

  const Lrle2Format& f_;
  const Lrle2Plan& plan_;
  std::vector<Lrle2Op>* trace_;
  detail::PixelLines lines_;
  std::vector<ByteReader> in_;
  DecodedImage image_;
  int32_t x_ = 0, y_ = 0;
};

}  // namespace

int32_t Lrle2Background(const Lrle2Format& format) {
  try {
    return MakePlan(format).background;
  } catch (const detail::Malformed&) {
    return -1;
  }
}

int32_t Lrle2ActiveStreams(const Lrle2Format& format) {
  try {
    return MakePlan(format).active;
  } catch (const detail::Malformed&) {
    return 0;
  }
}

// Malformed input comes back as an error text with the image left at its default. The geometry is
// checked first because the decoder sizes its lines and reserves the image from it.
Decoded DecodeLrle2(StreamSpans streams, const Lrle2Format& format, std::vector<Lrle2Op>* trace) {
  Decoded result;
  try {
    detail::CheckGeometry(format.width, format.height);
    const Lrle2Plan plan = MakePlan(format);
    result.image = Lrle2Decoder(format, plan, streams, trace).Run();
  } catch (const detail::Malformed& e) {
    result.error = e.what();
  }
  return result;
}

// Reads big-endian fields. The length is tested first because Be32 does not check bounds.
Lrle2Header ParseLrle2Header(std::span<const uint8_t> bytes) {
  Lrle2Header h;
  if (bytes.size() < 16) h.error = "shorter than a header";
  else if (detail::Be32(bytes, 12) != 0) h.error = "bytes 12 to 15 are not 0";
  else {
    h.width = int32_t(detail::Be32(bytes, 0));
    h.height = int32_t(detail::Be32(bytes, 4));
    h.pixel_bytes = int32_t(detail::Be32(bytes, 8));
  }
  return h;
}

Decoded DecodeLrle2Page(StreamSpans streams, const Lrle2Format& format, std::vector<Lrle2Op>* trace) {
  Decoded result;
  try {
    const Lrle2Plan plan = MakePlan(format);
    // One stream and the four planes each start with the header; of the
    // symbol-separated streams only a CMYK page's operation stream does.
    int32_t pixel_bytes = 0;
    // Used only when pixel_bytes is set; a one-byte page with separated symbols fills two streams,
    // leaves pixel_bytes at 0 and skips the header step.
    size_t with_header = size_t(plan.active);
    if (plan.active == 1) pixel_bytes = int32_t(plan.coded_bytes.size());
    else if (plan.layout == Layout::kPlane) pixel_bytes = 1;
    else if (plan.active == 5) {
      pixel_bytes = 8;
      with_header = 1;
    }
    // A list of spans of our own, so cutting off the headers leaves the caller's spans as they
    // were.
    std::vector<std::span<const uint8_t>> bodies = detail::ActiveStreams(streams, plan.active);
    if (pixel_bytes) {
      for (size_t i = 0; i < with_header; ++i) {
        const Lrle2Header h = ParseLrle2Header(bodies[i]);
        if (!h.error.empty()) Fail("stream %d header: %s", int(i), h.error.c_str());
        if (h.width != format.width || h.height != format.height || h.pixel_bytes != pixel_bytes)
          Fail("stream %d header says %d x %d, %d bytes; expected %d x %d, %d bytes", int(i), h.width, h.height,
               h.pixel_bytes, format.width, format.height, pixel_bytes);
        bodies[i] = bodies[i].subspan(16);
      }
    }
    // Checks the geometry and makes the plan again; its errors arrive in the returned result, not
    // as exceptions.
    return DecodeLrle2(bodies, format, trace);
  } catch (const detail::Malformed& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace es2_testing
