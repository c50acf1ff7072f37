// The command player on hand-made runs of commands: what each command reads
// and calls, the commands it refuses, operands that end early, and counts
// that ask for more than the stored page holds.
#include "module/player/command_player.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "module/output/command_reader.h"
#include "module/output/output_state.h"
#include "module/output/page_index.h"
#include "module/testing/recording_library.h"
#include "velwin/testing/temp_root.h"

namespace command_player_test {

using recording_library::Log;
using Bytes = std::vector<uint8_t>;
using Calls = std::vector<std::string>;

// A run of commands, big-endian as the recorder writes them.
struct Cmds {
  // The helpers below append at the end, so a chain of calls lists the run in the order the player
  // reads it.
  Bytes bytes;
  // Takes exactly the first two characters; a one-letter string would add its terminating zero as
  // the second byte.
  Cmds& Op(const char* letters) { return Byte(letters[0]).Byte(letters[1]); }
  // Keeps the low eight bits, which Word relies on: Word(0xFFFA) passes 0xFF and then 0xFFFA and
  // stores FF FA, the 16-bit form of -6.
  Cmds& Byte(int v) {
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Cmds& Word(int v) { return Byte(v >> 8).Byte(v); }
  Cmds& Long(uint32_t v) { return Word(static_cast<int>(v >> 16)).Word(static_cast<int>(v & 0xFFFF)); }
  // Stores the bit pattern of the float, high byte first, with no conversion to an integer: 1.0f
  // becomes 3F 80 00 00.
  Cmds& Real(float v) { return Long(std::bit_cast<uint32_t>(v)); }
  // The values rise by one, so Reals(8, 1) stores 1 to 8 and a logged call shows at once if two
  // operands have changed places.
  Cmds& Reals(int n, float v) {
    for (int i = 0; i < n; ++i) Real(v + static_cast<float>(i));
    return *this;
  }
  Cmds& Fill(size_t n, int v) {
    bytes.insert(bytes.end(), n, static_cast<uint8_t>(v));
    return *this;
  }
};

// The test framework builds a new fixture for each test. Stored pages are therefore shared between
// the Play calls of one test but not between tests.
class CommandPlayerTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    state_.session = recording_library::NewSession();
    state_.mode = kOutputDirect;
    // A fatal failure here keeps the test body from running, so no test plays a run without a page
    // index.
    ASSERT_EQ(CreatePageIndex(&state_, 0, kStoredPageInfoSize, 4), 0);
  }

  // Stores the run as the next page and plays it: the player's result.
  int Play(const Cmds& run) {
    // The page number follows from the count of stored pages, so each Play call adds a page behind
    // the earlier ones instead of writing over them.
    const uint32_t page = state_.firstStoredPage + state_.storedPageCount;
    // ASSERT macros need a function that returns void. Play returns the result, so it uses EXPECT
    // and carries on after a failed step.
    EXPECT_EQ(BeginStoredPage(&state_, page), 0);
    EXPECT_EQ(OutputWriteBytes(&state_, static_cast<uint32_t>(run.bytes.size()), run.bytes.data()),
              static_cast<int>(run.bytes.size()));
    EXPECT_EQ(EndStoredPage(&state_), 0);
    EXPECT_EQ(BeginReadStoredPage(&state_, page), 0);
    // The reader borrows this buffer through a plain pointer, so the buffer has to live until
    // CommandPlayer has returned.
    std::vector<uint8_t> buffer(kCommandChunkSize);
    CommandReader reader;
    reader.buffer = buffer.data();
    reader.bufferSize = kCommandChunkSize;
    reader.state = &state_;
    // Cleared right before playing, so that the log holds the calls of this run and none from an
    // earlier one.
    Log().clear();
    const int result = CommandPlayer(&state_, &reader);
    // A refused run stops before the end of its page. The cursor is set back to idle by hand,
    // because the next Play starts with the same state.
    state_.cursor.state = kCursorIdle;
    return result;
  }

  // Returned by reference, so that a test can replace single library functions before it calls
  // Play.
  RQFunctionTable& Library() { return *state_.session->functions; }

  OutputState state_;
};

// Many rows end with "BA", which logs InitPath. It is reached only if the command before it took
// exactly its own operands; one byte too many or too few would shift the letters.
TEST_F(CommandPlayerTest, CommandsReadTheirOperandsAndCallTheLibrary) {
  struct {
    const char* name;
    Cmds run;
    int result;
    // The expected calls, in order. Hex groups show arrays as they lie in memory, low byte first,
    // while the run stores words high byte first: the line operand FFFF 0004 is logged as
    // ffff0400, and the word dashes 3 and 4 arrive as the floats 00004040 and 00008040.
    Calls calls;
  } cases[] = {
      {"padding only", Cmds().Fill(5, 0), 0, {}},
      {"a lone group letter at the end", Cmds().Op("BA").Byte('A'), 0, {"InitPath"}},
      {"no group", Cmds().Byte('G').Byte('A'), -1, {}},
      {"no such command", Cmds().Op("Az"), -1, {}},
      {"grey colour", Cmds().Op("AM").Byte(1).Byte(3).Byte(0x40).Op("BA"), 0, {"SetSolidColor 1 3 40", "InitPath"}},
      {"RGB colour", Cmds().Op("AM").Byte(1).Byte(4).Byte(1).Byte(2).Byte(3), 0, {"SetSolidColor 1 4 010203"}},
      {"colour space 5", Cmds().Op("AM").Byte(1).Byte(5).Byte(1), -1, {}},
      {"line type without dashes reads one byte", Cmds().Op("AH").Byte(1).Op("BC"), 0,
       {"SetLineType 1 0 0 null", "ClosePath"}},
      {"word dashes", Cmds().Op("AH").Byte(6).Word(2).Byte(2).Word(3).Word(4), 0,
       {"SetLineType 6 2 2 0000404000008040"}},
      {"hatch: polarity and hatch from one byte",
       Cmds().Op("AN").Word(5).Word(0xFFFA).Byte(1).Byte(4).Byte(9).Byte(8).Byte(7).Byte(0x13).Byte(1).Byte(3).Byte(0xEE),
       0, {"SetHatchPattern 5 -6 1 4 3 1 090807 ee 1 3"}},
      {"real rectangle clip truncates toward zero", Cmds().Op("Ab").Real(10.9f).Real(-10.9f).Real(0.5f).Real(-0.5f), 0,
       {"SetRectangleClip 1 10 -10 0 0"}},
      {"job start: pattern mode from the top bits", Cmds().Op("EA").Byte(0x80).Word(2).Word(0), 0,
       {"StartJob 2", "SetRasterSmoothingMode 2 0"}},
      {"graphics mode 5", Cmds().Op("FF").Byte(0x05), 0, {"SetGraphicsMode 1 1"}},
      {"graphics mode 4", Cmds().Op("FF").Byte(0x04), 0, {"SetGraphicsMode 1 0"}},
      {"pattern resolution", Cmds().Op("FA").Byte(1).Word(600), 0, {"SetPatternResolution 600"}},
      {"integer line", Cmds().Op("CA").Word(1).Word(1).Word(2).Word(0xFFFF).Word(4), 0, {"DrawLine 1 01000200ffff0400"}},
      {"real line rounds to whole units", Cmds().Op("Ca").Word(1).Real(1.4f).Real(2.6f).Real(-3.5f).Real(4), 0,
       {"DrawLine 1 01000300fcff0400"}},
      {"real line outside 16 bits", Cmds().Op("Ca").Word(0).Real(40000).Real(0), -1, {}},
      {"span list is read and dropped", Cmds().Op("C,").Word(2).Byte(10).Byte(5).Byte(3).Byte(2).Byte(1).Byte(1).Op("BA"),
       0, {"InitPath"}},
      {"font records are read and dropped",
       Cmds().Op("DI").Word(1).Word(2).Long(3).Op("DA").Fill(28, 1).Byte(2).Byte('a').Byte('b').Byte(0).Byte(0).Op(
           "DH").Long(0).Long(6).Word(0xABCD).Op("BA"),
       0, {"InitPath"}},
      {"glyph block", Cmds().Op("DE").Real(1).Real(2).Long(65).Byte(1).Byte(2).Byte(3).Byte(4).Byte(9).Byte(0).Byte(0).Byte(0).Byte(0x77),
       0, {"DrawDataFont 1 2 65 010203040900000077"}},
      {"glyph block shorter than its head", Cmds().Op("DE").Real(1).Real(2).Long(65).Fill(4, 0).Byte(7).Fill(3, 0), -1,
       {}},
      {"image flag 1 draws nothing and the run goes on",
       Cmds().Op("Cq").Reals(8, 1).Word(2).Word(2).Byte(1).Byte(1).Op("BA"), 0, {"InitPath"}},
      {"mask rows behind an image without pixels are stepped over",
       Cmds().Op("Cq").Reals(8, 1).Word(8).Word(2).Byte(2).Byte(1).Long(2).Byte(1).Byte(0xAA).Byte(0x55).Op("BA"), 0,
       {"InitPath"}},
      {"image of zero height", Cmds().Op("Cq").Reals(8, 1).Word(2).Word(0).Byte(1).Byte(2).Byte(4).Byte(1).Byte(8).Byte(
                                   0).Long(0),
       -1, {}},
  };
  // The rows share one state, each on a page of its own, and a failed row does not stop those
  // after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Play(c.run), c.result);
    // The whole list is compared, so a surplus call fails the row as much as a missing one.
    EXPECT_EQ(Log(), c.calls);
  }
}

// A refused command ends the run at once but takes nothing back: the "BA" before it stays logged
// and the "BC" after it is not reached.
TEST_F(CommandPlayerTest, RefusedCommandsAndOperandsThatEndEarlyFailTheRun) {
  for (const char* refused : {"AQ", "B0", "C!", "DF", "DL", "DM", "Db", "Fa"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(Play(Cmds().Op("BA").Op(refused).Op("BC")), -1);
    EXPECT_EQ(Log(), Calls{"InitPath"});
  }
  // Each run breaks off inside its operands. "AP", for instance, announces 12 bytes of data and 11
  // follow; the last byte of "C," has its top bit set and so promises another.
  const Cmds early[] = {
      Cmds().Op("AD").Byte(1),
      Cmds().Op("AL").Byte(1).Word(0),
      Cmds().Op("Aa").Reals(5, 1),
      Cmds().Op("BP").Word(2).Word(1).Word(2).Word(3),
      Cmds().Op("AO").Word(0).Word(0).Byte(1).Byte(3).Byte(0).Byte(1).Word(16).Word(4).Fill(7, 0),
      Cmds().Op("AP").Word(0).Word(0).Byte(1).Byte(4).Byte(8).Word(2).Word(2).Byte(1).Long(12).Fill(11, 0),
      Cmds().Op("C,").Word(2).Byte(10).Byte(5).Byte(3).Byte(0x82),
      Cmds().Op("Ec").Fill(48 + 552 + 19, 0),
  };
  for (const Cmds& run : early) {
    // The trace shows the two command letters, which open each of these runs.
    SCOPED_TRACE(std::string(run.bytes.begin(), run.bytes.begin() + 2));
    EXPECT_EQ(Play(run), -1);
    // An empty log shows that no library call was made with half-read operands.
    EXPECT_TRUE(Log().empty());
  }
}

TEST_F(CommandPlayerTest, CountsCannotAskForMoreThanThePageHolds) {
  // Each count would need far more bytes than follow it: refused before any
  // scratch array is made.
  const Cmds runs[] = {
      Cmds().Op("BP").Word(0xFFFF).Fill(8, 0),
      Cmds().Op("Bu").Word(0xFFFF).Fill(8, 0),
      Cmds().Op("Cf").Word(0xFFFF).Real(0).Real(0).Fill(8, 0),
      Cmds().Op("AP").Word(0).Word(0).Byte(1).Byte(4).Byte(8).Word(2).Word(2).Byte(1).Long(0x7FFFFFF0).Fill(8, 0),
      Cmds().Op("Cp").Reals(2, 0).Word(8).Word(8).Byte(0).Reals(6, 0).Long(0xFFFFFFF0).Fill(8, 0),
      Cmds().Op("Cq").Reals(8, 1).Word(8).Word(2).Byte(2).Byte(1).Long(0x40000000).Byte(2).Byte(4).Byte(1).Byte(8).Byte(
          0).Long(0x40000000),
      Cmds().Op("DE").Real(1).Real(2).Long(65).Fill(4, 0).Byte(0xF0).Byte(0xFF).Byte(0xFF).Byte(0x7F).Fill(8, 0),
  };
  // The size in a glyph block is stored low byte first, unlike the other operands, and counts the
  // eight bytes of its own head. F0 FF FF 7F therefore asks for 0x7FFFFFF0 bytes, and the 09 00 00
  // 00 of the earlier test means eight bytes of head and one of data.
  for (const Cmds& run : runs) {
    SCOPED_TRACE(std::string(run.bytes.begin(), run.bytes.begin() + 2));
    EXPECT_EQ(Play(run), -1);
    EXPECT_TRUE(Log().empty());
  }
}

TEST_F(CommandPlayerTest, ImageDataAreReadAsTheSizeGivesWhateverTheRows) {
  // Five bytes of pixels on two rows: all five are the image's, and the
  // command after them is read whole.
  Cmds run;
  // The image is 3 wide and 2 high, and 5 does not divide into two equal rows, so a reader that
  // worked out the length from the rows would lose its place before "BA".
  run.Op("Cq").Reals(8, 1).Word(3).Word(2).Byte(1).Byte(2).Byte(4).Byte(1).Byte(8).Byte(0).Long(5);
  run.Byte(1).Byte(2).Byte(3).Byte(4).Byte(5).Op("BA");
  EXPECT_EQ(Play(run), 0);
  // Fatal on purpose: the lines below index the log, which must hold three entries. One image draw
  // logs two of them, the call and the image it was given.
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_EQ(Log()[0], "DrawImage 1 2 3 4 5 6 7 8 3 2 0 0 0 1 4 0");
  EXPECT_EQ(Log()[1], "  image 0 0 null 1 8 0 5 null 0102030405 nofile");
  EXPECT_EQ(Log()[2], "InitPath");
}

TEST_F(CommandPlayerTest, RasterPatternsKeepTheirWholeSize) {
  Cmds run;
  // 300 x 220 pixels of 8 bits are 66000 bytes. That is more than 16 bits can hold: a size cut to
  // a word would be 66000 - 65536 = 464.
  run.Op("AP").Word(1).Word(2).Byte(1).Byte(4).Byte(8).Word(300).Word(220).Byte(1).Long(66000).Fill(66000, 0x5A);
  EXPECT_EQ(Play(run), 0);
  ASSERT_EQ(Log().size(), 1u);
  // Finding the text at position 0 makes this a prefix test; whatever the log prints after the #
  // is left open.
  EXPECT_EQ(Log()[0].rfind("SetRasterPattern 1 2 1 4 8 300 220 1 66000 66000#", 0), 0u);
}

TEST_F(CommandPlayerTest, LibraryRefusalsFailTheRunExceptForDataBlocks) {
  // A lambda without captures converts to the plain function pointer of the table. It notes n, the
  // size of the data, so the log tells the two cases below apart.
  Library().DrawImageMask = [](RQ_Handle*, float, float, float, float, float, float, float, float, int16_t, int16_t,
                               int, int n, const uint8_t*) { return recording_library::Note("refused mask", n) - 1; };
  Library().SetLineWidth = [](RQ_Handle*, float) { return -1; };
  // A mask with data that the library refuses leaves the page as it was.
  EXPECT_EQ(Play(Cmds().Op("Cp").Reals(2, 0).Word(8).Word(1).Byte(1).Reals(6, 0).Long(1).Byte(0xFF).Op("BA")), 0);
  // InitPath after the refused mask shows that the run went on.
  EXPECT_EQ(Log(), (Calls{"refused mask 1", "InitPath"}));
  // Without data (41 operand bytes) the refusal fails the run.
  EXPECT_EQ(Play(Cmds().Op("Cp").Reals(2, 0).Word(8).Word(1).Byte(1).Reals(6, 0).Long(0).Op("BA")), -1);
  // Here the run stopped at the mask, so "BA" left no entry.
  EXPECT_EQ(Log(), Calls{"refused mask 0"});
  EXPECT_EQ(Play(Cmds().Op("AD").Word(3).Op("BA")), -1);
}

TEST_F(CommandPlayerTest, FurtherSpansAreRelativeToThePreviousOne) {
  // A byte with its top bit set continues in the next one, so 81 00 is 1 x 128 + 0. In 41 the bit
  // 0x40 is the sign, which gives -1.
  const Bytes triples = {10, 5, 3, 2, 1, 1, 0x41, 0x81, 0x00, 0x00};  // (-1, 128, 0) third
  ASSERT_EQ(BeginStoredPage(&state_, 0), 0);
  ASSERT_EQ(OutputWriteBytes(&state_, static_cast<uint32_t>(triples.size()), triples.data()), 10);
  ASSERT_EQ(EndStoredPage(&state_), 0);
  ASSERT_EQ(BeginReadStoredPage(&state_, 0), 0);
  std::vector<uint8_t> buffer(kCommandChunkSize);
  CommandReader reader;
  reader.buffer = buffer.data();
  reader.bufferSize = kCommandChunkSize;
  reader.state = &state_;
  std::vector<PlayerSpan> spans;
  ASSERT_EQ(ReadSpanList(&reader, 3, &spans), 0);
  ASSERT_EQ(spans.size(), 3u);
  // A triple holds start, row and length, and the length too is relative to the span before.
  // Second span: 10 + 2 = 12, row 5 + 1 = 6, length 3 + 1 = 4, end 16. Third: 12 - 1 = 11, row 6 +
  // 128 = 134, length 4 + 0, end 15.
  const int16_t expected[3][3] = {{10, 13, 5}, {12, 16, 6}, {11, 15, 134}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(spans[i].start, expected[i][0]);
    EXPECT_EQ(spans[i].end, expected[i][1]);
    EXPECT_EQ(spans[i].row, expected[i][2]);
  }
  // The three triples used 3 + 3 + 4 = 10 bytes, all that was stored.
  EXPECT_EQ(ReadSpanList(&reader, 1, &spans), -1) << "no more data";
}

}  // namespace command_player_test
