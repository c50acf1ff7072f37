#include "alla/common/info.h"

#include <cstdlib>
#include <limits>

namespace alla {

namespace {

struct Message {
  int32_t code;
  const char* text;
};

constexpr Message kMessages[] = {
    {kOutBadPattern, "OutImageBuffer::write_line(): unknown sample pattern"},
    {kOutBadBytes, "OutImageBuffer::write_line(): callback_out returns bad bytes"},
    {kInBadPattern, "InImageBuffer::read_line(): unknown sample pattern"},
    {kInBadBytes, "InImageBuffer::read_line(): callback_in returns bad bytes"},
    {kDecBadMarkerPosition, "CoreDec::proc_terminating_marker(): bad marker position"},
    {kDecMarkerBadAlloc, "CoreDec::feed_marker(): bad alloc"},
    {kDecEarlyEoi, "CoreDec::feed_marker(): early EOI"},
    {kDecUnknownMarker, "CoreDec::feed_marker(): unknown marker"},
    {kDecNoEoi, "CoreDec::terminate(): no EOI"},
    {kDecBadAlloc, "CoreDec::CoreDec(): bad alloc"},
    {kEncUnknownComponent, "CoreEnc::encode_line(): unknown component"},
    {kEncCpyMidline, "CoreEnc::encode_line(): CPY not supprted for midline"},
    {kEncFilMidline, "CoreEnc::encode_line(): FIL not supprted for midline"},
    {kEncBadMarker, "CoreEnc::encode_line(): bad marker"},
    {kEncBadInsertMarker, "CoreEnc::insert_marker(): bad marker"},
    {kEncBadTerminator, "CoreEnc::terminate(): only EOI and EOB are acceptable"},
    {kEncBadAlloc, "CoreEnc::CoreEnc(): bad alloc"},
    {kHuffUndefinedSymbol, "HuffmanEnc::get_group(): undefined symbol"},
    {kUnknownOrderTable, "Huffman::set_order(): unknown order table"},
    {kUnknownRunTable, "Huffman::set_run(): unknown run table"},
    {kUnknownErrorTable, "Huffman::set_error(): unknown error table"},
    {kUnknownMarkerTable, "Huffman::set_marker(): unknown marker table"},
    {kUnknownTagTable, "Huffman::set_tag(): unknown tag table"},
    {kBadDiffer, "Info::set_differ(): bad differer"},
    {kBadIhdr, "Info::normalize_alla_info(): bad parameter of IHDR"},
    {kBadAprm, "Info::normalize_alla_info(): bad parameter of APRM"},
    {kBadBprm, "Info::normalize_alla_info(): bad parameter of BPRM"},
    {kNoImageBit, "Info::set_v1_default(): image_bit not stated"},
    {kRefererNotConstructed, "Referer::init_pref(): referer can't constructed"},
    {kBufferBadAlloc, "Buffer::Buffer(): bad alloc"},
    {kHuffUndefinedCode, "HuffmanDec::get_group(): undefined code"},
    {kCoreBadAlloc, "Core::Core(): bad alloc"},
    {kFlushBadBytes, "OutCodeBuffer::flush_buffer(): callback_out returns bad bytes"},
    {kWriteByteBadBytes, "CodeBuffer::write_byte(): callback_out returns bad bytes"},
    {kReadNoBytes, "CodeBuffer::read_2Bytes(): callback_in returns 0 byte"},
    {kReadOneByteLeft, "CodeBuffer::read_2Bytes(): callback_in returns 0 byte"},
    {kRucDefinedDoubly, "Lrle::apply_initial_order(): RUC defined doubly"},
    {kRefererNotInUse, "Distributor::distribute_run(): stated is no in use"},
};

// Lines wider than this are refused: every buffer size stays far inside int32.
constexpr int64_t kMaxWidth = int64_t{1} << 24;

int32_t clamp32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

bool valid_kind(int32_t k) { return (k >= 1 && k <= 32) || (k >= 128 && k <= 131) || k == 240 || k == 241; }

}  // namespace

const char* error_message(int32_t code) {
  for (const auto& m : kMessages)
    if (m.code == code) return m.text;
  return nullptr;
}

void report(ErrorRecord* error, int32_t code) {
  if (error) error->set(error_message(code), code);
}

void* allocate(const Allocator* allocator, size_t size) {
  if (!allocator || !allocator->alloc) return std::malloc(size);
  return allocator->alloc(size, allocator->alloc_data);
}

void release(const Allocator* allocator, void* block) {
  if (!allocator || !allocator->release) {
    std::free(block);
    return;
  }
  allocator->release(block, allocator->release_data);
}

Info::Info() = default;

void Info::set_image(int32_t w, int32_t h, int32_t bits) {
  width = w;
  height = h;
  image_bit = bits;
}

void Info::set_tag_format(int32_t bits, int32_t first) {
  tag_bit = bits;
  tag_first = first;
}

void Info::set_coding(int32_t run, int32_t err, int32_t marker) {
  run_table = run;
  error_table = err;
  marker_table = marker;
  if (run_table == 2 && max_run == 0) max_run = 1040;
}

void Info::set_referers(const int32_t list[5]) {
  bool ended = false;
  for (int i = 0; i < 5; ++i) {
    if (list[i] == 255) ended = true;
    referers[i] = ended ? 255 : list[i];
  }
}

void Info::set_differ(int32_t index) {
  differer = index;
  if (index < 0 || index > 4 || referers[index] == 255) report(error, kBadDiffer);
}

void Info::set_aprm(const Aprm& b) {
  max_run = b.max_run;
  for (int i = 0; i < 5; ++i) referers[i] = b.referers[i];
  differer = b.differer;
  differ_type = b.differ_type;
  tag_differ_type = b.tag_differ_type;
  run_table = b.run_table;
  error_table = b.error_table;
  marker_table = b.marker_table;
  init_tag = b.init_tag;
  init_colour = b.init_colour;
}

void Info::set_bprm(const Bprm& b) {
  h_sampling = b.h_sampling;
  v_sampling = b.v_sampling;
  sample_pattern = b.sample_pattern;
  colour_conversion = b.colour_conversion;
}

Aprm Info::aprm() const {
  Aprm b;
  b.max_run = max_run;
  for (int i = 0; i < 5; ++i) b.referers[i] = referers[i];
  b.differer = differer;
  b.differ_type = differ_type;
  b.tag_differ_type = tag_differ_type;
  b.run_table = run_table;
  b.error_table = error_table;
  b.marker_table = marker_table;
  b.init_tag = init_tag;
  b.init_colour = init_colour;
  return b;
}

Bprm Info::bprm() const { return Bprm{h_sampling, v_sampling, sample_pattern, colour_conversion}; }

void Info::set_callbacks(Callback in, void* in_data, Callback out, void* out_data) {
  callback_in = in;
  callback_out = out;
  for (int i = 0; i < 5; ++i) {
    callback_in_data[i] = in_data;
    callback_out_data[i] = out_data;
  }
}

void Info::set_stream_callbacks(Callback in, void* const in_data[5], Callback out, void* const out_data[5]) {
  callback_in = in;
  callback_out = out;
  for (int i = 0; i < 5; ++i) {
    callback_in_data[i] = in_data ? in_data[i] : nullptr;
    callback_out_data[i] = out_data ? out_data[i] : nullptr;
  }
}

void Info::set_v1_default() {
  if (image_bit == 0) {
    report(error, kNoImageBit);
    return;
  }
  if (image_bit != 1 && image_bit != 8) init_colour = 255;
  marker_table = 5;
}

void Info::set_v1_default_for_depth(bool flag) {
  set_v1_default();
  if (image_bit == 1 && flag) referers[4] = 5;
  if (image_bit == 8) referers[4] = 8;
}

void Info::set_v1_preset(int32_t kind, int32_t reference) {
  set_v1_default();
  switch (kind) {
    case 0:
    case 1:
      differ_type = 2;
      differer = 3;
      error_table = 3;
      referers[4] = reference;
      if (kind == 1) run_table = 2;
      break;
    case 3:
      run_table = 2;
      error_table = 2;
      break;
    case 4:
    case 5:
    case 6:
      referers[4] = 2;
      break;
    default:
      break;
  }
}

int32_t Info::compute_bytes_per_unit() const {
  int32_t colour;
  if (colour_conversion == 0) {
    colour = (image_bit + 7) / 8;
  } else if (h_sampling == 2 && v_sampling == 2) {
    colour = sample_pattern == 1 ? 6 : 3;
  } else if (h_sampling == 2 || v_sampling == 2) {
    colour = sample_pattern == 1 ? 4 : 2;
  } else {
    colour = 3;
  }
  return colour + (tag_bit ? 1 : 0);
}

int32_t Info::compute_units_per_line() const {
  int64_t n = width;
  if (h_sampling == 2 || v_sampling == 2) {
    n = h_sampling == 2 ? (n + 1) / 2 : n;
    if (sample_pattern == 2) n *= 2;
  }
  switch (image_bit) {
    case 1: n = (n + 7) / 8; break;
    case 2: n = (n + 3) / 4; break;
    case 4: n = (n + 1) / 2; break;
    default: break;
  }
  return clamp32(n);
}

int32_t Info::compute_pixel_bytes() const { return (tag_bit ? 1 : 0) + (image_bit + 7) / 8; }

int32_t Info::compute_pixel_bytes_per_line() const {
  int64_t w = width;
  return clamp32((tag_bit ? w : 0) + (w * image_bit + 7) / 8);
}

int32_t Info::referer_count() const {
  int32_t n = 0;
  while (n < 5 && referers[n] != 255) ++n;
  return n;
}

void Info::normalize_alla_info() {
  const int32_t limit = run_table == 1 ? 17057 : 1040;
  if (max_run == 0 || max_run > limit) max_run = limit;
  if (differ_type == 0) differ_type = 1;
  if (tag_differ_type == 0) tag_differ_type = 2;
  if (run_table == 0) run_table = 1;
  if (error_table == 0) error_table = 1;
  if (marker_table == 0) marker_table = 6;
  if (h_sampling == 0) h_sampling = 1;
  if (v_sampling == 0) v_sampling = 1;
  units_per_line = compute_units_per_line();
  bytes_per_line = clamp32(int64_t{storage_per_unit} * units_per_line);

  const bool bits_ok = image_bit == 1 || image_bit == 2 || image_bit == 4 || image_bit == 8 ||
                       image_bit == 16 || image_bit == 24 || image_bit == 32;
  // Packed pixels carry no per-pixel tag byte: such a line has no unit layout.
  if (!bits_ok || tag_bit < 0 || tag_bit > 3 || tag_first < 0 || tag_first > 1 || ihdr_option < 0 ||
      ihdr_option > 195 || width < 0 || width > kMaxWidth || (tag_bit != 0 && image_bit < 8)) {
    report(error, kBadIhdr);
    return;
  }

  // The format holds every entry after the first 255 at 255.
  const int32_t count = referer_count();
  for (int i = count; i < 5; ++i) referers[i] = 255;
  for (int i = 0; i < count; ++i) {
    if (!valid_kind(referers[i])) {
      report(error, kBadAprm);
      return;
    }
  }
  if (max_run < 1 || max_run > limit || differer < 0 || differer >= count || differ_type < 1 ||
      differ_type > 3 || tag_differ_type < 1 || tag_differ_type > 3 || run_table < 1 || run_table > 2 ||
      error_table < 1 || error_table > 4 || marker_table < 5 || marker_table > 6) {
    report(error, kBadAprm);
    return;
  }

  if (h_sampling < 1 || h_sampling > 2 || v_sampling < 1 || v_sampling > 2 || sample_pattern < 0 ||
      sample_pattern > 2 || colour_conversion < 0 || colour_conversion > 2 ||
      (sample_pattern == 0) != (colour_conversion == 0) ||
      (image_bit < 8 && (h_sampling != 1 || v_sampling != 1)) || (colour_conversion != 0 && image_bit != 24)) {
    report(error, kBadBprm);
  }
}

}  // namespace alla
