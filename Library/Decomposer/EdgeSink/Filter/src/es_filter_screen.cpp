// The screen filter: every colour plane to one bit a pixel by error
// diffusion; hands on planar band buffers.
#include <algorithm>
#include <utility>

#include "EdgeSink/src/es_internal.h"

namespace {


// Turns rows of 8-bit components into 1-bit planes by spreading each pixel's rounding error to its
// neighbours. Run lines and interleaved bands are first split into a planar band, then all input
// meets in PutPlanes, which diffuses plane by plane and hands a new band downstream. The error
// rows persist from row to row within a page, so rows must arrive top to bottom, after
// SelectPlaneSet and StartPage. A line or band passed in belongs to the filter, which returns it
// to the pool on success and failure alike.
struct ES_FilterScreen {
  ES_StageOps ops;
  ES_Stage* downstream;
  ES_Descriptor descriptor;
  int32_t param;
  ES_Heap* heap;
  ES_LinePool* pool;
  int32_t inputKind;
  ES_PlaneFormat formatA;
  ES_PlaneFormat formatB;
  int32_t* errors[4];  // two rows of rowEntries a plane
  int32_t rowEntries;  // W + 4 of the widest page so far
  int32_t planes;
  int32_t chosen;
  const ES_PlaneFormat* format;
  ES_PlaneFormat input;
  int32_t width;
  int32_t height;
  int32_t lines;
  int32_t* previous[4];  // entry 0 of each plane's previous row
  int32_t* current[4];
};

ES_FilterScreen* F(ES_Stage* s) { return reinterpret_cast<ES_FilterScreen*>(s); }

void FreeStores(ES_FilterScreen* f) {
  for (auto& e : f->errors) {
    SIF_Memory_Free(f->heap, e);
    e = nullptr;
  }
}

// Stores of two rows of `entries` for every plane; false when one cannot
// be made (the old ones are then kept).
bool MakeStores(ES_FilterScreen* f, int32_t entries) {
  // Starts as nulls, so entries beyond f->planes stay null. The new rows are all made before the
  // old ones are freed, which is what lets a failure leave the filter usable at its former width.
  int32_t* made[4] = {};
  for (int32_t k = 0; k < f->planes; ++k) {
    made[k] = ES_New<int32_t>(f->heap, sizeof(int32_t) * 2 * size_t(entries));
    if (!made[k]) {
      for (int32_t j = 0; j < k; ++j) SIF_Memory_Free(f->heap, made[j]);
      return false;
    }
  }
  // Frees whatever errors holds, so on the first call from Create those pointers must already be
  // null.
  FreeStores(f);
  for (int32_t k = 0; k < 4; ++k) f->errors[k] = made[k];
  f->rowEntries = entries;
  return true;
}

int32_t SelectPlaneSet(ES_Stage* s, int32_t set) {
  ES_FilterScreen* f = F(s);
  f->chosen = set ? 1 : 0;
  f->format = set ? &f->formatA : &f->formatB;
  return f->downstream->ops.SelectPlaneSet(f->downstream, set);
}

int32_t ReleasePlaneSet(ES_Stage* s) {
  ES_FilterScreen* f = F(s);
  f->chosen = ES_NO_SET;
  f->format = nullptr;
  return f->downstream->ops.ReleasePlaneSet(f->downstream);
}

int32_t StartPage(ES_Stage* s, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  ES_FilterScreen* f = F(s);
  if (!f->format || !format || width < 0) return -1;
  // The stores are sized here, where the width is known.
  if (width + 4 > f->rowEntries && !MakeStores(f, width + 4)) return -1;
  f->input = *format;
  f->width = width;
  f->height = height;
  f->lines = 0;
  const int32_t planes = std::min(f->format->bytesPerPixel, f->planes);
  for (int32_t k = 0; k < planes; ++k) {
    // Clears both rows so that no error leaks in from the page before. The row start is moved on
    // by 1 because DiffuseRow reads entries -1 to width + 2: that makes width + 4 entries, and
    // those outside 0 to width - 1 are not written and stay zero.
    std::memset(f->errors[k], 0, sizeof(int32_t) * 2 * size_t(width + 4));
    f->previous[k] = f->errors[k] + 1;
    f->current[k] = f->errors[k] + 1 + (width + 4);
  }
  // Downstream is told the chosen set's format, not the incoming one, since that describes what
  // this filter puts out.
  return f->downstream->ops.StartPage(f->downstream, width, height, f->format);
}

int32_t EndPage(ES_Stage* s) {
  ES_FilterScreen* f = F(s);
  // A page with missing or surplus rows fails here, and the downstream page is then not ended.
  if (f->lines != f->height) return -1;
  return f->downstream->ops.EndPage(f->downstream);
}

int32_t PutPlanes(ES_Stage* s, ES_BandBuffer* in) {
  ES_FilterScreen* f = F(s);
  // The input band is still held at this point, so the pool must be able to lend two planar bands
  // at once.
  ES_BandBuffer* out = ES_LinePool_GetBandBuffer(f->pool, ES_BAND_PLANAR);
  if (!out) {
    ES_LinePool_PutBandBuffer(f->pool, in);
    return -1;
  }
  const int32_t planes = std::min(f->format->bytesPerPixel, f->planes);
  for (int32_t k = 0; k < planes; ++k) {
    ES_FilterScreen_DiffuseRow(in->rows[k], f->width, f->previous[k], f->current[k], out->rows[k]);
    // The row just filled becomes the row above for the next line. The old one needs no clearing,
    // as DiffuseRow writes an entry before reading it as the left neighbour.
    std::swap(f->previous[k], f->current[k]);
  }
  ES_LinePool_PutBandBuffer(f->pool, in);
  ++f->lines;
  return f->downstream->ops.PutBand(f->downstream, out);
}

int32_t PutLine(ES_Stage* s, ES_RunLine* line) {
  ES_FilterScreen* f = F(s);
  ES_BandBuffer* band = ES_LinePool_GetBandBuffer(f->pool, ES_BAND_PLANAR);
  if (!band) {
    ES_LinePool_PutRunLine(f->pool, line);
    return -1;
  }
  const int32_t r = ES_RunLine_ToPlanes(line, band, f->format->bytesPerPixel);
  // Returned before the result is tested, so the failure path has only the band left to give back.
  ES_LinePool_PutRunLine(f->pool, line);
  if (r != 0) {
    ES_LinePool_PutBandBuffer(f->pool, band);
    return -3;
  }
  return PutPlanes(s, band);
}

int32_t PutInterleaved(ES_Stage* s, ES_BandBuffer* in) {
  ES_FilterScreen* f = F(s);
  ES_BandBuffer* band = ES_LinePool_GetBandBuffer(f->pool, ES_BAND_PLANAR);
  if (!band) {
    ES_LinePool_PutBandBuffer(f->pool, in);
    return -1;
  }
  const int32_t r = ES_BandBuffer_Split(in, band->rows, f->width, f->format->bytesPerPixel);
  ES_LinePool_PutBandBuffer(f->pool, in);
  if (r != 0) {
    ES_LinePool_PutBandBuffer(f->pool, band);
    return -3;
  }
  return PutPlanes(s, band);
}

int32_t Destroy(ES_Stage* s) {
  ES_FilterScreen* f = F(s);
  // The filter owns the stages below it. Its own memory goes last because the heap and pool
  // pointers are read from it.
  f->downstream->ops.Destroy(f->downstream);
  FreeStores(f);
  ES_LinePool_Release(f->pool);
  SIF_Memory_Free(f->heap, f);
  return 0;
}

}  // namespace

// E is the error row above and F the one being filled; they must be different rows. Errors are
// fixed point with 65536 to one level, and the weights 1/4, 1/8, 1/16, 1/16 and 1/2 add up to 1,
// so apart from shift rounding and the row ends nothing is lost.
void ES_FilterScreen_DiffuseRow(const uint8_t* v, int32_t width, const int32_t* E, int32_t* F, uint8_t* bits) {
  uint8_t acc = 0;
  for (int32_t x = 0; x < width; ++x) {
    const int32_t s = int32_t(v[x]) * 65536 + (E[x] >> 2) + (E[x + 1] >> 3) + (E[x + 2] >> 4) + (E[x + 3] >> 4) +
                      (F[x - 1] >> 1);
    // The threshold is 128 * 65536 and a set bit stands for 255 * 65536. With no error from above,
    // two pixels of 100 give 6553600, which is off, then 6553600 + 3276800 = 9830400, which is on
    // and leaves -6881280 to pass on.
    const bool on = s >= 8388608;
    F[x] = on ? s - 16711680 : s;
    acc = uint8_t(acc | (on ? 0x80 >> (x & 7) : 0));
    if ((x & 7) == 7) {
      bits[x >> 3] = acc;
      acc = 0;
    }
  }
  // Writes the last partial byte, filled from the top bit: at width 10, pixels 8 and 9 are the two
  // highest bits of bits[1].
  if (width & 7) bits[width >> 3] = acc;
}

void ES_FilterScreen_Rebind(ES_Stage* s) {
  ES_FilterScreen* f = F(s);
  s->ops = ES_StageOps{
      .SelectPlaneSet = SelectPlaneSet,
      .ReleasePlaneSet = ReleasePlaneSet,
      .StartPage = StartPage,
      .EndPage = EndPage,
      .GetLine = ES_Stage_ForwardGetLine,
      .GetBand = ES_Stage_ForwardGetBand,
      .PutLine = ES_Stage_RefusePutLine,
      .PutBand = ES_Stage_RefusePutBand,
      .Destroy = Destroy,
  };
  // Equality tests open just one entry point for the filter's input kind; the others keep
  // refusing. inputKind must therefore be set before this is called.
  if (f->inputKind == ES_INPUT_RUNLINES) s->ops.PutLine = PutLine;
  if (f->inputKind == ES_INPUT_INTERLEAVED) s->ops.PutBand = PutInterleaved;
  if (f->inputKind == ES_INPUT_PLANAR) s->ops.PutBand = PutPlanes;
}

ES_Stage* ES_FilterScreen_Create(int32_t param, int32_t inputKind, const ES_PlaneFormat* formatA,
                                 const ES_PlaneFormat* formatB, ES_Stage* downstream, ES_LinePool* pool,
                                 ES_Heap* heap) {
  const ES_Descriptor* d = ES_Filter_GetDescriptor(ES_FILTER_SCREEN);
  // The limit of 4 protects the four-element plane arrays.
  if (!pool || !downstream || pool->bytesPerPixel > 4 || (inputKind & d->accepted) == 0) return nullptr;
  auto* f = ES_New<ES_FilterScreen>(heap);
  if (!f) return nullptr;
  f->downstream = downstream;
  f->descriptor = *d;
  f->param = param;
  f->heap = heap;
  f->pool = ES_LinePool_AddRef(pool);
  f->inputKind = inputKind;
  f->formatA = *formatA;
  f->formatB = *formatB;
  f->planes = pool->bytesPerPixel;
  f->chosen = ES_NO_SET;
  // Sized for the pool's width, so pages no wider than that need no further allocation. On failure
  // the reference added above is given back and downstream stays with the caller.
  if (!MakeStores(f, pool->width + 4)) {
    ES_LinePool_Release(pool);
    SIF_Memory_Free(heap, f);
    return nullptr;
  }
  ES_FilterScreen_Rebind(reinterpret_cast<ES_Stage*>(f));
  return reinterpret_cast<ES_Stage*>(f);
}
