// The composer's path, drawing, image and glyph operations.
#include <algorithm>
#include <cstring>
#include <utility>
#include <new>
#include <vector>

#include "module/graphics/composer_record.h"
#include "module/graphics/image_decode.h"

using namespace composer;

namespace {

// Sends path, drawing and image operations to the library, to the command records or to both, as
// the Route of the current output mode decides. Path operations also maintain the current point in
// the composer, which is known only while it is a whole pixel. An image takes several calls: its
// header goes through Collect into composer->pendingImage, ComposerImageData adds pieces until the
// announced length is reached, and SendCollected then sends the whole and the collector is
// cleared. Operations return 0 or -1, and in an idle mode the drawing operations succeed without
// doing anything.
void ForgetPoint(PageComposer* composer) { composer->pointKnown = 0; }

void KeepPoint(PageComposer* composer, int32_t x, int32_t y) {
  composer->pointKnown = 1;
  composer->pointX = x;
  composer->pointY = y;
}

// What the collector sets aside before the data of a header arrive.
constexpr uint64_t kCollectReserve = uint64_t{1} << 20;

// `call` points to a member of the function table, not to a function, so the entry is looked up in
// the session's table only when the library is really called. The temporary Record lives until its
// Result has been read and then switches the channel back to raw.
int SendBare(PageComposer* composer, uint16_t opcode, int (*RQFunctionTable::*call)(RQ_Handle*)) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  return Send(
      route, [&] { return (route.Rq().*call)(route.Handle()); },
      [&] { return Record(route.state, opcode).Result(); });
}

// Undoes the count Collect made for a waiting image. The kind tells whether there was one, so
// clearing an empty collector leaves liveBlocks alone.
void ClearCollector(OutputState* state, ImageDataCollector& collector) {
  if (collector.kind != kCollectNone && state->liveBlocks > 0) --state->liveBlocks;
  collector = ImageDataCollector{};
}

// Keeps a header as plain bytes, so one collector can hold either a mask or an image header. The
// type must be trivially copyable.
template <typename T>
std::vector<uint8_t> HeaderBytes(const T& header) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &header, sizeof(T));
  return bytes;
}

// The caller must pick T by collector.kind: the copy takes sizeof(T) bytes and checks neither the
// kind nor the size.
template <typename T>
T HeaderOf(const ImageDataCollector& collector) {
  T header;
  std::memcpy(&header, collector.header.data(), sizeof(T));
  return header;
}

// Both ends count: formats 8 to 11 carry a palette, and for any other format the palette fields
// stay out of the record.
bool PaletteFormat(uint8_t format) { return format >= 8 && format <= 11; }

// Needs the complete data in the buffer, as the library takes them in one block.
int DrawCollectedMask(const Route& route, const ImageDataCollector& collector) {
  const auto h = HeaderOf<ComposerMaskHeader>(collector);
  const auto& m = h.matrix;
  return route.Rq().DrawImageMask(route.Handle(), h.x, h.y, m[0], m[1], m[2], m[3], m[4], m[5],
                                  static_cast<int16_t>(h.width), static_cast<int16_t>(h.height), h.polarity,
                                  static_cast<int>(h.dataLength), collector.buffer.data());
}

// Mask and image data share one buffer, the mask first. With a maskLength of 100 and a dataLength
// of 300, the mask starts at byte 0 and the image at byte 100. Without a mask the length counts as
// 0, whatever the header says, so the image starts at byte 0.
int DrawCollectedImage(const Route& route, const ImageDataCollector& collector) {
  const auto h = HeaderOf<ComposerImageHeader>(collector);
  const auto& m = h.matrix;
  const bool mask = h.maskKind == 2;
  const bool image = h.imageKind == 2;
  const uint32_t maskLength = mask ? h.maskLength : 0;
  const uint8_t* data = collector.buffer.data();
  return route.Rq().DrawImage(route.Handle(), h.x, h.y, m[0], m[1], m[2], m[3], m[4], m[5],
                              static_cast<int16_t>(h.width), static_cast<int16_t>(h.height), mask ? 1 : 0,
                              h.maskFormat, static_cast<int>(maskLength), image ? 1 : 0, h.colourFormat,
                              h.paletteBits, h.paletteCount, h.paletteLength,
                              collector.palette.empty() ? nullptr : collector.palette.data(), h.imageFlag,
                              h.bitsPerComponent, h.compression, image ? h.dataLength : 0,
                              mask ? data : nullptr, image ? data + maskLength : nullptr, nullptr);
}

// The operand order is the record's format. Here the size and polarity come before the matrix,
// while the image record has the matrix first.
int WriteMaskRecord(OutputState* state, const ComposerMaskHeader& header) {
  Record record(state, Op('C', 'p'));
  record.Real(header.x).Real(header.y).Word(header.width).Word(header.height).Byte(header.polarity);
  for (float v : header.matrix) record.Real(v);
  record.Long(static_cast<int32_t>(header.dataLength));
  return record.Result();
}

// Both kind bytes are written in every case, and the fields after each one only when that kind is
// 2, so the length of the record depends on them. The palette must hold at least paletteLength
// bytes when the format has one.
int WriteImageRecord(OutputState* state, const ComposerImageHeader& header, const std::vector<uint8_t>& palette) {
  const bool mask = header.maskKind == 2;
  const bool image = header.imageKind == 2;
  Record record(state, Op('C', 'q'));
  record.Real(header.x).Real(header.y);
  for (float v : header.matrix) record.Real(v);
  record.Word(header.width).Word(header.height).Byte(header.maskKind);
  if (mask) record.Byte(header.maskFormat).Long(static_cast<int32_t>(header.maskLength));
  record.Byte(header.imageKind);
  if (image) {
    record.Byte(header.colourFormat);
    if (PaletteFormat(header.colourFormat)) {
      record.Byte(header.paletteBits).Word(header.paletteCount).Word(header.paletteLength);
      record.Bytes(header.paletteLength, palette.data());
    }
    record.Byte(header.imageFlag).Byte(header.bitsPerComponent).Byte(header.compression);
    record.Long(static_cast<int32_t>(header.dataLength));
  }
  return record.Result();
}

// The record of a complete image: its header, then the data that waited
// and the last piece, which is not copied when only records are written.
int WriteCollected(OutputState* state, const ImageDataCollector& collector, const uint8_t* last,
                   uint32_t lastLength) {
  const int header = collector.kind == kCollectMask
                         ? WriteMaskRecord(state, HeaderOf<ComposerMaskHeader>(collector))
                         : WriteImageRecord(state, HeaderOf<ComposerImageHeader>(collector), collector.palette);
  // A failed header stops here, so no data follow a broken record. The Record inside the two
  // writers has set the channel back to raw on its way out, which is why it is selected again for
  // the data.
  if (header != 0) return -1;
  // The data follow their header record as raw bytes.
  SetOutputChannel(state, OutputChannel::kCommands);
  const auto held = static_cast<uint32_t>(collector.buffer.size());
  // OutputWriteBytes answers with the number of bytes written, so anything but the full length
  // counts as a failure.
  int result = OutputWriteBytes(state, held, collector.buffer.data()) == static_cast<int>(held) ? 0 : -1;
  if (result == 0 && lastLength > 0 && OutputWriteBytes(state, lastLength, last) != static_cast<int>(lastLength))
    result = -1;
  // Reached after a failed write too, so later output does not end up on the commands channel.
  SetOutputChannel(state, OutputChannel::kRaw);
  return result;
}

// The library call and the record of an image whose data are complete;
// `last` is the piece that completed it, already in the buffer when the
// library is called.
int SendCollected(const Route& route, const ImageDataCollector& collector, const uint8_t* last, uint32_t lastLength) {
  // When the mode calls the library, the buffer already contains the last piece, and passing it on
  // again would write it twice. In a mode that only records, the piece is still with the caller
  // and is written after the buffer.
  return Send(
      route,
      [&] {
        return collector.kind == kCollectMask ? DrawCollectedMask(route, collector) : DrawCollectedImage(route, collector);
      },
      [&] { return route.call ? WriteCollected(route.state, collector, nullptr, 0)
                              : WriteCollected(route.state, collector, last, lastLength); });
}

bool CollectingCompressed(const ImageDataCollector& collector) {
  return collector.kind == kCollectImage && IsCompressedImageData(HeaderOf<ComposerImageHeader>(collector).compression);
}

// A JPEG or PNG image, complete in the buffer, becomes the RGB rows the
// library draws: its header then announces them uncompressed, and the page
// store keeps them so. False for a file that does not decode.
bool DecodeCollected(ImageDataCollector& collector) {
  // Works on a copy of the header, so the collector's own header changes only after everything
  // else has succeeded. After a false result the buffer may already have been cut, and the caller
  // has to clear the collector.
  auto header = HeaderOf<ComposerImageHeader>(collector);
  // The mask stands in front of the compressed file and is not part of it, so decoding starts
  // behind it.
  const size_t maskLength = header.maskKind == 2 ? header.maskLength : 0;
  std::vector<uint8_t> rows;
  if (collector.buffer.size() < maskLength ||
      !DecodeImageData(header.compression, collector.buffer.data() + maskLength, collector.buffer.size() - maskLength,
                       header.width, header.height, &rows))
    return false;
  header.colourFormat = kDecodedColourFormat;
  header.paletteBits = 0;
  header.paletteCount = 0;
  header.paletteLength = 0;
  header.bitsPerComponent = 8;
  header.compression = kDecodedCompression;
  header.dataLength = static_cast<uint32_t>(rows.size());
  try {
    // Cuts the file off behind the mask and puts the rows in its place, which keeps the layout of
    // mask first, image second.
    collector.buffer.resize(maskLength);
    collector.buffer.insert(collector.buffer.end(), rows.begin(), rows.end());
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The library call and the record both read their lengths and formats from these bytes, so they
  // must describe the rows before SendCollected runs.
  collector.header = HeaderBytes(header);
  collector.palette.clear();
  return true;
}

// A mask or image header waits for its data; with no data expected it is
// sent at once.
int Collect(const Route& route, PageComposer* composer, int16_t kind, std::vector<uint8_t> header,
            const uint8_t* palette, uint16_t paletteLength, uint64_t expected) {
  ImageDataCollector& collector = composer->pendingImage;
  // Comes before the checks, so a refused header also drops an unfinished image, and data that
  // follow cannot be added to the old one.
  ClearCollector(route.state, collector);
  if (!route.valid) return -1;
  // No record can carry more: the player refuses it.
  if (expected > 0x7FFFFFFFu) return -1;
  try {
    collector.header = std::move(header);
    if (palette != nullptr) collector.palette.assign(palette, palette + paletteLength);
    // The buffer grows as the data arrive: the size a header announces is
    // not memory anyone has sent yet. Records take data that come whole
    // straight from the caller, so only the library's way sets any aside.
    if (route.call) collector.buffer.reserve(static_cast<size_t>(std::min<uint64_t>(expected, kCollectReserve)));
  } catch (const std::bad_alloc&) {
    // The kind is not set and liveBlocks not raised yet, so a plain reset is enough.
    collector = ImageDataCollector{};
    return -1;
  }
  // Set only once the allocations have succeeded, together with the liveBlocks count, so that each
  // count has a kind by which ClearCollector can take it back.
  collector.kind = kind;
  collector.expected = static_cast<uint32_t>(expected);
  ++route.state->liveBlocks;
  if (expected > 0) return 0;
  // Nothing more will arrive, for example when neither maskKind nor imageKind is 2, so waiting
  // would leave the image pending.
  const int r = SendCollected(route, collector, nullptr, 0);
  ClearCollector(route.state, collector);
  return r;
}

}  // namespace

// The point is forgotten before the mode is looked at, so it is gone even when the operation is
// idle or fails. Closing and drawing the path do the same.
int ComposerInitPath(PageComposer* composer) {
  if (composer == nullptr) return -1;
  ForgetPoint(composer);
  return SendBare(composer, Op('B', 'A'), &RQFunctionTable::InitPath);
}

int ComposerClosePath(PageComposer* composer) {
  if (composer == nullptr) return -1;
  ForgetPoint(composer);
  return SendBare(composer, Op('B', 'C'), &RQFunctionTable::ClosePath);
}

int ComposerDrawPath(PageComposer* composer) {
  if (composer == nullptr) return -1;
  ForgetPoint(composer);
  return SendBare(composer, Op('B', 'D'), &RQFunctionTable::DrawPath);
}

// The library gets reals in either case; only the record has a short form.
int ComposerMovePoint(PageComposer* composer, FixPoint point) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  // In 28.4 units an x of 160 is pixel 10 and fits a word, while 168 is 10.5 and does not. One
  // such coordinate turns both operands, and the opcode, to the real form.
  const bool words = FixFitsWord(point.x) && FixFitsWord(point.y);
  const int r = Send(
      route, [&] { return route.Rq().MovePoint(route.Handle(), FixToReal(point.x), FixToReal(point.y)); },
      [&] {
        Record record(route.state, words ? Op('B', 'B') : Op('B', 'b'));
        if (words) record.Word(static_cast<uint32_t>(point.x / 16)).Word(static_cast<uint32_t>(point.y / 16));
        else record.Real(FixToReal(point.x)).Real(FixToReal(point.y));
        return record.Result();
      });
  // A failed move leaves the earlier point as it was. The division by 16 is exact, because words
  // means there is no fraction.
  if (r == 0) words ? KeepPoint(composer, point.x / 16, point.y / 16) : ForgetPoint(composer);
  return r;
}

// An empty list is valid, even with null points: the call and the record still go out with a count
// of 0, and the current point stays.
int ComposerAddLinePath(PageComposer* composer, uint16_t count, const FixPoint* points) {
  const Route route = RouteOf(composer);
  if (!route.state || (points == nullptr && count > 0)) return -1;
  if (route.Idle()) return 0;
  bool words = true;
  // The record has one opcode for all its points, so a single point with a fraction makes every
  // point real.
  for (uint16_t i = 0; i < count; ++i) words = words && FixFitsWord(points[i].x) && FixFitsWord(points[i].y);
  std::vector<float> reals;
  try {
    // Filled even when the record uses words, because the library call takes its points as x, y
    // pairs of floats.
    reals.resize(2u * count);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (uint16_t i = 0; i < count; ++i) {
    reals[2u * i] = FixToReal(points[i].x);
    reals[2u * i + 1] = FixToReal(points[i].y);
  }
  const int r = Send(
      route, [&] { return route.Rq().AddLinePath(route.Handle(), count, reals.data()); },
      [&] {
        Record record(route.state, words ? Op('B', 'P') : Op('B', 'p'));
        record.Word(count);
        for (uint16_t i = 0; i < count; ++i) {
          if (words) record.Word(static_cast<uint32_t>(points[i].x / 16)).Word(static_cast<uint32_t>(points[i].y / 16));
          else record.Real(reals[2u * i]).Real(reals[2u * i + 1]);
        }
        return record.Result();
      });
  if (r == 0) {
    // The line ends at its last point, which becomes the current one. With a fraction in any point
    // of the list it is forgotten, even if the last point is whole.
    if (words && count > 0) KeepPoint(composer, points[count - 1].x / 16, points[count - 1].y / 16);
    else if (!words) ForgetPoint(composer);
  }
  return r;
}

// Has no word form: the record carries reals even for whole pixels. With no segments the library
// call is skipped and counts as a success, but the record is still written.
int ComposerAddBezierPath(PageComposer* composer, uint16_t segments, const FixPoint* points) {
  const Route route = RouteOf(composer);
  if (!route.state || (points == nullptr && segments > 0)) return -1;
  if (route.Idle()) return 0;
  // Each segment takes three points, so `points` must hold 3 * segments of them: 2 segments read 6
  // points and produce 12 floats.
  const size_t pointCount = 3u * segments;
  std::vector<float> reals;
  try {
    reals.resize(2 * pointCount);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (size_t i = 0; i < pointCount; ++i) {
    reals[2 * i] = FixToReal(points[i].x);
    reals[2 * i + 1] = FixToReal(points[i].y);
  }
  const int r = Send(
      route,
      [&] { return segments == 0 ? 0 : route.Rq().AddBezierPath(route.Handle(), segments, reals.data()); },
      [&] {
        Record record(route.state, Op('B', 'u'));
        record.Word(segments);
        for (float v : reals) record.Real(v);
        return record.Result();
      });
  // Unlike a line, a curve drops the current point whether it was sent or failed.
  ForgetPoint(composer);
  return r;
}

int ComposerDrawRectangleInts(PageComposer* composer, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  // One corner outside the word range, say an x1 of 40000, turns all four operands to reals and
  // changes the opcode with them.
  const bool words = FitsWord(x0) && FitsWord(y0) && FitsWord(x1) && FitsWord(y1);
  const float r[4] = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1)};
  return Send(
      route, [&] { return route.Rq().DrawRectangle(route.Handle(), r[0], r[1], r[2], r[3], 1); },
      [&] {
        Record record(route.state, words ? Op('C', 'G') : Op('C', 'g'));
        for (int32_t v : {x0, y0, x1, y1}) words ? record.Word(static_cast<uint32_t>(v)) : record.Real(static_cast<float>(v));
        return record.Result();
      });
}

// The same two records as the whole-number version, from 28.4 corners: a fraction in any of the
// four values selects the real form.
int ComposerDrawRectangle(PageComposer* composer, FixPoint topLeft, FixPoint bottomRight) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  const int32_t fix[4] = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  bool words = true;
  for (int32_t v : fix) words = words && FixFitsWord(v);
  return Send(
      route,
      [&] {
        return route.Rq().DrawRectangle(route.Handle(), FixToReal(fix[0]), FixToReal(fix[1]), FixToReal(fix[2]),
                                        FixToReal(fix[3]), 1);
      },
      [&] {
        Record record(route.state, words ? Op('C', 'G') : Op('C', 'g'));
        for (int32_t v : fix) words ? record.Word(static_cast<uint32_t>(v / 16)) : record.Real(FixToReal(v));
        return record.Result();
      });
}

// The six values pass through in the caller's order, to the library and to the record alike.
int ComposerDrawEllipseArc(PageComposer* composer, const float values[6]) {
  const Route route = RouteOf(composer);
  if (!route.state || values == nullptr) return -1;
  if (route.Idle()) return 0;
  return Send(
      route,
      [&] {
        return route.Rq().DrawEllipseArc(route.Handle(), values[0], values[1], values[2], values[3], values[4],
                                         values[5]);
      },
      [&] {
        Record record(route.state, Op('C', 'c'));
        for (int i = 0; i < 6; ++i) record.Real(values[i]);
        return record.Result();
      });
}

// Draws nothing yet unless dataLength is 0; otherwise the mask goes out when ComposerImageData has
// delivered that many bytes.
int ComposerDrawImageMask(PageComposer* composer, const ComposerMaskHeader& header) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  return Collect(route, composer, kCollectMask, HeaderBytes(header), nullptr, 0, header.dataLength);
}

int ComposerDrawImage(PageComposer* composer, const ComposerImageHeader& header) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  const bool mask = header.maskKind == 2;
  const bool image = header.imageKind == 2;
  const bool palette = image && PaletteFormat(header.colourFormat);
  // Refused here because Collect would take the null pointer for an image without a palette. The
  // waiting image is dropped, just as Collect would have done.
  if (palette && header.paletteLength > 0 && header.palette == nullptr) {
    ClearCollector(route.state, composer->pendingImage);
    return -1;
  }
  // Added in 64 bits, so two large lengths cannot wrap to a small sum before Collect compares it
  // with its limit. A part whose kind is not 2 adds nothing.
  const uint64_t expected = (mask ? uint64_t{header.maskLength} : 0) + (image ? uint64_t{header.dataLength} : 0);
  ComposerImageHeader copy = header;
  copy.palette = nullptr;  // the collector keeps its own copy
  return Collect(route, composer, kCollectImage, HeaderBytes(copy), palette ? header.palette : nullptr,
                 palette ? header.paletteLength : 0, expected);
}

// Takes the data in pieces of any size, mask bytes first. A call without a waiting header fails.
int ComposerImageData(PageComposer* composer, const uint8_t* bytes, uint32_t length) {
  const Route route = RouteOf(composer);
  if (!route.state || (bytes == nullptr && length > 0)) return -1;
  if (route.Idle()) return 0;
  ImageDataCollector& collector = composer->pendingImage;
  if (collector.kind == kCollectNone) return -1;
  // Too much data drops the whole image: with 100 bytes expected and 90 collected, a piece of 20
  // is refused and later pieces fail too. The sum is made in 64 bits so that it cannot wrap.
  if (uint64_t{collector.collected} + length > collector.expected) {
    ClearCollector(route.state, collector);
    return -1;
  }
  const bool complete = collector.collected + length == collector.expected;
  const bool compressed = CollectingCompressed(collector);
  // The library takes the data in one block; records take the last piece
  // straight from the caller, unless it is decoded first.
  if (!complete || route.call || compressed) {
    try {
      collector.buffer.insert(collector.buffer.end(), bytes, bytes + length);
    } catch (const std::bad_alloc&) {
      ClearCollector(route.state, collector);
      return -1;
    }
  }
  collector.collected += length;
  if (!complete) return 0;
  if (compressed) {
    // A damaged file fails its image only; the page goes on without it.
    if (!DecodeCollected(collector)) {
      ClearCollector(route.state, collector);
      return -1;
    }
    // The decoded rows are all in the buffer now; the caller's piece belongs to the compressed
    // file and must not be written after them.
    bytes = nullptr;
    length = 0;
  }
  const int r = SendCollected(route, collector, bytes, length);
  // The image is finished whether or not it could be sent, so a failed one cannot be completed
  // again.
  ClearCollector(route.state, collector);
  return r;
}

// Does not ask whether the mode is idle, so a waiting image is released in any mode. With none
// waiting it still returns 0.
int ComposerCancelImage(PageComposer* composer) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  ClearCollector(route.state, composer->pendingImage);
  return 0;
}
