#pragma once
// Resolution, bit depth, rendering and quality mode of the job's raster,
// from the condition table of the printer's imager type.
#include <span>
#include <string>

#include "jobheader/items/condition_table.h"
#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

// Fields: image quality, output colour, halftone print, guarantee print,
// bitmap text smoothing. Values: resolution, bits per pixel, rendering mode
// (1 and 8 "RASTER", 2 "ZARFAST", 4 "ZARQUALITY"), quality mode (1
// "STANDARD", 2 "HIGHQUALITY"); 0 writes nothing.
using RenderingModeRow = ConditionRow<5, 4>;
using RenderingModeKey = ConditionKey<5>;

enum class RenderingModeTable {
  kPyrel,
  kZar,  // "ZARLED", "ZARLaser"
  kZero,
  kPyrelV2,
  kMono,
  kSelvorPMR,
  kMonoSelvorLM1,
  kColorSelvorLM1,
  kMonoSelvorLM1V2,
};
std::span<const RenderingModeRow> GetRenderingModeTable(RenderingModeTable table);

class CPjlItem_RenderingMode : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  void WriteValues(std::string& out, std::span<const RenderingModeRow> table, const RenderingModeKey& key);
};

}  // namespace Qvpf
