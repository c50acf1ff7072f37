// Paths as the drawing calls bring them: any coordinates (not finite, huge,
// repeated), any graphics state, then filled and stroked on a small page.
// Every call must come back, in bounded time, without a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Imager/Path/shapes/ellipse_shapes.h"
#include "Imager/Path/img_path.h"
#include "Imager/Path/shapes/shapes.h"
#include "Imager/Path/testing/raster_page.h"

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool empty() const { return at >= size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  // Takes three bytes for a small number and five for raw bits, selector included. An exhausted
  // input gives 0.0.
  float number() {
    // Small coordinates most of the time; raw bits (NaN, infinities, huge)
    // when the selector says so.
    const uint8_t how = byte();
    if (how & 0x80) {
      uint32_t bits = 0;
      for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    // A signed 16-bit value in steps of 1/64, so from -512 to just under 512: 320 becomes 5.0.
    // Many points therefore fall outside the 96 by 64 page.
    return static_cast<float>(static_cast<int16_t>(byte() << 8 | byte())) / 64.0f;
  }
  // A braced list is evaluated left to right, so the two reads keep their order.
  IMG_Point point() { return {number(), number()}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  Reader in{data, size};
  velgfx::testing::RasterPage page(96, 64, 4u << 20);
  IMG_GraphicsContext& gc = page.gc();
  const uint8_t flags = in.byte();
  // One byte sets several fields: bit 0 the rop code, bit 1 the fill rule, bits 2-3 the cap, bits
  // 4-5 the join, bit 6 stroke adjustment, bit 7 both graphic modes. Cap and join wrap 3 to 0, so
  // 0x2C gives cap 0 and join 2.
  gc.ropCode = flags & 1 ? 6 : 13;
  gc.fillRule = flags >> 1 & 1;
  gc.lineCap = (flags >> 2 & 3) % 3;
  gc.lineJoin = (flags >> 4 & 3) % 3;
  gc.adjustStroke = flags >> 6 & 1;
  gc.graphicModeFill = gc.graphicModeLine = flags >> 7;
  gc.lineType = in.byte() % 7;
  gc.lineWidth = in.number();
  gc.miterLimit = in.number();
  gc.dashOffset = in.number();
  float dashes[4];
  // At most four, the size of dashes. The context keeps a pointer to that local array, so it has
  // to outlive every drawing call below.
  gc.dashCount = in.byte() % 5;
  for (int i = 0; i < gc.dashCount; ++i) dashes[i] = in.number();
  gc.dashArray = dashes;
  if (in.byte() & 1) gc.ctm = {in.number(), in.number(), in.number(), in.number(), in.number(), in.number()};

  IMG_Path* path = IMG_Path_Create(page.context(), &gc);
  if (!path) return 0;
  std::vector<IMG_Point> points;
  for (int op = 0; op < 64 && !in.empty(); ++op) {
    // Bits 0-2 choose the operation, bits 3-5 the count less one, bit 6 the transform flag; bit 7
    // picks a shape variant. For example 0x52 is a curve with count 3, hence nine points,
    // transformed.
    const uint8_t code = in.byte();
    const int32_t count = 1 + (code >> 3 & 7);
    points.clear();
    // Points are read even for operations that ignore them, and there is at least one, so
    // points[0] exists in the shape cases.
    for (int32_t i = 0; i < (code % 8 == 2 ? 3 * count : count); ++i) points.push_back(in.point());
    const int32_t transform = code >> 6 & 1;
    switch (code % 8) {
      case 0:
        IMG_Path_MoveTo(path, points.data(), count, transform);
        break;
      case 1:
        IMG_Path_LineTo(path, points.data(), count, transform);
        break;
      case 2:
        IMG_Path_CurveTo(path, points.data(), 3 * count, transform);
        break;
      case 3:
        IMG_Path_Close(path);
        break;
      case 4:
        IMG_Path_EndFigure(path);
        break;
      case 5: {
        const IMG_Point c = points[0];
        IMG_GeometricShape* s = (code & 0x80) ? IMG_CircleShape_Create(page.context(), in.number(), &c, in.number(),
                                                                        in.number(), in.byte() % 3)
                                              : IMG_EllipseShape_Create(page.context(), in.number(), in.number(), &c,
                                                                         in.number(), in.number(), in.byte() % 3);
        if (s) {
          s->fill(s, page.pi(), page.filter(), &gc);
          s->stroke(s, page.pi(), page.filter(), &gc);
          s->fillDevice(s, page.pi(), &gc);
          // The outline joins the path under construction, so later operations and the final fill
          // and stroke work on it too.
          s->appendOutline(s, path, &gc, 1);
          s->destroy(s);
        }
        break;
      }
      case 6: {
        const IMG_Point a = points[0], b = in.point();
        IMG_GeometricShape* r = IMG_RectangleShape_Create(page.context(), &a, &b, code >> 7);
        if (r) {
          r->fill(r, page.pi(), page.filter(), &gc);
          r->stroke(r, page.pi(), page.filter(), &gc);
          r->destroy(r);
        }
        break;
      }
      // Draws the path as it stands without ending it; later operations go on adding to the same
      // path.
      default:
        IMG_Path_Fill(path, page.context(), page.pi(), page.filter(), &gc);
        IMG_Path_Stroke(path, page.context(), page.pi(), page.filter(), &gc);
        break;
    }
    page.filter()->beginCount = page.filter()->endCount = 0;  // as the page does before each command
  }
  // Whatever the operations were, the finished path is filled and stroked once more, so inputs
  // that never chose to draw still reach both calls.
  IMG_Path_Fill_NOTRANSFORM(path, page.context(), page.pi(), page.filter(), &gc);
  page.filter()->beginCount = page.filter()->endCount = 0;
  IMG_Path_Stroke(path, page.context(), page.pi(), page.filter(), &gc);
  // The path was created from the page's context, so it goes before the page is destroyed on
  // return.
  IMG_Path_Destroy(path);
  return 0;
}
