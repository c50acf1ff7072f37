#pragma once
// The halftone screens and tone curves of the job, by number, from the
// condition table of the printer's imager type.
#include <span>
#include <string>

#include "jobheader/items/condition_table.h"
#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

// Fields: image adjustment, output colour, image quality, image type,
// screen, guarantee print, halftone print, ICM intent, source profile, RGB
// correction. Values: TSCR, GSCR, ISCR, TTRC, GTRC, ITRC.
using ScreenToneRow = ConditionRow<10, 6>;
using ScreenToneKey = ConditionKey<10>;

enum class ScreenToneTable {
  kBase,  // "Pyrel", "ZARLED"
  kZarLaser,
  kZero,
  kPyrelV2,
  kMono,
  kSelvorMono,
  kMonoSelvorLM1,  // also "MonoSelvorLM1V2"
  kSelvorPMR,
  kColorSelvorLM1,
  kRedTitle,
};
std::span<const ScreenToneRow> GetScreenToneTable(ScreenToneTable table);

class CPjlItem_ScreenAndToneCurve : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;
  void WriteCodes(std::string& out, std::span<const ScreenToneRow> table, const ScreenToneKey& key);

 private:
  // The bit of the current value (or the default option) in a list of
  // option keywords, 1 for the first; 0 when not listed or unreadable.
  WORD OptionBit(const std::string& feature, std::span<const char* const> options) const;
};

// The bit of a value in a list, 1 for the first; 0 when not listed.
WORD OptionListBit(std::string_view value, std::span<const char* const> options);

}  // namespace Qvpf
