// The finishing preview's layer table. The sheet, its pages and its marks
// are pictures of one size laid at the sheet's corner; the icons stand in
// two columns at the left. Ids follow each other within a sub-table;
// where a sub-table would run into the ids of the next, its last rows take
// ids from the spare range above the 9-up pages.
#include <array>

#include "finishing_layers.h"

namespace Qvpf {
namespace {

constexpr int kSheetX = 72;
constexpr int kSheetY = 4;

enum class Zero { kNone, kFirstRow, kNineUpDuplex };

struct SubTableShape {
  int rows;
  int first;
  int spillAt;     // rows from here take ids from spillFirst; 0 for none
  int spillFirst;
  int x, y, group;
  Zero zero;
};

// In FinishingSubTable's order; perfect binding's rows are its own.
constexpr SubTableShape kShapes[] = {
    {3, 0, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},           // perfect binding
    {2, 23301, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},       // paper
    {4, 23303, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},       // pages, 1 a sheet
    {16, 23307, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},      // 2
    {96, 23323, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},      // 4, 8, 16
    {32, 26181, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},      // 9
    {8, 23419, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},       // 32
    {4, 23427, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},       // colour pages, 1
    {48, 23431, 40, 26213, kSheetX, kSheetY, 1, Zero::kNone}, // colour pages, more
    {32, 23471, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},      // the 32-up pages
    {16, 23503, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},      // duplex back, 1
    {160, 23519, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},     // more
    {144, 26221, 0, 0, kSheetX, kSheetY, 1, Zero::kNineUpDuplex},  // 9
    {16, 23679, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},           // colour duplex back, 1
    {160, 23695, 101, 26253, kSheetX, kSheetY, 1, Zero::kNone},    // more
    {144, 26312, 0, 0, kSheetX, kSheetY, 1, Zero::kNineUpDuplex},  // 9
    {8, 23796, 0, 0, kSheetX, kSheetY, 2, Zero::kNone},            // duplex binding mark
    {26, 23804, 18, 26344, kSheetX, kSheetY, 2, Zero::kNone},      // staple
    {24, 23822, 12, 26352, kSheetX, kSheetY, 2, Zero::kNone},      // punch
    {4, 23834, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},            // booklet divided
    {4, 23838, 0, 0, kSheetX, kSheetY, 2, Zero::kNone},            // divided, fold and staple
    {8, 23842, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},            // booklet sheet
    {32, 23850, 28, 26364, kSheetX, kSheetY, 1, Zero::kNone},      // booklet pages
    {32, 23958, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},           // colour booklet pages
    {16, 23878, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},           // DQZ booklet, 2 a sheet
    {32, 23894, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},           // 4
    {32, 23926, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},           // 8
    {4, 24034, 0, 0, kSheetX, kSheetY, 2, Zero::kNone},            // booklet fold and staple
    {32, 23990, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},           // poster
    {4, 24022, 0, 0, kSheetX, kSheetY, 1, Zero::kNone},            // one-row posters
    {8, 24026, 0, 0, kSheetX, kSheetY, 2, Zero::kNone},            // poster crop marks
    {8, 24157, 0, 0, 2, 0, 3, Zero::kNone},                        // icons: orientation
    {2, 24165, 0, 0, 2, 32, 3, Zero::kNone},                       // collation
    {72, 24167, 0, 0, 2, 64, 3, Zero::kFirstRow},                  // special sheets
    {8, 24238, 0, 0, 2, 96, 3, Zero::kFirstRow},                   // overlays
    {2, 24245, 0, 0, 36, 0, 3, Zero::kNone},                       // mixed sizes
    {9, 24247, 0, 0, 36, 32, 3, Zero::kNone},                      // folding
};
static_assert(std::size(kShapes) == size_t(FinishingSubTable::kCount));

// Binding position 0, 1, 2.
constexpr int kPerfectBindingIds[] = {28415, 28417, 28416};

struct Table {
  std::vector<BitmapLayer> rows;
  std::array<size_t, size_t(FinishingSubTable::kCount) + 1> starts{};
};

const Table& TheTable() {
  static const Table table = [] {
    Table t;
    for (size_t s = 0; s < std::size(kShapes); ++s) {
      const SubTableShape& shape = kShapes[s];
      t.starts[s] = t.rows.size();
      int next = shape.first;
      for (int row = 0; row < shape.rows; ++row) {
        if (shape.spillAt != 0 && row == shape.spillAt) next = shape.spillFirst;
        const bool zero = (shape.zero == Zero::kFirstRow && row == 0) ||
                          (shape.zero == Zero::kNineUpDuplex && row / 16 != 3 && row / 16 != 8);
        int id = 0;
        if (s == size_t(FinishingSubTable::kPerfectBinding)) id = kPerfectBindingIds[row];
        else if (!zero) id = next++;
        t.rows.push_back({id, shape.x, shape.y, shape.group});
      }
    }
    t.starts[std::size(kShapes)] = t.rows.size();
    return t;
  }();
  return table;
}

}  // namespace

std::span<const BitmapLayer> FinishingLayerRows(FinishingSubTable table) {
  const Table& t = TheTable();
  const size_t i = size_t(table);
  if (i >= std::size(kShapes)) return {};
  return std::span<const BitmapLayer>(t.rows).subspan(t.starts[i], t.starts[i + 1] - t.starts[i]);
}

std::span<const BitmapLayer> FinishingLayerTable() { return TheTable().rows; }

}  // namespace Qvpf
