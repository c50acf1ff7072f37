/*
 * Drawing tests run the real composer against a table of recording functions and compare the text
 * and bytes it produced. SetUp links the device context, session, output state and composer, so a
 * call on the device surface travels through the composer into the table and ends in one global
 * record. Tests read that record through Calls or directly, and ClearCalls starts a new stretch
 * within a test. The bitmap and translation helpers supply source surfaces and colour tables that
 * keep their own storage. Because the record is shared, SetUp empties it before each test.
 */
#pragma once
// A device context with an open page whose composer calls a recording
// stand-in of the graphics library: each call it receives is kept as one
// line of text, and image data as bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/colour/color_conversion.h"
#include "module/context/devdata.h"
#include "module/drawing/images/image_queue.h"
#include "module/graphics/paths/clip_state.h"
#include "module/graphics/graphics_session.h"
#include "module/graphics/page_composer.h"
#include "module/job/job_page_state.h"
#include "module/output/output_state.h"
#include "module/testing/fake_velrender.h"
#include "velwin/testing/temp_root.h"
#include "velwin/winddi.h"

namespace drawing_test {

// images and palettes grow together, so one index names the same DrawImage call in both. masks
// grows only for mask data and has its own numbering.
struct Library {
  std::vector<std::string> calls;
  std::vector<std::vector<uint8_t>> images;    // pixel data of each DrawImage
  std::vector<std::vector<uint8_t>> palettes;  // palette of each DrawImage
  std::vector<std::vector<uint8_t>> masks;     // rows of each DrawImageMask or image mask
};
// The recording lambdas capture nothing, so they can reach the record only through an object at
// namespace scope.
inline Library g_library;

// Prints three bytes in the order received: FF 80 00 becomes "FF8000".
inline std::string Colour(const uint8_t* c) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c[0], c[1], c[2]);
  return text;
}

// The functions set here return 0, which the composer's callers take as success. Finalize leaves
// no line in the record, and entries not assigned here keep the table's defaults.
inline RQFunctionTable RecordingLibrary() {
  RQFunctionTable t;
  t.Finalize = [](RQ_Handle*) { return 0; };
  t.InitClip = [](RQ_Handle*) {
    g_library.calls.push_back("InitClip");
    return 0;
  };
  t.SetRectangleClip = [](RQ_Handle*, int16_t, const int* a, const int* b) {
    g_library.calls.push_back("RectClip " + std::to_string(a[0]) + " " + std::to_string(a[1]) + " " +
                              std::to_string(b[0]) + " " + std::to_string(b[1]));
    return 0;
  };
  t.SetFillMode = [](RQ_Handle*, int16_t m) {
    g_library.calls.push_back("FillMode " + std::to_string(m));
    return 0;
  };
  t.SetDrawMode = [](RQ_Handle*, int16_t m) {
    g_library.calls.push_back("DrawMode " + std::to_string(m));
    return 0;
  };
  t.SetRopMode = [](RQ_Handle*, int kind, int value) {
    g_library.calls.push_back("Rop " + std::to_string(kind) + " " + std::to_string(value));
    return 0;
  };
  // Three bytes are read whatever the space, so even a grey colour needs a three-byte buffer. A
  // typical line is "Solid 2 4 FF0000".
  t.SetSolidColor = [](RQ_Handle*, int16_t target, int16_t space, const uint8_t* c) {
    g_library.calls.push_back("Solid " + std::to_string(target) + " " + std::to_string(space) + " " + Colour(c));
    return 0;
  };
  // The casts cut toward zero, so 10.75 is recorded as 10 and a test cannot see fractions of a
  // coordinate.
  t.DrawRectangle = [](RQ_Handle*, float x0, float y0, float x1, float y1, int16_t) {
    g_library.calls.push_back("Rect " + std::to_string(static_cast<int>(x0)) + " " +
                              std::to_string(static_cast<int>(y0)) + " " + std::to_string(static_cast<int>(x1)) +
                              " " + std::to_string(static_cast<int>(y1)));
    return 0;
  };
  // Only the first and fourth matrix values are written; the unnamed ones leave no trace. %g drops
  // trailing zeros, so a scale of 2.0 reads "2".
  t.DrawImageMask = [](RQ_Handle*, float x, float y, float a, float, float, float d, float, float, int16_t w,
                       int16_t h, int polarity, int length, const uint8_t* rows) {
    char text[160];
    std::snprintf(text, sizeof text, "Mask %g %g %dx%d scale %g %g polarity %d", x, y, w, h, a, d, polarity);
    g_library.calls.push_back(text);
    // The bytes are copied, so the record outlives the caller's buffer. length must not exceed
    // what rows holds.
    g_library.masks.emplace_back(rows, rows + length);
    return 0;
  };
  t.DrawImage = [](RQ_Handle*, float x, float y, float a, float b, float c, float d, float, float, int16_t w,
                   int16_t h, int mask, int, int maskLength, int image, int16_t format, int16_t, uint16_t paletteCount,
                   uint16_t paletteLength, const uint8_t* palette, int16_t, int16_t bits, int16_t compression,
                   uint32_t length, const uint8_t* maskData, const uint8_t* data, const char*) {
    char text[200];
    std::snprintf(text, sizeof text, "Image %g %g %dx%d matrix %g %g %g %g format %d bits %d entries %u%s", x, y, w,
                  h, a, b, c, d, format, bits, paletteCount, mask ? " masked" : "");
    (void)compression;
    (void)image;
    g_library.calls.push_back(text);
    g_library.images.emplace_back(data, data + length);
    // Without a palette an empty entry is still added, which keeps the index in step with images.
    // The length is forced to 0 so that nothing is read from a null pointer.
    g_library.palettes.emplace_back(palette, palette + (palette ? paletteLength : 0));
    // " masked" in the text marks the calls that add an entry here.
    if (mask) g_library.masks.emplace_back(maskData, maskData + maskLength);
    return 0;
  };
  return t;
}

// The device's palette: colours as 0x00RRGGBB.
class DrawingFixture : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    g_library = Library{};
    ASSERT_TRUE(fake_.Bind());
    devdata_ = std::make_unique<DEVDATA>();
    session_ = std::make_unique<GraphicsSessionBlock>();
    session_->functions = std::make_unique<RQFunctionTable>(RecordingLibrary());
    static int handle;
    // The address of a static int serves as a non-null handle. The recording functions do not look
    // behind it.
    session_->handle = reinterpret_cast<RQ_Handle*>(&handle);
    devdata_->output.state.reset(new OutputState);
    devdata_->output.state->mode = kOutputDirect;
    // The output state only borrows the session, which the fixture owns.
    devdata_->output.state->session = session_.get();
    devdata_->output.composer.reset(new PageComposer);
    devdata_->output.composer->output = devdata_->output.state.get();
    devdata_->jobPage.jobFlags =
        kJobDocumentOpen | kJobOutputBegun | kJobSideOpen | kJobLogicalPageOpen;
    ASSERT_EQ(CreateImageQueue(devdata_.get()), 0);
    // A colour conversion with no steps: colours and pixels pass unchanged.
    colour_ = std::make_unique<ColorConversion>();
    devdata_->colourObjects = colour_.get();
    fake_.SetValues({{270, 0}, {291, 0}, {454, 0}, {455, 0}});
    // The device surface carries the same address that is registered here, which ties its dhpdev
    // to devdata_.
    fake_.SetDevData(&deviceHandle_, devdata_.get());
    device_.dhpdev = reinterpret_cast<DHPDEV>(&deviceHandle_);
    device_.iType = STYPE_DEVICE;
    device_.sizlBitmap = {5100, 6600};
  }
  // The queue is freed while the device context still exists. The borrowed colour and session
  // pointers are cleared before the context is destroyed, and their owners are released later with
  // the fixture.
  void TearDown() override {
    FreeImageQueue(devdata_.get());
    devdata_->colourObjects = nullptr;
    devdata_->output.state->session = nullptr;
    devdata_.reset();
  }

  // The reference is to the live record: after ClearCalls it shows an empty list, so copy it to
  // compare before and after.
  const std::vector<std::string>& Calls() const { return g_library.calls; }
  // Forgets the calls, the composer's cache of the state sent and the clip
  // the library holds.
  void ClearCalls() {
    g_library = Library{};
    // With an empty cache the composer has no earlier state to compare with, so the next drawing
    // sends its settings again even if they are unchanged.
    devdata_->output.composer->cache = GraphicsStateCache{};
    devdata_->clip = ClipState{};
  }

  FakeVelrender fake_;
  int deviceHandle_ = 0;
  std::unique_ptr<DEVDATA> devdata_;
  std::unique_ptr<GraphicsSessionBlock> session_;
  std::unique_ptr<ColorConversion> colour_;
  SURFOBJ device_{};
};

// A bitmap surface over rows the test gives (top-down, rows padded to
// `stride` bytes).
struct TestBitmap {
  // The rows must hold at least stride * height bytes; this is not checked. A 10-pixel row at 1
  // bit uses 2 bytes, and with stride 4 the other 2 are padding.
  TestBitmap(ULONG format, LONG width, LONG height, std::vector<uint8_t> rows, LONG stride)
      : bits(std::move(rows)) {
    surface.iType = STYPE_BITMAP;
    surface.iBitmapFormat = format;
    surface.sizlBitmap = {width, height};
    surface.lDelta = stride;
    // These pointers refer to the bits member, so copying the struct would leave the copy's
    // surface on the first one's buffer.
    surface.pvBits = surface.pvScan0 = bits.data();
    surface.cjBits = static_cast<ULONG>(bits.size());
    surface.fjBitmap = BMF_TOPDOWN;
  }
  std::vector<uint8_t> bits;
  SURFOBJ surface{};
};

// A translation by table (indexed sources).
struct TableTranslation {
  // Entry i is the colour for pixel value i, so a 1-bit source needs two entries and a 4-bit
  // source up to 16. The object points into table, which must not be resized afterwards.
  explicit TableTranslation(std::vector<ULONG> entries) : table(std::move(entries)) {
    object.flXlate = XO_TABLE;
    object.cEntries = static_cast<ULONG>(table.size());
    object.pulXlate = table.data();
  }
  std::vector<ULONG> table;
  XLATEOBJ object{};
};

}  // namespace drawing_test
