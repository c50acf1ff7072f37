// Recorded commands made from whatever operands the drawing calls bring:
// counts, parameter blocks with any sizes, colours, patterns, clip modes.
// Every command is created, compared with others, applied to a drawing
// state, replayed (kept or handed over) into a recording filter and
// released; afterwards the heap must hold exactly what it held before.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Imager/RopReduction/commands/drawing_attribute.h"
#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "Imager/RopReduction/reduction/rop_image.h"
#include "Imager/RopReduction/testing/rop_fixture.h"

namespace {

// Cursor over the fuzz input. Reading past the end yields zeros instead of failing, so a command
// begun on the last bytes is still built completely, and the same input gives the same operands.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool empty() const { return at >= size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  uint16_t u16() { return uint16_t(byte() << 8 | byte()); }
  int32_t i32() { return int32_t(uint32_t(u16()) << 16 | u16()); }
  // The top bit of the first byte picks the kind. Set, the next 32 bits become the float
  // unchanged, so NaN, infinities and denormals occur. Clear, a signed 16-bit value counts
  // sixteenths: 24 gives 1.5, and the range is -2048 to 2047.9375.
  float number() {
    if (byte() & 0x80) {
      uint32_t bits = uint32_t(i32());
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    return float(int16_t(u16())) / 16.0f;
  }
  // Braced initialisers are evaluated left to right, so x is read before y. The record
  // initialisers in Make rely on the same rule.
  IMG_Point point() { return {number(), number()}; }
  // The result has n bytes even when the input runs out, the rest being zero, so a buffer stays as
  // long as the size stated to the command.
  std::vector<uint8_t> bytes(size_t n) {
    std::vector<uint8_t> out(n);
    for (auto& b : out) b = byte();
    return out;
  }
};

// Copies v into the job's heap for commands that take over their array. Once creation succeeds the
// command owns the copy; if it fails, the caller still does and must free it, or the final heap
// comparison aborts.
template <typename T>
T* HeapCopy(velgfx::testing::RopHeap& heap, const std::vector<T>& v) {
  return heap.Copy(v);
}

// Builds one command from a type byte, a count byte and the points, followed by whatever its case
// reads. Returns null when creation refuses the operands; otherwise the caller holds one reference
// and must release it.
IMG_Command* Make(Reader& in, velgfx::testing::RopHeap& heap) {
  IMG_Context* job = heap.job();
  const uint8_t type = in.byte() % 36;
  const uint8_t count = in.byte() % 24;
  // At least one point exists, so points[0] is valid for every case, while a count of 0 is still
  // passed on as 0.
  std::vector<IMG_Point> points(count ? count : 1);
  for (auto& p : points) p = in.point();
  switch (type) {
    case 0: {
      IMG_Point* p = HeapCopy(heap, points);
      IMG_Command* c = IMG_Command_DrawLine_Create(job, count, p);
      if (!c) IMG_Memory_Free(job->memory, p);
      return c;
    }
    case 1: {
      std::vector<int16_t> w(points.size());
      for (auto& x : w) x = int16_t(in.u16());
      IMG_Point* p = HeapCopy(heap, points);
      int16_t* pw = HeapCopy(heap, w);
      IMG_Command* c = IMG_Command_DrawScanline_Create(job, count, p, pw);
      if (!c) {
        IMG_Memory_Free(job->memory, p);
        IMG_Memory_Free(job->memory, pw);
      }
      return c;
    }
    // With a count of 0 or 1 the first and last point are the same, which gives a rectangle with
    // equal corners.
    case 2: return IMG_Command_DrawRectangle_Create(job, &points[0], &points[points.size() - 1], in.byte());
    case 3: {
      const int32_t blocks = in.byte() % 4;
      // One element more than blocks keeps the arrays non-empty when blocks is 0.
      std::vector<int32_t> lines(blocks + 1), columns(blocks + 1);
      std::vector<float> heights(blocks + 1), xs(points.size()), ws(points.size());
      for (auto& v : lines) v = in.byte();
      for (auto& v : columns) v = in.byte();
      for (auto& v : heights) v = in.number();
      for (size_t i = 0; i < points.size(); ++i) {
        xs[i] = points[i].x;
        ws[i] = points[i].y;
      }
      const IMG_RectangleSetArgs set{count, blocks, in.number(), lines.data(), columns.data(), heights.data(),
                                     xs.data(), ws.data(), 0};
      return IMG_Command_DrawRectangleSet_Create(job, &set);
    }
    case 4:
    case 5: {
      const IMG_CircleArgs a{in.number(), in.number(), in.number(), in.number(), in.number(), in.i32()};
      return IMG_Command_Circle_Create(job, &a, type == 4);
    }
    case 6:
    case 7: {
      const IMG_EllipseArgs a{in.number(), in.number(), in.number(), in.number(), in.number(), in.number(), in.i32()};
      return IMG_Command_Ellipse_Create(job, &a, type == 6);
    }
    case 8:
    case 9: {
      const IMG_RoundRectArgs a{in.number(), in.number(), in.number(), in.number(), in.number(), in.number(), 0};
      return IMG_Command_RoundRectangle_Create(job, &a, type == 8);
    }
    case 10: {
      // Three points make a curve and the remainder is ignored: 23 points give 7 curves with 2
      // left over, and fewer than 3 give none.
      const int32_t curves = int32_t(points.size() / 3);
      IMG_Point* p = HeapCopy(heap, points);
      IMG_Command* c = IMG_Command_Bezier_Create(job, (in.byte() & 1) ? &points[0] : nullptr, p, curves, in.byte() % 3);
      if (!c) IMG_Memory_Free(job->memory, p);
      return c;
    }
    case 11: {
      // Any block; the buffers are as long as the block says, within bounds.
      IMG_ImageRecord b{};
      b.a = in.number();
      b.d = in.number();
      b.width = in.byte() % 40;
      b.height = in.byte() % 20;
      b.rowSize = in.byte();
      b.colorSpace = in.byte() % 5;
      b.order = in.byte() % 3;
      b.depth = in.byte();
      b.imageSize = int32_t(in.u16() % 4096);
      b.maskSize = int32_t(in.byte());
      b.paletteEntries = in.byte();
      b.paletteByteSize = in.byte() % 200;
      b.scaleX = b.scaleY = 1;
      // Turns the size strictly negative, zero included: 0 becomes -1 and 4095 becomes -4096. The
      // buffer below is then empty.
      if (in.byte() & 1) b.imageSize = -b.imageSize - 1;
      // Image and palette are local vectors that end with this case, while the command lives on in
      // the caller's list. Unlike the HeapCopy arrays, they are not handed over.
      const std::vector<uint8_t> image = in.bytes(size_t(b.imageSize > 0 ? b.imageSize : 0));
      const std::vector<uint8_t> palette = in.bytes(size_t(b.paletteByteSize));
      IMG_Command* c = IMG_Command_DrawImage_Create(job, &b, nullptr, palette.data(), image.data(), 0);
      if (c) {
        IMG_RopImage d;
        uint8_t flag = 0;
        // The descriptor is used only if describing succeeded, and a mask is freed only if one was
        // made.
        if (IMG_CommandImage_Describe(job, c, &d) == 0) {
          IMG_RopData_IsBlackWhite(&d, &flag);
          IMG_RopMask mask{};
          if (IMG_RopData_MakeMask(&d, &mask) == 0) IMG_RopMask_Free(job, &mask);
        }
      }
      return c;
    }
    case 12: {
      IMG_ImageMaskRecord b{};
      b.width = in.byte();
      b.height = in.byte();
      // Ranges from -8 to 247, so negative and zero lengths reach the creator too, with an empty
      // buffer.
      b.dataSize = int32_t(in.byte()) - 8;
      const std::vector<uint8_t> data = in.bytes(size_t(b.dataSize > 0 ? b.dataSize : 0));
      return IMG_Command_DrawImageMask_Create(job, &b, data.data(), 0);
    }
    case 13: return IMG_Command_InitPath_Create(job);
    case 14: return IMG_Command_MovePoint_Create(job, &points[0]);
    case 15: return IMG_Command_AddRectanglePath_Create(job, &points[0]);
    case 16: {
      IMG_Point* p = HeapCopy(heap, points);
      IMG_Command* c = IMG_Command_AddLinePath_Create(job, p, count);
      if (!c) IMG_Memory_Free(job->memory, p);
      return c;
    }
    case 17: return IMG_Command_ClosePath_Create(job);
    case 18: return IMG_Command_DrawPath_Create(job);
    case 19: return IMG_Command_ClipPath_Create(job, in.byte() % 4);
    case 20: return IMG_Command_InitClip_Create(job);
    case 21: return IMG_Command_SetRectangleClip_Create(job, in.byte() % 4, &points[0], &points[points.size() - 1]);
    case 22: return IMG_Command_SetFillRule_Create(job, in.byte() % 3);
    case 23: return IMG_Command_SetDrawMode_Create(job, in.byte() % 4);
    case 24: return IMG_Command_SetStrokeWidth_Create(job, in.number());
    case 25: return IMG_Command_SetCapStyle_Create(job, in.byte() % 3);
    case 26: return IMG_Command_SetJoinStyle_Create(job, in.byte() % 3);
    case 27: return IMG_Command_SetMiterLimit_Create(job, in.number());
    case 28: {
      // Never empty, as with the points, though a count of 0 is passed unchanged.
      std::vector<float> dashes(count ? count : 1);
      for (auto& d : dashes) d = in.number();
      float* p = HeapCopy(heap, dashes);
      IMG_Command* c = IMG_Command_SetLineStyle_Create(job, in.byte() % 8, in.number(), count, p);
      if (!c) IMG_Memory_Free(job->memory, p);
      return c;
    }
    case 29: {
      const IMG_Matrix m{in.number(), in.number(), in.number(), in.number(), in.number(), in.number()};
      return IMG_Command_SetMatrix_Create(job, &m);
    }
    case 30: {
      const std::vector<uint8_t> color = in.bytes(3);
      return IMG_Command_SetSolidColor_Create(job, in.byte() % 4, in.byte() % 3, color.data());
    }
    case 31: {
      IMG_HatchRecord h{};
      h.x = in.number();
      h.foregroundColorSpace = in.byte() % 2;
      h.style = in.byte() % 7;
      return IMG_Command_SetHatchPattern_Create(job, in.byte() % 4, &h);
    }
    case 32: {
      IMG_MaskRecord m{};
      m.width = in.byte();
      m.height = in.byte();
      m.dataSize = int32_t(in.byte()) - 4;
      m.transparent = in.byte() % 2;
      m.polarity = in.byte() % 2;
      m.foregroundColorSpace = in.byte() % 2;
      const std::vector<uint8_t> data = in.bytes(size_t(m.dataSize > 0 ? m.dataSize : 0));
      return IMG_Command_SetMaskPattern_Create(job, in.byte() % 4, &m, data.data());
    }
    // Types 33 to 35 all land here, so raster patterns come up three times as often as any other
    // single type.
    default: {
      IMG_RasterRecord r{};
      r.width = in.byte() % 32;
      r.height = in.byte() % 32;
      r.dataSize = int32_t(in.u16() % 2048) - 4;
      r.colorSpace = in.byte() % 3;
      r.order = in.byte() % 2;
      // An odd byte fixes the depth at 8; an even one takes any depth from the next byte.
      r.depth = (in.byte() & 1) ? 8 : in.byte();
      const std::vector<uint8_t> data = in.bytes(size_t(r.dataSize > 0 ? r.dataSize : 0));
      return IMG_Command_SetRasterPattern_Create(job, in.byte() % 4, &r, data.data());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  // The heap is static and outlives each run, so leftovers would pile up across inputs.
  static velgfx::testing::RopHeap heap(8u << 20);
  Reader in{data, size};
  heap.ClearReports();
  // Taken before the filter, states and commands exist. The block below ends their lifetimes
  // before the heap is measured again.
  const int64_t baseline = heap.InUse();
  {
    velgfx::testing::RecordingFilter filter(heap.job());
    IMG_DrawingAttribute* own = IMG_DrawingAttribute_CreateDefault(heap.job());
    IMG_DrawingAttribute* state = own ? IMG_DrawingAttribute_Clone(own) : nullptr;
    // One entry stands for one reference, so a command may appear several times.
    std::vector<IMG_Command*> held;
    for (int op = 0; op < 48 && !in.empty(); ++op) {
      const uint8_t what = in.byte();
      // The empty check also protects the modulo below from dividing by zero. A refused command
      // uses up the operation without adding an entry.
      if (what < 128 || held.empty()) {
        if (IMG_Command* c = Make(in, heap)) held.push_back(c);
        continue;
      }
      // Both picks may be the same entry, so a command is also compared with itself.
      IMG_Command* c = held[in.byte() % held.size()];
      IMG_Command* other = held[in.byte() % held.size()];
      switch (what % 5) {
        case 0: {
          uint8_t equal = 0;
          c->compare(c, other, &equal);
          break;
        }
        case 1:
          // Passes 8 or 0 from the operation byte: 136 selects this case with 8, 131 with 0.
          c->execute(c, filter.filter(), what & 8);
          break;
        case 2:
          if (state) IMG_DrawingAttribute_Apply(state, c);
          if (own) IMG_DrawingAttribute_Apply(own, c);
          break;
        case 3: {
          IMG_Command* slot = nullptr;
          // The added reference gets its own entry, which the closing loop releases separately.
          if (IMG_Command_AddRef(&slot, c) == 0) held.push_back(slot);
          break;
        }
        default:
          if (state) {
            // Replay works on a clone, so state carries on unchanged to later operations and
            // serves as the other side of the comparison.
            IMG_DrawingAttribute* clone = IMG_DrawingAttribute_Clone(state);
            if (clone) {
              IMG_DrawingAttribute_Replay(clone, uint8_t(what), filter.filter());
              uint8_t flag = 0;
              IMG_DrawingAttribute_EqualDrawing(clone, state, &flag);
              IMG_DrawingAttribute_IsBlackWhitePatternColor(clone, &flag);
              IMG_DrawingAttribute_Destroy(clone);
            }
          }
          break;
      }
    }
    // Releases once per entry, matching each creation and each added reference. The states go
    // afterwards, and the filter last, at the end of the block.
    for (IMG_Command* c : held) IMG_Command_Release(c);
    if (state) IMG_DrawingAttribute_Destroy(state);
    if (own) IMG_DrawingAttribute_Destroy(own);
  }
  // Whatever was made and handed over went back.
  if (heap.InUse() != baseline) std::abort();
  return 0;
}
