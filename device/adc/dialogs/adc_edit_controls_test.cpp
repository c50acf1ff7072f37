// The wizard's checking fields on the library's own templates (page 3004 on
// the search-details dialog 3101), typed into as a user types.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/adc_edit_controls.h"
#include "dialogs/adc_ui.h"
#include "velwin/dialog.h"
#include "velwin/focus.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/ui_driver.h"
#include "velwin/utf.h"
#include "velwin/window.h"

namespace {

INT_PTR CALLBACK Plain(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class AdcEditControls : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    SysRootTest::SetUp();
    module_ = LoadLibraryW(u"veladc.dll");
    ASSERT_NE(module_, nullptr);
    tools_ = std::make_unique<adc::CUiTools>(module_, 1033);
    details_template_ = tools_->CopyTemplate(3101);
    page_template_ = tools_->CopyTemplate(3004);
    ASSERT_TRUE(details_template_ && page_template_);
    details_ = CreateDialogIndirectParamW(module_, static_cast<LPCDLGTEMPLATEW>(details_template_), nullptr, Plain, 0);
    page_ = CreateDialogIndirectParamW(module_, static_cast<LPCDLGTEMPLATEW>(page_template_), details_, Plain, 0);
    ASSERT_TRUE(details_ && page_);
    ShowWindow(details_, SW_SHOW);
    // A page template is made disabled; its sheet enables it.
    EnableWindow(page_, TRUE);
    ShowWindow(page_, SW_SHOW);
  }
  void TearDown() override {
    if (details_) DestroyWindow(details_);
    adc::HeapDelete(details_template_);
    adc::HeapDelete(page_template_);
    if (module_) FreeLibrary(module_);
  }
  // The control's fields get what is typed, their EN_UPDATE handed to it as
  // its page does.
  void TypeInto(HWND dialog, int id, adc::CUiEditControl& control, const std::u16string& text) {
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    for (char16_t c : text) {
      velwin::testing::Type(std::u16string(1, c));
      control.OnCommand(id, EN_UPDATE);
    }
  }
  static std::string Text(HWND dialog, int id) {
    WCHAR text[64] = {};
    GetDlgItemTextW(dialog, id, text, 64);
    return velwin::ToUtf8(text);
  }

  HMODULE module_ = nullptr;
  std::unique_ptr<adc::CUiTools> tools_;
  void* details_template_ = nullptr;
  void* page_template_ = nullptr;
  HWND details_ = nullptr;
  HWND page_ = nullptr;
};

// An IPX address is exactly 8 and 12 hexadecimal digits; anything else
// typed is taken back with a beep.
TEST_F(AdcEditControls, IpxNeedsEightAndTwelveHexDigits) {
  struct Case {
    const char16_t* network;
    const char16_t* node;
    const char* text;  // null: refused
  };
  const Case cases[] = {
      {u"0000000A", u"00AA00BB00CC", "0000000A:00AA00BB00CC"},
      {u"0000000", u"00AA00BB00CC", nullptr},
      {u"0000000A", u"00AA00BB00C", nullptr},
      {u"abcdef01", u"0123456789ab", "ABCDEF01:0123456789AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(velwin::ToUtf8(std::u16string(c.network) + u":" + c.node));
    SetDlgItemTextW(page_, 3305, u"");
    SetDlgItemTextW(page_, 3306, u"");
    adc::CIpxControl ipx(3305);
    ipx.Attach(page_);
    ASSERT_TRUE(ipx.Init(nullptr));
    TypeInto(page_, 3305, ipx, c.network);
    TypeInto(page_, 3306, ipx, c.node);
    char text[32] = {};
    EXPECT_EQ(ipx.GetText(text, sizeof text), c.text != nullptr);
    if (c.text) {
      EXPECT_STREQ(text, c.text);
    }
  }
  SetDlgItemTextW(page_, 3305, u"");
  adc::CIpxControl ipx(3305);
  ipx.Attach(page_);
  ipx.Init(nullptr);
  velwin::msgbox::ClearBeeps();
  TypeInto(page_, 3305, ipx, u"12G");
  EXPECT_EQ(Text(page_, 3305), "12");
  EXPECT_EQ(velwin::msgbox::Beeps().size(), 1u);
}

// An octet above 255 is refused with a beep and the field keeps what it
// had; an address is set only with three dots and octets 0-255.
TEST_F(AdcEditControls, OctetsStayWithinAByte) {
  adc::CTcpipControl octets(3301);
  octets.Attach(details_);
  ASSERT_TRUE(octets.Init("255.255.255.255"));
  SetDlgItemTextW(details_, 3301, u"");
  octets.OnCommand(3301, EN_UPDATE);
  velwin::msgbox::ClearBeeps();
  TypeInto(details_, 3301, octets, u"256");
  EXPECT_EQ(Text(details_, 3301), "25");
  EXPECT_EQ(velwin::msgbox::Beeps().size(), 1u);
  char text[16] = {};
  ASSERT_TRUE(octets.GetText(text, sizeof text));
  EXPECT_STREQ(text, "25.255.255.255");
  for (const char* bad : {"1.2.3", "1.2.3.4.5", "1.2.3.256", "a.b.c.d"}) EXPECT_FALSE(octets.SetText(bad)) << bad;
  EXPECT_TRUE(octets.SetText("10.0.0.1"));
  ASSERT_TRUE(octets.GetText(text, sizeof text));
  EXPECT_STREQ(text, "10.0.0.1");
}

// A typed address over 255 characters is refused, not cut into another.
TEST_F(AdcEditControls, TypedAddressIsReadWhole) {
  adc::CInetAddrControl address(3350);
  address.Attach(page_);
  address.Init(nullptr);
  char text[300] = {};
  EXPECT_FALSE(address.GetText(text, sizeof text)) << "empty";
  SetDlgItemTextW(page_, 3350, u"printer01.example");
  ASSERT_TRUE(address.GetText(text, sizeof text));
  EXPECT_STREQ(text, "printer01.example");
  SetDlgItemTextW(page_, 3350, std::u16string(256, u'a').c_str());
  EXPECT_FALSE(address.GetText(text, sizeof text));
}

}  // namespace

namespace {

// The printer's display name comes from the port or the network: it fills
// text 4103's "%s" as text, never read as a format, and no box comes
// without one.
TEST_F(AdcEditControls, DisplayNameIsPutInPlaceNotFormatted) {
  velwin::msgbox::ClearRecords();
  tools_->MessageBox(nullptr, 4103, "100%s %n%x", 4001, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(tools_->MessageBox(nullptr, 4103, nullptr, 4001, MB_OK), 0);
  const auto boxes = velwin::msgbox::Records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Printer [100%s %n%x] could not be found on the network.");
  EXPECT_EQ(boxes[0].caption, u"Warning");
}

// The 8-bit strings in the ANSI code page, cut within the buffer without
// splitting a double-byte character.
TEST_F(AdcEditControls, NarrowStringsInTheAnsiCodePage) {
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  const adc::CUiTools japanese(module_, 1041);
  struct Case {
    const adc::CUiTools* tools;
    UINT id;
    int count;
    std::string text;
  } cases[] = {
      {&japanese, 4001, 5, "\x8c\x78\x8d\x90"},  // 警告
      {&japanese, 4001, 4, "\x8c\x78"},            // the second character does not fit whole
      {&japanese, 4001, 2, ""},
      {tools_.get(), 4001, 4, "War"},
      {tools_.get(), 4999, 16, ""},  // no such string
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(c.tools->LoadString(c.id, buffer, c.count), int(c.text.size()));
    EXPECT_EQ(std::string(buffer), c.text);
  }
  EXPECT_EQ(tools_->LoadString(4001, static_cast<char*>(nullptr), 8), 0);
}

}  // namespace
