/*
 * Checks the BSTR layout and the VARIANT conversions of velwin/oleauto.h. The I4 and Text helpers
 * build inputs, and a table of cases drives VariantChangeType into a fresh output. Text allocates
 * a BSTR that the test using it has to release.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "velwin/oleauto.h"
#include "velwin/utf.h"

namespace {

TEST(Bstr, PrefixHoldsByteCountAndTextIsTerminated) {
  BSTR s = SysAllocStringLen(u"abc", 2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 2u);
  EXPECT_EQ(SysStringByteLen(s), 4u);
  // The byte count sits directly before the first character, so it is read through a pointer moved
  // back by the prefix's size: two UTF-16 units give 4.
  UINT prefix = 0;
  std::memcpy(&prefix, reinterpret_cast<char*>(s) - sizeof prefix, sizeof prefix);
  EXPECT_EQ(prefix, 4u);
  EXPECT_EQ(s[2], u'\0');
  SysFreeString(s);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
  // A length whose byte count cannot be held by the prefix.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
}

VARIANT I4(LONG v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}

VARIANT Text(const char16_t* s) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_BSTR;
  x.bstrVal = SysAllocString(s);
  return x;
}

TEST(Variant, ChangeTypeBetweenNumbersBooleansAndText) {
  struct Case {
    const char* what;
    VARIANT in;
    VARTYPE to;
    HRESULT hr;
    // Read only when hr is S_OK and text is null; elsewhere it is a filler 0.
    LONG number;
    const char16_t* text;
  };
  const Case cases[] = {
      {"negative integer to text", I4(-42), VT_BSTR, S_OK, 0, u"-42"},
      {"text to integer", Text(u" 17 "), VT_I4, S_OK, 17, nullptr},
      {"boolean text to integer", Text(u"True"), VT_I4, S_OK, -1, nullptr},
      {"text that is no number", Text(u"12a"), VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
      {"empty text", Text(u""), VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
      {"beyond 32 bits", Text(u"4294967296"), VT_I4, DISP_E_OVERFLOW, 0, nullptr},
      {"beyond 16 bits", I4(40000), VT_I2, DISP_E_OVERFLOW, 0, nullptr},
      {"negative to unsigned", I4(-1), VT_UI4, DISP_E_OVERFLOW, 0, nullptr},
  };
  for (const Case& c : cases) {
    // This copies the struct and not the string, so in and c.in share one BSTR. Clearing in below
    // frees it, which is why each case can run only once.
    VARIANT in = c.in, out;
    VariantInit(&out);
    EXPECT_EQ(VariantChangeType(&out, &in, 0, c.to), c.hr) << c.what;
    if (c.hr == S_OK && c.text) {
      ASSERT_EQ(out.vt, VT_BSTR) << c.what;
      EXPECT_EQ(std::u16string(out.bstrVal, SysStringLen(out.bstrVal)), c.text) << c.what;
    } else if (c.hr == S_OK) {
      EXPECT_EQ(out.lVal, c.number) << c.what;
    } else {
      // A failed conversion has to leave the output empty.
      EXPECT_EQ(out.vt, VT_EMPTY) << c.what;
    }
    VariantClear(&out);
    VariantClear(&in);
  }
}

TEST(Variant, InPlaceChangeFreesTheOldText) {
  VARIANT v = Text(u"7");
  // Source and destination are the same object, so the text must be read before it is replaced.
  EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 7);
}

}  // namespace
