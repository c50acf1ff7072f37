// One translation unit, so that the objects are made in the order written
// and destroyed in the reverse order.
#include "description/globals/module_globals.h"

namespace Qvpf {

namespace {

// Builds the table in three stretches: four single rows (indexes 0 to 3), eight runs of eight (4
// to 67) and 37 rows written out (68 to 104), 105 in all. It reads only its own local data, so it
// depends on no other global being made first.
std::vector<FinishingBitmapRow> MakeFinishingBitmapTable() {
  std::vector<FinishingBitmapRow> rows = {
      {"lbp", 26113, 23, 44, 3},
      {"rbl", 26179, 68, 14, 3},
      {"lsl", 26112, 40, 44, 3},
      {"lsp", 26178, 63, 31, 3},
  };
  // Groups of eight names that share one point take consecutive bitmaps.
  struct Run {
    // All eight slots must be filled: a missing name would be a null pointer, and making the row's
    // std::string from null is undefined.
    const char* names[8];
    int first;
    // Signed, as a point may lie just outside the area: two runs have y = -1.
    int x, y;
  };
  // The order inside a run picks the bitmap: "lL11ll" is the last name of the first run, so it
  // gets 26114 + 7 = 26121. The second run starts at 26122, and the eight runs together cover
  // 26114 to 26177 without a gap.
  const Run runs[] = {
      {{"lA3lpr", "lB4lpr", "l8Klpr", "lL11lpr", "lA3ll", "lB4ll", "l8Kll", "lL11ll"}, 26114, 96, -1},
      {{"lA4plr", "lB5plr", "l16Kplr", "lLTplr", "lA4pp", "lB5pp", "l16Kpp", "lLTpp"}, 26122, 101, 11},
      {{"lA3ppr", "lB4ppr", "l8Kppr", "lL11ppr", "lA3plr", "lB4plr", "l8Kplr", "lL11plr"}, 26130, 18, 87},
      {{"rA4lpr", "rB5lpr", "r16Klpr", "rLTlpr", "rA4llr", "rB5llr", "r16Kllr", "rLTllr"}, 26138, 31, 87},
      {{"lA3lp", "lB4lp", "l8Klp", "lL11lp", "lA3llr", "lB4llr", "l8Kllr", "lL11llr"}, 26146, 96, -1},
      {{"lA4pl", "lB5pl", "l16Kpl", "lLTpl", "lA4ppr", "lB5ppr", "l16Kppr", "lLTppr"}, 26154, 101, 11},
      {{"lA3pp", "lB4pp", "l8Kpp", "lL11pp", "lA3pl", "lB4pl", "l8Kpl", "lL11pl"}, 26162, 18, 87},
      {{"rA4lp", "rB5lp", "r16Klp", "rLTlp", "rA4ll", "rB5ll", "r16Kll", "rLTll"}, 26170, 31, 85},
  };
  for (const auto& run : runs)
    for (int i = 0; i < 8; ++i) rows.push_back({run.names[i], run.first + i, run.x, run.y, 3});
  // A bitmap can serve two names at different points: 24140 is "lA4p" at (89, 53) and "lA4lr" at
  // (52, 80). The name, not the id, tells rows apart.
  const FinishingBitmapRow rest[] = {
      {"lpu", 24036, 80, 27, 3},    {"llu", 24037, 35, 62, 3},    {"rll", 24036, 75, 31, 3},
      {"lpl", 24037, 40, 51, 3},    {"lA4p", 24140, 89, 53, 3},   {"lB5p", 24142, 92, 53, 3},
      {"l16Kp", 24146, 89, 53, 3},  {"lLTp", 24144, 93, 53, 3},   {"lA4pr", 24141, 89, 53, 3},
      {"lB5pr", 24143, 92, 53, 3},  {"l16Kpr", 24147, 89, 53, 3}, {"lLTpr", 24145, 93, 53, 3},
      {"lA4l", 24141, 52, 80, 3},   {"lB5l", 24143, 55, 80, 3},   {"l16Kl", 24147, 52, 80, 3},
      {"lLTl", 24145, 56, 80, 3},   {"lA4lr", 24140, 52, 80, 3},  {"lB5lr", 24142, 55, 80, 3},
      {"l16Klr", 24146, 52, 80, 3}, {"lLTlr", 24144, 56, 80, 3},  {"rA3l", 24148, 70, 41, 3},
      {"rB4l", 24150, 70, 41, 3},   {"r8Kl", 24154, 70, 41, 3},   {"rL11l", 24152, 70, 41, 3},
      {"rA3lr", 24149, 70, 41, 3},  {"rB4lr", 24151, 70, 41, 3},  {"r8Klr", 24155, 70, 41, 3},
      {"rL11lr", 24153, 70, 41, 3}, {"lA3p", 24149, 41, 51, 3},   {"lB4p", 24151, 41, 51, 3},
      {"l8Kp", 24155, 41, 51, 3},   {"lL11p", 24153, 41, 51, 3},  {"lA3pr", 24148, 41, 51, 3},
      {"lB4pr", 24150, 41, 51, 3},  {"l8Kpr", 24154, 41, 51, 3},  {"lL11pr", 24152, 41, 51, 3},
      {"rl", 26180, 104, 41, 3},
  };
  rows.insert(rows.end(), std::begin(rest), std::end(rest));
  return rows;
}

}  // namespace

// Made first and so destroyed last; moving a definition changes both orders.
CCriticalSection2 g_AttributeCacheLock;
std::u16string g_ConfigFilePath;
std::ofstream g_LogStream;
CCriticalSection2 g_DescriptionSetLock;
// Positions count as well as names: "Orientation" is at index 12 of 18, and a name put in before
// it would shift it.
std::vector<std::string> g_PublicDevmodeFieldNames = {
    "DMFields", "dmPaperSize", "PaperLength", "PaperWidth", "dmFormName", "InputBin",
    "AppZoomValue", "Copies", "ColorMode", "TTOption", "ICMMethod", "ICMIntent",
    "Orientation", "Duplex", "Collate", "PaperType", "PrintQuality", "YResolution",
};
CCriticalSection2 g_FormsLock;
CCriticalSection2 g_ResourceLock;
CCriticalSection2 g_DevModeLock;
CCriticalSection2 g_SpecialPagesListLock;
std::vector<FinishingBitmapRow> g_FinishingBitmapTable = MakeFinishingBitmapTable();
std::string g_CustomFormShareChoice = "On";
CCriticalSection2 g_DocEventLock;
std::vector<std::string> g_FavoritesNames;

}  // namespace Qvpf
