// The mixed paper sizes previews: their constant rows, the picture each
// class picks for settings of the sample model, and the layered preview's
// state and layers.
#include <gtest/gtest.h>

#include <set>

#include "framework_test_util.h"
#include "mix_bitmap.h"
#include "mix_dqz.h"
#include "mix_tables.h"
#include "velwin/dialog.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

// The -1 for a missing key matches no expected layer id, so a lost key shows up as a failed
// comparison.
int DqzKeyedId(std::string_view key) {
  for (const DqzKeyedRow& row : DqzKeyedPieceTable())
    if (row.key == key) return row.piece.pictureId;
  return -1;
}

// Gives the first row with the code, or 0 when there is none.
int PictureOf(std::span<const MixPictureRow> rows, uint32_t code) {
  for (const MixPictureRow& row : rows)
    if (row.code == code) return row.pictureId;
  return 0;
}

TEST(MixPictureRowsTest, TablesHoldEveryCodeOnceWithTheirPictures) {
  const auto mix = MixPictureTable();
  ASSERT_EQ(mix.size(), 770u);
  std::set<uint32_t> codes;
  for (size_t n = 0; n < mix.size(); ++n) {
    // Ids follow the row order without a gap, so the last two rows, 768 and 769, land on 56568 and
    // 56569, the plain portrait and landscape pictures.
    EXPECT_EQ(mix[n].pictureId, int(55800 + n));
    codes.insert(mix[n].code);
    // These rows are all combinations of two size classes, three staple codes and seven free bits:
    // 2 * 3 * 128 = 768.
    if (n < 768) {
      // One size class bit, no bit 1, staples 0 to 2.
      EXPECT_EQ(mix[n].code & 2u, 0u) << n;
      EXPECT_NE((mix[n].code >> 8) & 3u, 3u) << n;
      // The != works as an exclusive or: exactly one of bits 10 and 11 is set, so neither 0 nor
      // 0xC00 passes.
      EXPECT_TRUE(((mix[n].code & 0xC00) == 0x400) != ((mix[n].code & 0xC00) == 0x800)) << n;
    }
  }
  EXPECT_EQ(codes.size(), 770u);
  // Rows are not in numeric order of their codes: row 1 sets bit 3 while row 8 sets bit 2. Since
  // ids follow rows, sorting the table would give settings the wrong pictures.
  const std::pair<size_t, uint32_t> telling[] = {{0, 0x400}, {1, 0x408}, {8, 0x404},     {16, 0x480},
                                                 {32, 0x440}, {48, 0x4C0}, {768, 0x1000}, {769, 0x1001}};
  for (const auto& [row, code] : telling) EXPECT_EQ(mix[row].code, code) << row;

  const auto second = SecondPictureTable();
  ASSERT_EQ(second.size(), 96u);
  std::set<uint32_t> secondCodes;
  std::set<int> pictures;
  for (const MixPictureRow& row : second) {
    secondCodes.insert(row.code);
    pictures.insert(row.pictureId);
    EXPECT_GE(row.pictureId, 27200);
    EXPECT_LE(row.pictureId, 27263);
  }
  EXPECT_EQ(secondCodes.size(), 96u);
  // The 96 codes share at most 64 ids (27200 to 27263), so some pictures serve several codes;
  // 0x21111 and 0x111111 both give 27202.
  EXPECT_LT(pictures.size(), 96u);
  EXPECT_EQ(second[0].code, 0x21111u);
  EXPECT_EQ(second[95].code, 0x218222u);
  const std::pair<uint32_t, int> secondTelling[] = {
      {0x21111, 27202}, {0x111111, 27202}, {0x211111, 27235}, {0x21112, 27261}, {0x218222, 27254}};
  for (const auto& [code, id] : secondTelling) EXPECT_EQ(PictureOf(second, code), id) << std::hex << code;
}

TEST(MixPictureRowsTest, LayeredPreviewTables) {
  // The sizes must cover the index ranges of ComputeState: three bits for T0 and T2, eight for T1,
  // T3 and T4, the single row of T5, 4 * 3 for T6 and 4 * 4 for T7.
  const std::pair<DqzTable, size_t> sizes[] = {{DqzTable::kT0, 8},   {DqzTable::kT1, 256}, {DqzTable::kT2, 8},
                                               {DqzTable::kT3, 256}, {DqzTable::kT4, 256}, {DqzTable::kT5, 1},
                                               {DqzTable::kT6, 12},  {DqzTable::kT7, 16}};
  for (const auto& [table, size] : sizes) EXPECT_EQ(DqzIndexTable(table).size(), size) << int(table);
  const DqzPiece none{};
  const struct {
    DqzTable table;
    int first, last;
    DqzPiece piece;
  } telling[] = {
      {DqzTable::kT1, 0, 1, {24040, 80, 44, 3}},   {DqzTable::kT1, 4, 4, {24042, 75, 57, 3}},
      {DqzTable::kT1, 16, 31, none},               {DqzTable::kT1, 128, 129, {24056, 97, 87, 3}},
      {DqzTable::kT1, 255, 255, {24119, 87, 85, 3}}, {DqzTable::kT3, 0, 15, none},
      {DqzTable::kT3, 16, 17, {24124, 68, 26, 3}}, {DqzTable::kT3, 128, 255, none},
      {DqzTable::kT4, 0, 1, {24140, 35, 53, 3}},   {DqzTable::kT4, 16, 17, {24043, 48, 63, 3}},
      {DqzTable::kT4, 255, 255, {24155, 55, 41, 3}}, {DqzTable::kT6, 0, 0, none},
      {DqzTable::kT6, 11, 11, {23807, 51, 19, 3}}, {DqzTable::kT7, 15, 15, {23830, 45, 21, 3}},
  };
  // Both ends of a range are included. The empty ranges show how tables share the work: T1 has
  // nothing in rows 16 to 31, where T3 begins to have pieces, and T3 has nothing from 128 on,
  // where the Z-fold bit is set.
  for (const auto& t : telling)
    for (int i = t.first; i <= t.last; ++i) EXPECT_EQ(DqzIndexTable(t.table)[size_t(i)], t.piece) << int(t.table) << " " << i;

  const auto keyed = DqzKeyedPieceTable();
  ASSERT_EQ(keyed.size(), 105u);
  std::set<std::string_view> keys;
  for (const DqzKeyedRow& row : keyed) keys.insert(row.key);
  // Unique keys matter because the control copies the rows into a map with emplace, which would
  // silently drop a repeated one.
  EXPECT_EQ(keys.size(), 105u);
  EXPECT_EQ(keyed[0].key, "lbp");
  EXPECT_EQ(keyed[104].key, "rl");
  EXPECT_EQ(keyed[104].piece, (DqzPiece{26180, 104, 41, 3}));
  // A piece may start above the picture: y is -1 here, so coordinates must stay signed.
  EXPECT_EQ(keyed[4].piece, (DqzPiece{26114, 96, -1, 3}));
}

// The sample with a dialog holding the mixed sizes check box.
class MixPreviewTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open("", {});
  }
  // A fresh model; the dialog's check box is made anew for it.
  void Rebuild() {
    Build(false, "");
    // The old box has to go first; with two children of the same id, GetDlgItem and CheckDlgButton
    // would reach only one of them.
    if (HWND old = GetDlgItem(dialog_, 23431)) DestroyWindow(old);
    // For a child window the menu argument carries the control id, here the one that Check uses.
    CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 60, 10, dialog_,
                    reinterpret_cast<HMENU>(INT_PTR(23431)), nullptr, nullptr);
  }
  // Sets the state directly, without the click notification a user would cause.
  void Check(bool on) { CheckDlgButton(dialog_, 23431, on ? BST_CHECKED : BST_UNCHECKED); }
};

TEST_F(MixPreviewTest, SinglePictureByTheCheckBoxAndTheSettings) {
  // Expected ids are 55800 plus the row. ZFoldHalfSheet adds 8, right binding 1, rotation
  // Landscape 16 and All 48. Each staple code spans 128 rows, so Staple2 starts at 2 * 128 = 256
  // and the big class at 3 * 128 = 384.
  const struct {
    bool checked;
    std::vector<std::pair<const char*, const char*>> settings;
    int picture;
  } cases[] = {
      // Unchecked: the plain picture, whatever the settings.
      {false, {{"PaperSize", "A3"}, {"StapleInMenu", "Staple1"}}, 56568},
      // A4, nothing on: the first row.
      {true, {{"PaperSize", "A4"}}, 55800},
      {true, {{"PaperSize", "A4"}, {"ImageRotation", "Landscape"}}, 55816},
      {true, {{"PaperSize", "A4"}, {"ImageRotation", "All"}}, 55848},
      {true, {{"PaperSize", "A4"}, {"ZFoldHalfSheet", "On"}}, 55808},
      {true, {{"PaperSize", "A4"}, {"ZFoldHalfSheetOrientation", "RightBind"}}, 55801},
      // Staple2 is code 2 (row 256 onwards).
      {true, {{"PaperSize", "A4"}, {"StapleInMenu", "Staple2"}}, 55800 + 256},
      // The big class: rows 384 onwards.
      {true, {{"PaperSize", "A3"}}, 55800 + 384},
      // Legal has no code row: the plain portrait picture.
      {true, {{"PaperSize", "Legal"}}, 56568},
  };
  for (const auto& c : cases) {
    // A new model per case keeps the options of one case from reaching the next. It must come
    // before Set and Check, which act on the new model and the new box.
    Rebuild();
    for (const auto& [feature, option] : c.settings) Set(feature, option);
    Check(c.checked);
    CBitmapCtrl_MixBitmap control(&sheet_, data_.get(), dialog_, "BMP_D010_MixBitmap");
    EXPECT_EQ(control.TableSize(), 770u);
    EXPECT_EQ(control.GetBitmapId(), c.picture) << c.settings.front().second << " " << c.checked;
  }
}

TEST_F(MixPreviewTest, SecondPatternCodes) {
  // Compare with the first row to read the digits: A3 turns the last one from 1 to 2, while a
  // landscape mixed page and rotation All turn 0x21111 into 0x28211. Fitting with a bind position
  // adds a sixth digit in front.
  const struct {
    std::vector<std::pair<const char*, const char*>> settings;
    uint32_t code;
  } cases[] = {
      {{{"PaperSize", "A4"}, {"FitToOrientation", "Off"}}, 0x21111},
      {{{"PaperSize", "A3"}, {"FitToOrientation", "Off"}}, 0x21112},
      {{{"PaperSize", "A4"}, {"FitToOrientation", "On"}, {"BindPosition", "Pattern1"}}, 0x111111},
      {{{"PaperSize", "A4"}, {"MixPageOrientation", "Landscape"}, {"ImageRotation", "All"}}, 0x28211},
      // In neither macro: no code.
      {{{"PaperSize", "Executive"}}, 0},
  };
  for (const auto& c : cases) {
    Build(false, "");
    for (const auto& [feature, option] : c.settings) Set(feature, option);
    CBitmapCtrl_MixBitmap_Second control(&sheet_, data_.get(), dialog_, "BMP_D010_MixBitmap");
    EXPECT_EQ(control.ComposePictureCode(), c.code) << c.settings.front().second;
  }
}

// Keeps the order of the layers and the zeros of empty rows, so the lists below also check which
// tables had an empty row.
std::vector<int> Ids(const std::vector<BitmapLayer>& layers) {
  std::vector<int> ids;
  for (const BitmapLayer& layer : layers) ids.push_back(layer.id);
  return ids;
}

TEST_F(MixPreviewTest, LayeredStateAndLayers) {
  // The state lists s0 to s6 in order. The ids follow the order of ComposeLayers, and a layer that
  // fails leaves no gap: A4 has seven ids because only T5 fails. Legal has four, since its s1 of
  // none drops T1, T3 and T4 as well.
  const struct {
    std::vector<std::pair<const char*, const char*>> settings;
    DqzPictureState state;
    std::vector<int> ids;
    bool ok;
  } cases[] = {
      // Off: the plain picture only.
      {{{"EnableMixSizePrint", "False"}, {"PaperSize", "A4"}}, {0, 0, kDqzNone, 0, 0, 0, 0}, {56568}, true},
      // A4 portrait on portrait: every layer from row 0; the big Z-fold
      // layer has no row.
      {{{"EnableMixSizePrint", "True"}, {"PaperSize", "A4"}},
       {0, 0, kDqzNone, 0, 0, 1, 0},
       {24034, 24040, 24036, 0, 24140, 0, 0},
       false},
      // A listed size without class: counted big, the sheet layers fail.
      {{{"EnableMixSizePrint", "True"}, {"PaperSize", "Legal"}},
       {3, kDqzNone, kDqzNone, 9, 12, 1, 0},
       {24037, 24121, 0, 0},
       false},
      // Z-fold on, left bind, without staples: the keyed pieces.
      {{{"EnableMixSizePrint", "True"}, {"PaperSize", "A3"}, {"ZFoldHalfSheet", "On"}},
       {7, 16 + 128, kDqzNone, 9, 12, 1, 1},
       {24037, DqzKeyedId("lA4pp"), 26113, 0, 24149, 0, 0},
       false},
      // A staple switches the keyed layers back to their tables.
      {{{"EnableMixSizePrint", "True"}, {"PaperSize", "A3"}, {"ZFoldHalfSheet", "On"}, {"StapleInMenu", "Staple1"}},
       {7, 16 + 128, kDqzNone, 10, 12, 1, 1},
       {24037, 24088, 24123, 0, 24140, 23806, 0},
       false},
  };
  for (const auto& c : cases) {
    Build(false, "");
    for (const auto& [feature, option] : c.settings) Set(feature, option);
    // Composing appends to the control's layers, so each case takes a new control. Refresh is not
    // called, hence ComposeLayers computes the state itself.
    CBitmapCtrl_MixBitmap_DQZ control(&sheet_, data_.get(), dialog_, "BMP_D010_MixBitmap");
    const DqzPictureState state = control.ComputeState();
    // The fields are written out one by one so that a failure shows which index is off.
    EXPECT_EQ(state, c.state) << c.settings.back().second << ": " << state.s0 << " " << state.s1 << " " << state.s2
                              << " " << state.s3 << " " << state.s4 << " " << state.s5 << " " << state.s6;
    EXPECT_EQ(control.ComposeLayers(), c.ok) << c.settings.back().second;
    EXPECT_EQ(Ids(control.Layers()), c.ids) << c.settings.back().second;
  }
}

TEST_F(MixPreviewTest, IndexesOutsideTheirTableAddNothing) {
  Build(false, "");
  CBitmapCtrl_MixBitmap_DQZ control(&sheet_, data_.get(), dialog_, "BMP_D010_MixBitmap");
  // Covers one past the end (T5, T1, T0, T7), a negative index, the none value, and 0x7FFE, which
  // lies just below none and is refused only by the table size.
  const std::pair<DqzTable, int> outside[] = {{DqzTable::kT5, 1},    {DqzTable::kT1, 256}, {DqzTable::kT0, 8},
                                              {DqzTable::kT7, 16},   {DqzTable::kT3, -1},  {DqzTable::kT4, kDqzNone},
                                              {DqzTable::kT6, 0x7FFE}};
  for (const auto& [table, index] : outside) EXPECT_FALSE(control.AddIndexedPiece(table, index)) << index;
  EXPECT_TRUE(control.Layers().empty());
  // The counterpart to the refusals above: index 0 is the one valid row of T5, so exactly one
  // layer appears.
  EXPECT_TRUE(control.AddIndexedPiece(DqzTable::kT5, 0));
  EXPECT_EQ(control.Layers().size(), 1u);
}

}  // namespace
}  // namespace Qvpf
