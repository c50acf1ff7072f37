// Images and raster patterns: their blocks of rows, decoded and counted, and
// their drawing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "pclxl/testing/session/pxl_decompress.h"
#include "pclxl/testing/session/pxl_session.h"
#include "pclxl/testing/reader/pxl_tags.h"

namespace pxl_testing {
namespace {

// Builds images and raster patterns from their begin, read and end operations, and draws the
// images. The begin operation fills image_ with the sizes and a copy of the current colour space
// and palette; each read decodes a block, appends its rows without padding and advances next_line.
// The end operation has MakeRaster turn the rows into ARGB pixels, then stores a pattern under its
// identifier or draws an image at the cursor. One image or pattern can be open at a time, and its
// rows have to arrive in order. Depth codes 0, 1 and 2 mean 1, 4 and 8 bits a sample throughout.
int BitsOf(int depth) { return depth == 0 ? 1 : depth == 1 ? 4 : 8; }

// Compared with the padded size of a block after decompression, not with the embedded data.
constexpr size_t kMaxBlockBytes = 350000;

}  // namespace

// Handles both families of operations; `pattern` tells which one the tag belongs to.
bool Session::ImageOperation(const Operation& op) {
  const bool pattern = op.tag == kBeginRastPattern || op.tag == kReadRastPattern || op.tag == kEndRastPattern;
  if (op.tag == kBeginImage || op.tag == kBeginRastPattern) {
    if (!Expect(!image_, "inside an image or pattern", op)) return false;
    // A pattern is merely stored and so may be defined between pages.
    if (!Expect(pattern || in_page_, "outside a page", op)) return false;
    // Filled apart and moved into image_ after the last check, so a refused begin leaves no image
    // open.
    auto image = std::make_unique<ImageInProgress>();
    image->pattern = pattern;
    const Value* mapping = op.Get(aColorMapping);
    const Value* depth = op.Get(aColorDepth);
    const Value* width = op.Get(aSourceWidth);
    const Value* height = op.Get(aSourceHeight);
    const Value* dest = op.Get(aDestinationSize);
    const Value* box = op.Get(aDestinationBox);
    if (!Expect(mapping && depth && width && height && (dest || box),
                "lacks one of ColorMapping, ColorDepth, SourceWidth, SourceHeight and its destination", op))
      return false;
    image->mapping = mapping->IntAt();
    image->depth = depth->IntAt();
    image->width = width->IntAt();
    image->height = height->IntAt();
    if (!Expect(image->mapping >= 0 && image->mapping <= 1 && image->depth >= 0 && image->depth <= 2,
                "an unknown colour mapping or depth", op))
      return false;
    // The sides are tested for being positive before the conversion to size_t, which would turn a
    // negative one into a huge number; the product is formed in size_t so that it does not
    // overflow an int.
    if (!Expect(image->width > 0 && image->height > 0 &&
                    size_t(image->width) * size_t(image->height) <= options_.max_page_pixels,
                "a source size of no pixels or beyond what this reader holds", op))
      return false;
    // DestinationSize wins when both are given. A box holds two corners: 100, 50, 400, 250 gives
    // 300 by 200.
    image->dest_w = dest ? (*dest)[0] : (*box)[2] - (*box)[0];
    image->dest_h = dest ? (*dest)[1] : (*box)[3] - (*box)[1];
    // Copied, so that a change of state before the end operation does not alter how the rows are
    // read.
    image->colour_space = state_.colour_space;
    image->palette = state_.palette;
    if (image->mapping == 1) {
      const size_t entries = size_t(1) << BitsOf(image->depth);
      const size_t per = state_.colour_space == 1 ? 1 : 3;
      if (!Expect(state_.palette.size() >= std::min<size_t>(entries, 1) * per, "indexed pixels without a palette", op))
        return false;
    }
    const int components = image->mapping == 1 || image->colour_space == 1 ? 1 : 3;
    // Rounded up to whole bytes: 10 gray pixels of 1 bit take 2 bytes, and 10 colour pixels of 8
    // bits take 30.
    image->row_bytes = (size_t(image->width) * size_t(components) * size_t(BitsOf(image->depth)) + 7) / 8;
    if (pattern) {
      const Value* id = op.Get(aPatternDefineID);
      if (!Expect(id != nullptr, "lacks PatternDefineID", op)) return false;
      image->pattern_id = id->IntAt();
    }
    image_ = std::move(image);
    return true;
  }
  // Reading or ending has to match the kind that was begun. This also guarantees that image_ is
  // set when ReadImageBlock uses it.
  if (!Expect(image_ && image_->pattern == pattern, pattern ? "outside a raster pattern" : "outside an image", op))
    return false;
  if (op.tag == kReadImage || op.tag == kReadRastPattern) return ReadImageBlock(op);
  // EndImage, EndRastPattern.
  if (image_->next_line != uint32_t(image_->height)) {
    if (options_.mode == Mode::kStrict)
      return Fail(DescribeOperator(op.tag) + ": " + std::to_string(image_->next_line) + " of " +
                      std::to_string(image_->height) + " rows were sent",
                  op.offset);
    // MakeRaster reads every row up to the height, so rows that were not sent are filled up. All
    // bits set means white for direct samples and the highest index for indexed ones.
    image_->rows.resize(image_->row_bytes * size_t(image_->height), 0xFF);
  }
  std::shared_ptr<Raster> raster = MakeRaster(*image_);
  if (pattern) {
    // Defining an identifier again replaces its raster; a Source that still shares the earlier one
    // keeps it alive.
    patterns_[image_->pattern_id] = raster;
    pattern_sizes_[image_->pattern_id] = {image_->dest_w, image_->dest_h};
  } else if (cr_) {
    // Without a cairo context the image has still been decoded and checked.
    DrawImage(*raster, image_->dest_w, image_->dest_h);
  }
  image_.reset();
  return true;
}

bool Session::ReadImageBlock(const Operation& op) {
  ImageInProgress& image = *image_;
  const Value* start = op.Get(aStartLine);
  const Value* height = op.Get(aBlockHeight);
  const Value* compress = op.Get(aCompressMode);
  if (!Expect(start && height && compress, "lacks StartLine, BlockHeight or CompressMode", op)) return false;
  // Blocks follow each other without gap or overlap: after 64 rows the next block has to start at
  // 64. This is why rows can simply be appended.
  if (!Expect((*start)[0] == image.next_line,
              "StartLine " + std::to_string(start->IntAt()) + " where row " + std::to_string(image.next_line) +
                  " is next",
              op))
    return false;
  // A negative height becomes 0 and is refused below instead of wrapping to a huge count.
  const size_t rows = size_t(std::max(height->IntAt(), 0));
  if (!Expect(rows > 0 && image.next_line + rows <= size_t(image.height), "a BlockHeight past the image's rows", op))
    return false;
  const int pad = op.Get(aPadBytesMultiple) ? op.Get(aPadBytesMultiple)->IntAt() : 4;
  if (!Expect(pad >= 1 && pad <= 4, "a PadBytesMultiple outside 1 to 4", op)) return false;
  // Rounds a row up to the multiple, 4 when none is given: 30 bytes become 32, so 10 rows need
  // 320.
  const size_t padded = (image.row_bytes + size_t(pad) - 1) / size_t(pad) * size_t(pad);
  const size_t need = rows * padded;
  const bool strict = options_.mode == Mode::kStrict;
  // The module splits images into blocks of at most 350,000 raw bytes; a
  // JPEG block is the whole image.
  if (strict && (*compress)[0] != 2 && !Expect(need <= kMaxBlockBytes, "a block of " + std::to_string(need) + " raw bytes, more than 350,000", op))
    return false;
  // Used by modes 0 and 1, whose padding is removed after the switch; modes 2 and 3 append their
  // own rows and return.
  std::vector<uint8_t> block;  // padded rows
  std::string why;
  switch (compress->IntAt()) {
    case 0:
      // Outside strict mode surplus bytes are ignored, but too few fail in both modes.
      if (!Expect(strict ? op.data.size() == need : op.data.size() >= need,
                  std::to_string(op.data.size()) + " bytes of data for " + std::to_string(need), op))
        return false;
      block.assign(op.data.begin(), op.data.begin() + ptrdiff_t(need));
      break;
    case 1:
      if (!UnpackBits(op.data, need, &block, &why)) return Fail(DescribeOperator(op.tag) + ": " + why, op.offset);
      if (!Expect(block.size() == need,
                  "run-length data decodes to " + std::to_string(block.size()) + " bytes for " + std::to_string(need), op))
        return false;
      break;
    case 3: {
      std::vector<uint8_t> unpadded;
      size_t used = 0;
      // Decoded with the unpadded row length, so the rows are appended whole. The seed row belongs
      // to the image, not to this call.
      if (!DeltaRowDecode(op.data, image.row_bytes, rows, &image.seed, &unpadded, &used, &why))
        return Fail(DescribeOperator(op.tag) + ": " + why, op.offset);
      if (strict && !Expect(used == op.data.size(), "delta-row data longer than its rows", op)) return false;
      image.rows.insert(image.rows.end(), unpadded.begin(), unpadded.end());
      image.next_line += uint32_t(rows);
      return true;
    }
    case 2: {
      JpegPicture picture;
      if (!DecodeJpeg(op.data, size_t(image.width) * rows, &picture, &why))
        return Fail(DescribeOperator(op.tag) + ": " + why, op.offset);
      const int components = image.colour_space == 1 ? 1 : 3;
      // The picture has to agree with direct 8-bit samples, the image's width and this block's
      // rows, since its pixels are appended as they are and later read by row_bytes.
      if (!Expect(image.mapping == 0 && image.depth == 2 && picture.width == image.width &&
                      size_t(picture.height) == rows && picture.components == components,
                  "JPEG data of another size or colour than its image", op))
        return false;
      image.rows.insert(image.rows.end(), picture.pixels.begin(), picture.pixels.end());
      image.next_line += uint32_t(rows);
      return true;
    }
    default:
      return Fail(DescribeOperator(op.tag) + ": an unknown CompressMode", op.offset);
  }
  // Takes row_bytes from each padded row: with 30 bytes padded to 32, the second row starts at 32
  // and its last 2 bytes are dropped.
  for (size_t r = 0; r < rows; ++r)
    image.rows.insert(image.rows.end(), block.begin() + ptrdiff_t(r * padded),
                      block.begin() + ptrdiff_t(r * padded + image.row_bytes));
  image.next_line += uint32_t(rows);
  return true;
}

// Needs rows for the full height, which the end operation ensures. Alpha is either 0 or 255, so
// the pixels need no multiplication to be premultiplied.
std::shared_ptr<Raster> Session::MakeRaster(const ImageInProgress& image) const {
  auto raster = std::make_shared<Raster>();
  raster->width = image.width;
  raster->height = image.height;
  raster->argb.resize(size_t(image.width) * size_t(image.height));
  const int bits = BitsOf(image.depth);
  const bool gray = image.colour_space == 1;
  const size_t per = gray ? 1 : 3;
  // Samples are packed from the high bit down: 4-bit sample 1 is the low half of byte 0, and 1-bit
  // sample 10 is bit 5 of byte 1.
  auto sample = [&](const uint8_t* row, size_t index) -> uint32_t {
    const size_t bit = index * size_t(bits);
    const uint32_t v = bits == 8 ? row[index] : (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
    return v;
  };
  // Stretches a sample to 0 to 255: the 4-bit value 5 becomes 5 * 255 / 15 = 85. Palette indexes
  // are not scaled.
  auto scale = [&](uint32_t v) -> uint32_t { return bits == 8 ? v : v * 255 / ((1u << bits) - 1); };
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.rows.data() + size_t(y) * image.row_bytes;
    for (int x = 0; x < image.width; ++x) {
      uint32_t r, g, b;
      if (image.mapping == 1) {
        const size_t at = size_t(sample(row, size_t(x))) * per;
        if (at + per <= image.palette.size()) {
          r = image.palette[at];
          // The offset is 0 for a gray palette and 1 for a colour one, so a gray entry fills all
          // three channels without a case of its own.
          g = image.palette[at + (per - 1) / 2];
          b = image.palette[at + per - 1];
        } else {
          // An index beyond the palette's end shows black.
          r = g = b = 0;
        }
      } else if (gray) {
        r = g = b = scale(sample(row, size_t(x)));
      } else {
        r = scale(sample(row, size_t(x) * 3));
        g = scale(sample(row, size_t(x) * 3 + 1));
        b = scale(sample(row, size_t(x) * 3 + 2));
      }
      const uint32_t rgb = r << 16 | g << 8 | b;
      // In an image exactly white pixels turn transparent when source_tx is 1, as it stands at the
      // end operation; 0xFFFFFE stays opaque. A pattern's raster keeps its white.
      const bool clear = !image.pattern && state_.source_tx == 1 && rgb == 0xFFFFFF;
      raster->argb[size_t(y) * size_t(image.width) + size_t(x)] = clear ? 0 : 0xFF000000u | rgb;
    }
  }
  return raster;
}

Raster CairoSized(const Raster& raster) {
  constexpr int kMaxSide = 32767;
  if (raster.width <= kMaxSide && raster.height <= kMaxSide) return raster;
  Raster out;
  out.width = std::min(raster.width, kMaxSide);
  out.height = std::min(raster.height, kMaxSide);
  out.argb.resize(size_t(out.width) * size_t(out.height));
  for (int y = 0; y < out.height; ++y) {
    // Each side is reduced by itself: at a height of 65,534, output row y takes source row 2y. The
    // products are formed in size_t, as they can exceed an int.
    const size_t sy = size_t(y) * size_t(raster.height) / size_t(out.height);
    for (int x = 0; x < out.width; ++x)
      out.argb[size_t(y) * size_t(out.width) + size_t(x)] =
          raster.argb[sy * size_t(raster.width) + size_t(x) * size_t(raster.width) / size_t(out.width)];
  }
  return out;
}

void Session::DrawImage(const Raster& source, double dest_w, double dest_h) {
  // Zero, subnormal, infinite and NaN sizes stop here, as a scale that cannot be inverted would
  // put the cairo context into an error state. A negative size passes and mirrors the image.
  if (!std::isnormal(dest_w) || !std::isnormal(dest_h)) return;  // an empty destination shows nothing
  const Raster raster = CairoSized(source);
  // cairo wants writable memory and does not copy it, so this vector has to outlive the surface
  // made on it.
  std::vector<uint32_t> pixels = raster.argb;
  cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                               CAIRO_FORMAT_ARGB32, raster.width, raster.height,
                                                               raster.width * 4);
  // cairo_save does not cover the current path, so the session's path is set aside and put back at
  // the end.
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_save(cr_);
  cairo_new_path(cr_);
  const bool copy = RopIsCopy(true);
  // A raster pattern brush is P pixel by pixel: painted over the image's
  // place, anchored on the page as a fill's would be.
  cairo_pattern_t* brush = nullptr;
  // Done before the translation and scaling below, which would otherwise stretch the pattern along
  // with the image.
  if (!copy && state_.brush.kind == 2) {
    cairo_push_group(cr_);
    ApplySource(state_.brush);
    cairo_rectangle(cr_, cursor_x_, cursor_y_, dest_w, dest_h);
    cairo_fill(cr_);
    brush = cairo_pop_group(cr_);
  }
  cairo_translate(cr_, cursor_x_, cursor_y_);
  // Uses the size of the raster drawn, so a sampled-down copy still fills the destination: 200
  // pixels over 600 units makes each 3 units wide.
  cairo_scale(cr_, dest_w / raster.width, dest_h / raster.height);
  // The group keeps the image's pixels apart from the page, so that ApplyRop can combine the two.
  if (!copy) cairo_push_group(cr_);
  cairo_set_source_surface(cr_, image, 0, 0);
  // The filter belongs to the source pattern, so it has to be set after the source is.
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr_, 0, 0, raster.width, raster.height);
  cairo_fill(cr_);
  if (!copy) {
    cairo_pattern_t* group = cairo_pop_group(cr_);
    ApplyRop(group, true, brush);
    cairo_pattern_destroy(group);
  }
  if (brush != nullptr) cairo_pattern_destroy(brush);
  cairo_restore(cr_);
  cairo_new_path(cr_);
  // Appended after the restore, under the same transform it was copied with, so its points return
  // to their places.
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
  cairo_surface_destroy(image);
}

}  // namespace pxl_testing
