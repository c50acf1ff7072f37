/*
 * Gives the previews read-only views of constant rows that live in this unit's unnamed namespace,
 * so nothing is copied, and reads feature options with orientation reduced to two keywords.
 */
#include "mix_tables.h"

#include "description/finishing/finishing_positions.h"
#include "interface/data_mgr_interface.h"

namespace Qvpf {
namespace {

#include "mix_rows.inc"

}  // namespace

// On failure *out is left untouched. An empty orientation stays empty instead of becoming
// Landscape.
bool ReadMixOption(IDataMgr* data, const std::string& feature, std::string* out) {
  std::string value;
  if (FAILED(data->GetOption(feature, &value))) return false;
  if (feature == "Orientation" && !value.empty())
    value = IsPortraitOrientation(value) ? "Portrait" : "Landscape";
  *out = value;
  return true;
}

std::span<const MixPictureRow> MixPictureTable() { return kMixPictureRows; }
std::span<const MixPictureRow> SecondPictureTable() { return kSecondPictureRows; }
std::span<const DqzKeyedRow> DqzKeyedPieceTable() { return kKeyedPieceRows; }

std::span<const DqzPiece> DqzIndexTable(DqzTable table) {
  switch (table) {
    case DqzTable::kT0: return kT0;
    case DqzTable::kT1: return kT1;
    case DqzTable::kT2: return kT2;
    case DqzTable::kT3: return kT3;
    case DqzTable::kT4: return kT4;
    case DqzTable::kT5: return kT5;
    case DqzTable::kT6: return kT6;
    case DqzTable::kT7: return kT7;
  }
  // A value outside the enum gives an empty table, in which AddIndexedPiece refuses every index.
  return {};
}

}  // namespace Qvpf
