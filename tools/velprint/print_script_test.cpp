// The drawing script reader: the samples read into the commands they hold,
// and every kind of fault is refused with its line and reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "print_script.h"

namespace velprint {
namespace {

// A whole script held in memory at once, which the reader itself avoids; the tests use it to index
// pages and commands freely.
struct ReadScript {
  int32_t resolution = 0;
  std::vector<Command> prologue;
  std::vector<Page> pages;
};

// Drains the reader to its last page. A fault behind the first page surfaces only when NextPage
// reaches it, so a test that expects an InputError has to come through this loop or one like it.
// The reader is gone on return, so whatever the tests follow from a command, such as a bitmap's
// bits, must live on without it.
ReadScript ReadAll(std::istream& in, const std::string& name) {
  ScriptReader reader(in, name);
  // The constructor has already read up to the first page, so resolution and prologue are final
  // here, before any NextPage.
  ReadScript out{reader.Resolution(), reader.Prologue(), {}};
  // One Page serves for the whole loop and is copied out after each call; NextPage therefore has
  // to replace its contents, not add to them.
  Page page;
  while (reader.NextPage(&page)) out.pages.push_back(page);
  return out;
}

// The stream is a local that outlives the reader, which keeps only a reference to it. The fault
// tests compare the name t.prn with InputError::File.
ReadScript ReadText(const std::string& text) {
  std::istringstream in(text);
  return ReadAll(in, "t.prn");
}

ReadScript ReadSample(const std::string& name) {
  // VEL_SAMPLES is a string macro the build must supply. Binary mode hands the bytes to the reader
  // without line-end translation.
  std::ifstream in(std::string(VEL_SAMPLES) + "/print/" + name, std::ios::binary);
  // A file that cannot be opened is recorded without stopping; reading then goes on with the
  // failed stream.
  EXPECT_TRUE(in) << name;
  return ReadAll(in, name);
}

// Gives the command's data as a T. The reference points into the command, so the command must
// outlive it. gtest's ASSERT macros need a void function, so a wrong type is recorded with EXPECT,
// and the caller gets a default-constructed T instead of a null dereference. T must therefore be
// default-constructible.
template <typename T>
const T& As(const Command& command) {
  const T* value = std::get_if<T>(&command.data);
  EXPECT_NE(value, nullptr) << "line " << command.line << " holds " << command.data.index();
  static const T kNone{};
  return value ? *value : kNone;
}

TEST(PrintScript, ReadsTheSamples) {
  const ReadScript shapes = ReadSample("shapes.prn");
  ASSERT_EQ(shapes.pages.size(), 1u);
  EXPECT_EQ(shapes.resolution, 600);
  const auto& first = shapes.pages[0].commands;
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(As<SetPen>(first[0]).width, 12);
  EXPECT_EQ(As<SetBrush>(first[1]).colour, (Colour{0x30, 0x60, 0xC0}));
  const Path& square = As<FillPath>(first[2]).path;
  // The size is asserted before indexing: a move, three further corners and the close make 5
  // elements, with index 2 the corner opposite the start.
  ASSERT_EQ(square.size(), 5u);
  EXPECT_EQ(square[0].kind, PathElement::kMoveTo);
  EXPECT_EQ(square[2].points[0], (Point{2400, 1800}));
  EXPECT_EQ(square[4].kind, PathElement::kClose);
  // The flags gather over the whole page, so these three commands may stand anywhere in the sample
  // after the ones checked by index.
  bool bezier = false, xorRect = false, turned = false;
  for (const Command& c : first) {
    // The size test comes first so that path[1] exists; points[2] is the curve's end point, after
    // its two control points.
    if (auto* s = std::get_if<StrokePath>(&c.data))
      bezier = bezier || (s->path.size() == 2 && s->path[1].kind == PathElement::kBezierTo &&
                          s->path[1].points[2] == Point{3000, 2100});
    if (auto* r = std::get_if<FillRect>(&c.data)) xorRect = xorRect || r->rop == 0x5A;
    // Angle and size are kept in tenths: 300 is 30.0 degrees and 180 is 18.0 points.
    if (auto* f = std::get_if<SetFont>(&c.data))
      turned = turned || (f->face == "DejaVu Sans Mono" && f->tenthsOfDegree == 300 && f->bold && f->tenthsOfPoint == 180);
  }
  EXPECT_TRUE(bezier && xorRect && turned);

  const ReadScript images = ReadSample("images.prn");
  ASSERT_EQ(images.pages.size(), 1u);
  EXPECT_EQ(images.resolution, 300);
  // Depths are gathered in page order from DrawBitmap commands only; bitmaps used by a plg or a
  // pattern brush do not count here.
  std::vector<int32_t> depths;
  for (const Command& c : images.pages[0].commands)
    if (auto* d = std::get_if<DrawBitmap>(&c.data)) depths.push_back(d->bitmap->bitsPerPixel);
  EXPECT_EQ(depths, (std::vector<int32_t>{1, 1, 4, 8, 24, 32}));
  const auto& plg = As<PlgBitmap>(images.pages[0].commands[6]);
  EXPECT_EQ(plg.bitmap->name, "ramp");
  EXPECT_EQ(plg.bitmap->palette.size(), 4u);
  // The corners keep the script's order, so index 2 is the lower-left one.
  EXPECT_EQ(plg.corners[2], (Point{100, 2200}));
  EXPECT_EQ(As<SetBrush>(images.pages[0].commands[8]).pattern->name, "checker");

  const ReadScript document = ReadSample("document.prn");
  ASSERT_EQ(document.pages.size(), 3u);
  ASSERT_EQ(document.prologue.size(), 1u);
  const Escape& copies = As<Escape>(document.prologue[0]);
  EXPECT_EQ(copies.kind, Escape::kSetCopyCount);
  EXPECT_EQ(copies.code, kEscapeSetCopyCount);
  // The copy count is stored as four bytes, lowest first: 3 becomes 3, 0, 0, 0.
  EXPECT_EQ(copies.data, (std::vector<uint8_t>{3, 0, 0, 0}));
  EXPECT_EQ(As<Escape>(document.pages[0].commands[0]).data, (std::vector<uint8_t>{0x1B, 0x45}));
  const Escape& own = As<Escape>(document.pages[2].commands[0]);
  EXPECT_EQ(own.kind, Escape::kPrivate);
  EXPECT_EQ(own.code, 0x5A52576Du);
  EXPECT_EQ(own.data.size(), 8u);
  // Page numbers start at 1, vector indexes at 0.
  EXPECT_EQ(document.pages[1].number, 2);
  EXPECT_TRUE(std::holds_alternative<ClipPath>(document.pages[1].commands[0].data));
}

// Covers the conversions between script text and stored values: UTF-8 to UTF-16, quoted escapes,
// hex rows to bytes, and position plus size to a rectangle.
TEST(PrintScript, TextAndBitmapsKeepTheirBytes) {
  const ReadScript s = ReadText(
      "vel-print 1\n"
      "image two 3 2 4\n"
      "palette #000000 #FFFFFF #FF0000\n"
      "row 0120\n"
      "row 2100\n"
      "end\n"
      "page\n"
      "  # a comment inside a page\n"
      "text 10 -20 \"Gr\xC3\xBC\xC3\x9F \\\"\xF0\x9F\x98\x80\\\" \\\\\"\r\n"
      "draw two 5 6 rop=0x66\n"
      "transparent two 1 2 30 40 #FF0000\n"
      "blend two 0 0 6 4 96\n");
  ASSERT_EQ(s.pages.size(), 1u);
  const TextRun& run = As<TextRun>(s.pages[0].commands[0]);
  EXPECT_EQ(run.origin, (Point{10, -20}));
  // The escaped quotes and the doubled backslash are resolved, the emoji becomes a surrogate pair,
  // and the carriage return before the line feed leaves no trace in the text.
  EXPECT_EQ(run.text, u"Gr\u00FC\u00DF \"\U0001F600\" \\");
  EXPECT_EQ(s.pages[0].commands[0].line, 9);
  const DrawBitmap& draw = As<DrawBitmap>(s.pages[0].commands[1]);
  // The far edges are position plus bitmap size: 5 + 3 = 8 and 6 + 2 = 8.
  EXPECT_EQ(draw.target, (Rect{5, 6, 8, 8}));
  EXPECT_EQ(draw.rop, 0x66);
  // Three 4-bit pixels take 12 bits, so a row fills 2 bytes and its last half byte is filler. Rows
  // follow one another directly, without padding to the four-byte boundary of a Windows DIB.
  EXPECT_EQ(draw.bitmap->bits, (std::vector<uint8_t>{0x01, 0x20, 0x21, 0x00}));
  const TransparentBitmap& transparent = As<TransparentBitmap>(s.pages[0].commands[2]);
  // The script gives width and height, the command holds edges: 1 + 30 = 31 and 2 + 40 = 42.
  EXPECT_EQ(transparent.target, (Rect{1, 2, 31, 42}));
  EXPECT_EQ(transparent.transparent, (Colour{0xFF, 0, 0}));
  const BlendBitmap& blend = As<BlendBitmap>(s.pages[0].commands[3]);
  EXPECT_EQ(blend.target, (Rect{0, 0, 6, 4}));
  EXPECT_EQ(blend.alpha, 96);
  EXPECT_FALSE(blend.perPixel);
}

// The mask is 4 pixels wide and the bitmap 3, so the test also shows that a mask may be larger
// than its bitmap.
TEST(PrintScript, MaskedBitmapsTakeTheirMask) {
  const ReadScript s = ReadText(
      "vel-print 1\n"
      "image two 3 2 24\n"
      "row 000000FFFFFF00FF00\n"
      "row 0000FF000000FFFFFF\n"
      "end\n"
      "image holes 4 2 1\n"
      "palette #000000 #FFFFFF\n"
      "row A0\n"
      "row 50\n"
      "end\n"
      "page\n"
      "masked two holes 7 -3\n");
  ASSERT_EQ(s.pages.size(), 1u);
  const MaskedBitmap& masked = As<MaskedBitmap>(s.pages[0].commands[0]);
  EXPECT_EQ(masked.bitmap->name, "two");
  EXPECT_EQ(masked.mask->name, "holes");
  // At 1 bit a pixel a row of 4 takes one byte, leftmost pixel in the highest bit: A0 is 1, 0, 1,
  // 0 and 50 is 0, 1, 0, 1.
  EXPECT_EQ(masked.mask->bits, (std::vector<uint8_t>{0xA0, 0x50}));
  // The target takes its size from the bitmap, not the mask: 7 + 3 = 10 and -3 + 2 = -1.
  EXPECT_EQ(masked.target, (Rect{7, -3, 10, -1}));
}

TEST(PrintScript, PagesComeOneAtATime) {
  std::string text = "vel-print 1\n";
  for (int page = 0; page < 50; ++page) {
    text += "page\n";
    // Page index p gets p % 4 + 1 rectangles, each with bottom p + 1, so both the count and the
    // contents tell which page was read.
    for (int i = 0; i <= page % 4; ++i) text += "rect 0 0 10 " + std::to_string(page + 1) + "\n";
  }
  std::istringstream in(text);
  ScriptReader reader(in, "many.prn");
  // The same Page is reused on purpose: page 4 has 4 commands and page 5 has 1, so leftovers from
  // an earlier page would upset the count.
  Page page;
  for (int n = 1; n <= 50; ++n) {
    ASSERT_TRUE(reader.NextPage(&page));
    EXPECT_EQ(page.number, n);
    ASSERT_EQ(page.commands.size(), static_cast<size_t>((n - 1) % 4 + 1));
    EXPECT_EQ(As<FillRect>(page.commands[0]).rect.bottom, n);
  }
  EXPECT_FALSE(reader.NextPage(&page));
  // Asking again after the end must keep giving false.
  EXPECT_FALSE(reader.NextPage(&page));
}

TEST(PrintScript, APageMayResetTheDeviceContextFirst) {
  std::istringstream in("vel-print 1\npage\nrect 0 0 1 1\npage resetdc\nrect 0 0 1 1\n");
  ScriptReader reader(in, "reset.prn");
  Page page;
  ASSERT_TRUE(reader.NextPage(&page));
  EXPECT_FALSE(page.resetDevice);
  ASSERT_TRUE(reader.NextPage(&page));
  // The reset is a flag of the page and not a command, so the page still counts one command.
  EXPECT_TRUE(page.resetDevice);
  EXPECT_EQ(page.commands.size(), 1u);
}

// One faulty script with the error it must raise. The text is a std::string because one case holds
// a nul byte, which a plain C string would cut short.
struct Fault {
  const char* name;
  std::string text;
  // Counted from 1; 0 stands for an empty script, where no line was read.
  int64_t line;
  // Only a part of the expected message, so the words around it may change.
  const char* reason;
};

TEST(PrintScript, RefusesFaultsWithTheirLine) {
  const std::string head = "vel-print 1\npage\n";
  // The line is where the fault becomes known, which may be later than its cause: missing rows are
  // reported at "end". An oversized image is refused at its head, before any row: 16384 x 16384 x
  // 4 bytes is 2^30, against a limit of 2^24. The 40-letter face passes the 63-byte limit but not
  // the one of 31 UTF-16 units.
  const Fault kFaults[] = {
      {"empty", "", 0, "the script is empty"},
      {"not a script", "%PDF-1.4\n", 1, "the first line of a script"},
      {"later version", "vel-print 2\n", 1, "version 2 of the script format is not known"},
      {"no page", "vel-print 1\nescape setcopycount 2\n", 2, "the script has no page"},
      {"drawing before a page", "vel-print 1\nrect 0 0 1 1\npage\n", 2, "rect belongs to a page"},
      {"late resolution", "vel-print 1\nescape 5\nresolution 300\npage\n", 3, "resolution stands before"},
      {"resolution out of range", "vel-print 1\nresolution 50\npage\n", 2, "resolution is 72 to 2400"},
      {"unknown command", head + "circle 1 2 3\n", 3, "unknown command \"circle\""},
      {"page with another word", "vel-print 1\npage twice\n", 2, "the form is \"page\" or \"page resetdc\""},
      {"open path", head + "fill L 1 2\n", 3, "L needs a figure"},
      {"short curve", head + "stroke M 0 0 C 1 2 3 4 5\n", 3, "C takes 6 coordinates"},
      {"bad path word", head + "fill M 0 0 Q 1 1\n", 3, "a path element is M, L, C or Z"},
      {"coordinate too far", head + "fill M 0 0 L 1000001 0\n", 3, "x is -1000000 to 1000000"},
      {"not a number", head + "rect 0 0 1x 5\n", 3, "x1 is a whole number"},
      {"empty rectangle", head + "rect 5 5 5 9\n", 3, "the rectangle is empty"},
      {"bad colour", head + "brush solid #12345\n", 3, "is #RRGGBB"},
      {"bad pen style", head + "pen 1 wavy #000000\n", 3, "a pen's style is"},
      {"bad rop", head + "rect 0 0 1 1 rop=F0\n", 3, "rop is 0xHH"},
      {"bad mix", head + "fill M 0 0 L 1 1 Z mix=17\n", 3, "mix is 1 to 16"},
      {"open quote", head + "text 1 1 \"abc\n", 3, "a quoted word is not closed"},
      {"unquoted text", head + "text 1 1 abc\n", 3, "the form is \"text X Y"},
      {"not UTF-8", head + "text 1 1 \"\xC3\x28\"\n", 3, "the line is not UTF-8"},
      {"nul byte", head + std::string("text 1 1 \"a\0b\"\n", 15), 3, "nul byte"},
      {"unknown bitmap", head + "draw logo 1 1\n", 3, "no bitmap logo is defined"},
      {"image without end", "vel-print 1\nimage a 1 1 24\nrow 000000\n", 3, "the image a has no \"end\""},
      {"short row", "vel-print 1\nimage a 2 1 24\nrow 000000\nend\npage\n", 3, "a row of this image has 6 bytes"},
      {"missing rows", "vel-print 1\nimage a 1 2 8\npalette #000000\nrow 00\nend\npage\n", 5,
       "the image has 2 rows, not 1"},
      {"index beyond the palette", "vel-print 1\nimage a 2 1 4\npalette #000000 #FFFFFF\nrow 02\nend\n", 4,
       "pixel 1 has colour 2, beyond the 2 colours"},
      {"palette of true colour", "vel-print 1\nimage a 1 1 24\npalette #000000\n", 3, "has no palette"},
      {"bad depth", "vel-print 1\nimage a 1 1 16\n", 2, "the bits a pixel are 1, 4, 8, 24 or 32"},
      {"image too large", "vel-print 1\nimage a 16384 16384 32\n", 2, "an image holds at most 16777216 bytes"},
      {"image twice", "vel-print 1\nimage a 1 1 24\nrow 000000\nend\nimage a 1 1 24\n", 5, "a is defined already"},
      {"flat parallelogram", "vel-print 1\nimage a 1 1 24\nrow 000000\nend\npage\nplg a 0 0 10 10 20 20\n", 6,
       "the parallelogram is flat"},
      {"own alpha of a 24-bit bitmap", "vel-print 1\nimage a 1 1 24\nrow 000000\nend\npage\nblend a 0 0 1 1 255 perpixel\n",
       6, "perpixel takes a bitmap of 32 bits a pixel"},
      {"alpha out of range", "vel-print 1\nimage a 1 1 24\nrow 000000\nend\npage\nblend a 0 0 1 1 256\n", 6,
       "the alpha is 0 to 255"},
      {"transparent without its colour", "vel-print 1\nimage a 1 1 24\nrow 000000\nend\npage\ntransparent a 0 0 1 1\n",
       6, "the form is \"transparent NAME X Y W H #RRGGBB\""},
      {"mask of colour", "vel-print 1\nimage a 1 1 24\nrow 000000\nend\npage\nmasked a a 0 0\n", 6,
       "the mask a is a bitmap of 1 bit a pixel"},
      {"mask smaller than its bitmap",
       "vel-print 1\nimage a 2 1 24\nrow 000000000000\nend\nimage m 1 1 1\npalette #000000 #FFFFFF\nrow 00\nend\n"
       "page\nmasked a m 0 0\n",
       10, "the mask m is smaller than the bitmap a"},
      {"masked without its place", "vel-print 1\nimage a 1 1 24\nrow 000000\nend\npage\nmasked a a 0\n", 6,
       "the form is \"masked NAME MASK X Y\""},
      {"escape code by number", head + "escape 17 0100\n", 3, "is written \"escape setcopycount"},
      {"odd hex", head + "escape passthrough 1B4\n", 3, "odd number of hex digits"},
      {"copies out of range", head + "escape setcopycount 0\n", 3, "the number of copies is 1 to 9999"},
      {"no room for an answer", head + "escape 0x5006 out 0\n", 3, "the answer's size is 1 to 65536"},
      {"data in two words", head + "escape 0x5007 00 11\n", 3, "the form is \"escape CODE [HEX] [out N] [mayfail]\""},
      {"face too long", head + "font \"" + std::string(40, 'a') + "\" 12\n", 3, "at most 31 UTF-16 units"},
      {"line too long", head + "text 1 1 \"" + std::string(kMaxScriptLineBytes, 'a') + "\"\n", 3,
       "the line is longer than 1048576 bytes"},
  };
  for (const Fault& f : kFaults) {
    try {
      ReadText(f.text);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << f.name << ": read without a fault";
    } catch (const InputError& e) {
      EXPECT_EQ(e.File(), "t.prn") << f.name;
      EXPECT_EQ(e.Line(), f.line) << f.name << ": " << e.what();
      EXPECT_NE(e.Reason().find(f.reason), std::string::npos) << f.name << ": " << e.what();
    }
  }
}

TEST(PrintScript, RefusesAPageOfTooManyCommands) {
  std::string text = "vel-print 1\npage\n";
  // The bound is inclusive, which makes 100001 commands, one more than a page may hold.
  for (size_t i = 0; i <= kMaxPageCommands; ++i) text += "clip none\n";
  try {
    ReadText(text);
    ADD_FAILURE() << "read without a fault";
  } catch (const InputError& e) {
    EXPECT_EQ(e.Line(), static_cast<int64_t>(kMaxPageCommands) + 3);
    EXPECT_NE(e.Reason().find("more than 100000 commands"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velprint
