// The module's text and font exports as the plug-in calls them (the module
// loaded by name and bound to the fake plug-in): their guards, the last
// errors they leave, and the answers of a module without device fonts.
#include <gtest/gtest.h>

#include <memory>

#include "module/context/devdata.h"
#include "module/testing/fake_velrender.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/win_error.h"
#include "velwin/winddi.h"

namespace text_exports_test {

// Each test gets a freshly bound module and three device handles: one with a good device context,
// one whose context has a wrong closing magic, and one that the plug-in was never told about.
class TextExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(u"velrenda.dll");
    ASSERT_NE(module_, nullptr) << GetLastError();
    // Binds the module to the fake plug-in before any test calls an export. Being an assertion, a
    // failure here keeps the test body from running.
    ASSERT_EQ(Export<int (*)(HMODULE)>("IF_SetupCommonDLL")(plugin_.module()), 1);
    plugin_.SetDevData(kGood, devdata_.get());
    plugin_.SetDevData(kBroken, broken_.get());
    // The broken context differs from the good one in this field alone, so a refusal can only come
    // from the check of the closing magic.
    broken_->magicEnd = 0;
    surface_.dhpdev = kGood;
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when the module may not have been loaded.
    if (module_ != nullptr) FreeLibrary(module_);
  }

  template <typename Fn>
  Fn Export(const char* name) const {
    Fn fn = velwin::ProcAs<Fn>(GetProcAddress(module_, name));
    // An EXPECT because the ASSERT macros cannot be used in a function that returns a value; a
    // missing name is reported and null goes back to the caller.
    EXPECT_NE(fn, nullptr) << name;
    return fn;
  }

  // Plain numbers used as keys. The test never dereferences them; the plug-in maps them to the
  // contexts registered in SetUp.
  static inline const DHPDEV kGood = reinterpret_cast<DHPDEV>(0x100);
  static inline const DHPDEV kBroken = reinterpret_cast<DHPDEV>(0x200);
  static inline const DHPDEV kUnknown = reinterpret_cast<DHPDEV>(0x300);
  FakeVelrender plugin_;
  HMODULE module_ = nullptr;
  std::unique_ptr<DEVDATA> devdata_ = std::make_unique<DEVDATA>();
  std::unique_ptr<DEVDATA> broken_ = std::make_unique<DEVDATA>();
  SURFOBJ surface_{};
};

using TextOutFn = BOOL (*)(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*, MIX);

TEST_F(TextExportsTest, TextOutRefusesWhatItCannotDraw) {
  const auto textOut = Export<TextOutFn>("IF_OEM_DrvTextOut");
  STROBJ string{};
  FONTOBJ font{};
  BRUSHOBJ brush{};
  SURFOBJ broken{};
  broken.dhpdev = kBroken;
  SURFOBJ unknown{};
  unknown.dhpdev = kUnknown;
  struct Case {
    const char* name;
    SURFOBJ* surface;
    STROBJ* string;
    FONTOBJ* font;
    BRUSHOBJ* brush;
    // A missing surface or a bad device context sets an error, while a missing string, font or
    // brush is refused without one.
    ULONG error;  // 0: none set
  } cases[] = {
      {"no surface", nullptr, &string, &font, &brush, ERROR_INVALID_PARAMETER},
      {"no device context", &unknown, &string, &font, &brush, ERROR_INVALID_PARAMETER},
      {"wrong closing magic", &broken, &string, &font, &brush, ERROR_INVALID_PARAMETER},
      {"no string", &surface_, nullptr, &font, &brush, 0},
      {"no font", &surface_, &string, nullptr, &brush, 0},
      {"no text brush", &surface_, &string, &font, nullptr, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so an error left by the case before cannot pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(textOut(c.surface, c.string, c.font, nullptr, nullptr, nullptr, c.brush, nullptr, nullptr, 0x0D0D))
        << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // A device context whose document failed draws nothing.
  devdata_->flags = kDevDataDocumentFailed;
  // The arguments are complete and the context is otherwise valid, so the failed-document flag
  // alone causes the refusal. The last error is not checked here.
  EXPECT_FALSE(textOut(&surface_, &string, &font, nullptr, nullptr, nullptr, &brush, nullptr, nullptr, 0x0D0D));
}

TEST_F(TextExportsTest, FontQueriesFindNoDeviceFont) {
  FONTOBJ font{};
  HGLYPH glyphs[2] = {1, 2};
  USHORT widths[2] = {};

  // The answer is the same fixed mode even for an unknown device and no font, so this export has
  // no guard to test.
  EXPECT_EQ(Export<ULONG (*)(DHPDEV, FONTOBJ*)>("IF_OEM_DrvGetGlyphMode")(kUnknown, nullptr), 1u);

  const auto queryFont = Export<PIFIMETRICS (*)(DHPDEV, ULONG_PTR, ULONG, ULONG_PTR*)>("IF_OEM_DrvQueryFont");
  const auto queryTree = Export<PVOID (*)(DHPDEV, ULONG_PTR, ULONG, ULONG, ULONG_PTR*)>("IF_OEM_DrvQueryFontTree");
  const auto queryData =
      Export<LONG (*)(DHPDEV, FONTOBJ*, ULONG, HGLYPH, GLYPHDATA*, PVOID, ULONG)>("IF_OEM_DrvQueryFontData");
  const auto widthsOf =
      Export<BOOL (*)(DHPDEV, FONTOBJ*, ULONG, HGLYPH*, PVOID, ULONG)>("IF_OEM_DrvQueryAdvanceWidths");

  struct IdCase {
    const char* name;
    DHPDEV device;
    // Trees 2 and 3 are known kinds that merely have no answer here, so they leave no error; 7 is
    // unknown and does.
    ULONG mode;  // 0: DrvQueryFont, else DrvQueryFontTree's mode
    ULONG error;
  } idCases[] = {
      {"font", kGood, 0, 0},
      {"font, bad device context", kBroken, 0, ERROR_INVALID_PARAMETER},
      {"kerning pairs", kGood, 2, 0},
      {"glyph set", kGood, 3, 0},
      {"unknown tree", kGood, 7, ERROR_INVALID_PARAMETER},
      {"tree, no device context", kUnknown, 3, ERROR_INVALID_PARAMETER},
  };
  for (const IdCase& c : idCases) {
    SetLastError(0);
    // Starts at a value other than zero to prove that the export clears it, on the refused calls
    // as well as on the ordinary ones.
    ULONG_PTR id = 99;
    // Both exports return null in every case, so one table covers them; the cast gives the two
    // branches a common pointer type.
    const void* answer = c.mode == 0 ? static_cast<const void*>(queryFont(c.device, 0, 1, &id))
                                     : queryTree(c.device, 0, 1, c.mode, &id);
    EXPECT_EQ(answer, nullptr) << c.name;
    EXPECT_EQ(id, 0u) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }

  struct DataCase {
    const char* name;
    DHPDEV device;
    FONTOBJ* font;
    // The two refusals answer differently: a missing font object gives 0, a bad device context
    // gives -1, and both set the same error. With valid arguments -1 comes without an error and
    // only means that there is no device font.
    LONG answer;
    ULONG error;
  } dataCases[] = {
      {"no device font", kGood, &font, static_cast<LONG>(0xFFFFFFFF), 0},
      {"no font object", kGood, nullptr, 0, ERROR_INVALID_PARAMETER},
      {"bad device context", kBroken, &font, static_cast<LONG>(0xFFFFFFFF), ERROR_INVALID_PARAMETER},
  };
  for (const DataCase& c : dataCases) {
    SetLastError(0);
    EXPECT_EQ(queryData(c.device, c.font, 1, 1, nullptr, nullptr, 0), c.answer) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }

  struct WidthCase {
    const char* name;
    DHPDEV device;
    // Asking for no glyphs succeeds even without a device font. With glyphs asked for, mode 1
    // fails quietly, and mode 2 fails with an error.
    ULONG mode, count;
    BOOL answer;
    ULONG error;
  } widthCases[] = {
      {"no glyphs asked", kGood, 0, 0, TRUE, 0},
      {"no device font", kGood, 1, 2, FALSE, 0},
      {"unknown mode", kGood, 2, 2, FALSE, ERROR_INVALID_PARAMETER},
      {"bad device context", kBroken, 0, 2, FALSE, ERROR_INVALID_PARAMETER},
  };
  for (const WidthCase& c : widthCases) {
    SetLastError(0);
    // The arrays hold two entries, the largest count in the table.
    EXPECT_EQ(widthsOf(c.device, &font, c.mode, glyphs, widths, c.count), c.answer) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
}

}  // namespace text_exports_test
