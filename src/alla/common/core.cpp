#include "alla/common/core.h"

#include "alla/decoder/core_dec.h"
#include "alla/encoder/core_enc.h"

namespace alla {

Core::Core(const Info& info) : allocator_(info.allocator) {
  void* block = allocate(allocator_, sizeof(Info));
  if (block) {
    info_ = new (block) Info(info);
    if (!info_->error) info_->error = &own_error_;
    info_->bytes_per_unit = info_->storage_per_unit = info_->compute_bytes_per_unit();
    info_->normalize_alla_info();
  }
  if (!info_ || failed(info_->error)) {
    if (info_) {
      info_->~Info();
      release(allocator_, info_);
      info_ = nullptr;
    }
    report(info.error, kCoreBadAlloc);
  }
}

Core::~Core() {
  if (info_) {
    info_->~Info();
    release(allocator_, info_);
  }
}

namespace {

int64_t round_up(int64_t n, int32_t alignment) {
  if (alignment <= 1) return n;
  return (n + alignment - 1) / alignment * alignment;
}

struct Sizes {
  int64_t line;     // bytes_per_line
  int64_t margins;  // margin_bytes
  int64_t pixel_line;
  int64_t pixel;
  int32_t units;  // units_per_line
};

Sizes sizes_for(int32_t width, int32_t image_bit, int32_t tag_bit, bool encoder) {
  Info info;
  info.set_image(width, 1, image_bit);
  if (tag_bit != 0) info.set_tag_format(tag_bit, 0);
  const int32_t bytes = info.compute_bytes_per_unit();
  int32_t storage = bytes;
  if (encoder) storage = bytes == 3 ? 4 : bytes >= 5 ? 8 : bytes;
  info.bytes_per_unit = bytes;
  info.storage_per_unit = storage;
  info.normalize_alla_info();
  return {info.bytes_per_line, int64_t{kMarginUnits} * storage, info.compute_pixel_bytes_per_line(),
          info.compute_pixel_bytes(), info.units_per_line};
}

}  // namespace

int64_t estimate_decoder_bytes(int32_t width, int32_t image_bit, int32_t tag_bit, bool with_core, bool with_separate,
                               bool five_streams, int32_t alignment) {
  const Sizes s = sizes_for(width, image_bit, tag_bit, false);
  const int64_t image = 2 * (s.line + s.margins) + (with_separate ? s.pixel_line + s.pixel : 0);
  int64_t total = round_up(sizeof(LrleDec), alignment) + round_up(sizeof(OutImageBuffer), alignment) +
                  5 * round_up(sizeof(Distributor), alignment) + round_up(image, alignment) +
                  round_up(sizeof(Info), alignment) + round_up(sizeof(HuffmanDec), alignment);
  const int streams = five_streams ? 5 : 1;
  total += streams * (round_up(sizeof(InCodeBuffer), alignment) + round_up(kCodeBufferBytes + 4, alignment));
  if (with_core) total += round_up(sizeof(CoreDec), alignment);
  return total;
}

int64_t estimate_encoder_bytes(int32_t width, int32_t image_bit, int32_t tag_bit, bool with_core, bool with_separate,
                               bool five_streams, int32_t alignment) {
  const Sizes s = sizes_for(width, image_bit, tag_bit, true);
  const int64_t image = 2 * (s.line + s.margins) + (with_separate ? s.pixel_line + s.pixel : 0);
  int64_t total = round_up(sizeof(LrleEnc), alignment) + round_up(sizeof(InImageBuffer), alignment) +
                  5 * round_up(sizeof(Predictor), alignment) + round_up(image, alignment) +
                  round_up(sizeof(Info), alignment) + round_up(sizeof(HuffmanEnc), alignment) +
                  round_up(static_cast<int64_t>(run_index_bytes(s.units)), alignment);
  const int streams = five_streams ? 5 : 1;
  total += streams * (round_up(sizeof(OutCodeBuffer), alignment) + round_up(kCodeBufferBytes + 4, alignment));
  if (with_core) total += round_up(sizeof(CoreEnc), alignment);
  return total;
}

}  // namespace alla
