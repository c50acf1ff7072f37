#pragma once
// The constant rows of the mixed paper sizes previews: code -> picture id
// of the single-picture previews, and the pieces of the layered one. The
// pictures of the layout library are drawn from the same rows.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Qvpf {

class IDataMgr;

// The current option of a feature, with the core model's orientation
// keywords ("PORTRAIT", "LANDSCAPE_CC90") read as "Portrait" and
// "Landscape"; false when it cannot be read.
bool ReadMixOption(IDataMgr* data, const std::string& feature, std::string* out);

struct MixPictureRow {
  uint32_t code;
  int32_t pictureId;
};

// One piece of the layered preview: a picture with its top-left corner at
// (x, y) of the picture; a picture id of 0 is an empty row.
struct DqzPiece {
  int32_t pictureId = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t kind = 0;
  bool operator==(const DqzPiece&) const = default;
};

struct DqzKeyedRow {
  std::string_view key;
  DqzPiece piece;
};

enum class DqzTable { kT0, kT1, kT2, kT3, kT4, kT5, kT6, kT7 };

std::span<const MixPictureRow> MixPictureTable();
std::span<const MixPictureRow> SecondPictureTable();
std::span<const DqzPiece> DqzIndexTable(DqzTable table);
std::span<const DqzKeyedRow> DqzKeyedPieceTable();

// The plain pictures of one sheet in the orientation of "Orientation".
constexpr int kMixPlainPortrait = 56568;
constexpr int kMixPlainLandscape = 56569;
constexpr int kSecondPlainPortrait = 27264;
constexpr int kSecondPlainLandscape = 27265;

}  // namespace Qvpf
