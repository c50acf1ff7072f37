/*
 * Sends dialog templates through the parser: Sample describes a dialog, WriteTemplate turns it
 * into bytes, and dialog::ParseTemplate must give the same fields back for the classic and the
 * extended layout. The other tests damage such bytes, by cutting them short or raising a count,
 * and expect a refusal.
 */
#include <gtest/gtest.h>

#include "dialog/dialog_test_util.h"

namespace velwin::testing {
namespace {

DialogLayout Sample(bool extended) {
  DialogLayout t;
  t.extended = extended;
  t.title = u"Paper";
  ItemLayout label;
  label.title = u"&Size:";
  label.id = 100;
  ItemLayout custom;
  custom.cls = u"VelSpinner";
  custom.id = 101;
  custom.style = WS_VISIBLE | WS_TABSTOP;
  custom.x = 40, custom.y = 8, custom.cx = 60, custom.cy = 12;
  custom.data = {1, 2, 3, 4};
  // The item with data comes last, so its four bytes end the template; the tests that cut or patch
  // the end rely on this.
  t.items = {label, custom};
  return t;
}

TEST(DialogTemplate, BothLayoutsReadTheSame) {
  for (bool extended : {false, true}) {
    const auto bytes = WriteTemplate(Sample(extended));
    dialog::Template t;
    ASSERT_TRUE(dialog::ParseTemplate(bytes, &t)) << extended;
    EXPECT_EQ(t.extended, extended);
    EXPECT_EQ(t.title, u"Paper");
    EXPECT_EQ(t.face, u"MS Shell Dlg");
    EXPECT_EQ(t.point_size, 8);
    ASSERT_EQ(t.items.size(), 2u);
    EXPECT_EQ(t.items[0].class_atom, 0x0082);
    EXPECT_EQ(t.items[0].title, u"&Size:");
    EXPECT_EQ(t.items[1].class_name, u"VelSpinner");
    EXPECT_EQ(t.items[1].id, 101u);
    EXPECT_EQ(t.items[1].cx, 60);
    EXPECT_EQ(t.items[1].data, (std::vector<BYTE>{1, 2, 3, 4})) << "the count word is not data";
  }
}

// Every cut of a whole template is refused: each offset is checked.
TEST(DialogTemplate, EveryTruncationIsRefused) {
  for (bool extended : {false, true}) {
    const auto bytes = WriteTemplate(Sample(extended));
    for (size_t n = 0; n < bytes.size(); ++n) {
      dialog::Template t;
      EXPECT_FALSE(dialog::ParseTemplate(std::span(bytes.data(), n), &t)) << extended << " cut at " << n;
    }
  }
}

TEST(DialogTemplate, CountsBeyondTheBytesAreRefused) {
  auto bytes = WriteTemplate(Sample(false));
  dialog::Template t;
  bytes[8] = 0xFF;  // cdit: 255 items in a template of two
  EXPECT_FALSE(dialog::ParseTemplate(bytes, &t));
  // A creation-data count past the end.
  DialogLayout layout = Sample(true);
  auto ex = WriteTemplate(layout);
  // Little-endian, the two bytes make 0x7FFF, so the count claims 32767 bytes where 4 follow.
  ex[ex.size() - 6] = 0xFF;  // the count word before the four data bytes
  ex[ex.size() - 5] = 0x7F;
  EXPECT_FALSE(dialog::ParseTemplate(ex, &t));
  // A string without its terminator.
  std::vector<BYTE> open = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 0};
  // The title starts at byte 22: 18 bytes up to the size fields, then a zero word each for menu
  // and class. Style 0 asks for no font.
  EXPECT_FALSE(dialog::ParseTemplate(open, &t));
}

}  // namespace
}  // namespace velwin::testing
