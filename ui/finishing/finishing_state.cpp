// Reading the finishing preview's state: every test compares the current
// option keyword of a feature with a keyword.
#include "finishing_state.h"

#include "button.h"
#include "description/finishing/finishing_positions.h"
#include "interface/data_mgr_interface.h"

namespace Qvpf {
namespace {

// Borrows the data manager and never tests the pointer, so ReadFinishingState must rule out null
// before building one.
struct Reader {
  IDataMgr* data;
  bool Is(const char* feature, const char* option) const { return IsFeatureOptionEqual(data, feature, option); }
  std::string Current(const char* feature) const {
    std::string value;
    // A failed read becomes an empty string, dropping anything the call had already written.
    // Callers therefore can't tell a failure from an empty option: the watermark reads as 0, and
    // PagesPerSheet and PosterMode fall to their last return.
    if (FAILED(data->GetOption(feature, &value))) value.clear();
    return value;
  }
};

int16_t PagesPerSheet(const std::string& nup) {
  // The sample's models name one page a sheet "1Up".
  if (nup == "None" || nup == "1Up") return 1;
  if (nup == "2Up") return 2;
  if (nup == "4Up") return 4;
  if (nup == "8Up") return 8;
  if (nup == "9Up") return 9;
  if (nup == "16Up") return 16;
  // Whatever is not listed above ends here, the empty string of a failed read included, so an
  // unknown keyword counts as 32 pages and not as 1.
  return 32;
}

// Packs the two numbers of the keyword into the high and low byte: "1x3" gives 1 << 8 | 3 =
// 0x0103. Unlisted keywords, and an empty one, give 0x0404.
int16_t PosterMode(const std::string& mode) {
  if (mode == "1x2") return 0x0102;
  if (mode == "1x3") return 0x0103;
  if (mode == "1x4") return 0x0104;
  if (mode == "2x2") return 0x0202;
  if (mode == "3x3") return 0x0303;
  return 0x0404;
}

}  // namespace

FinishingPreviewState ReadFinishingState(IDataMgr* data, const std::string& pdl) {
  FinishingPreviewState s;
  // Without a data manager the state stays all zero. A state that was read differs from it, since
  // its orientation, duplex and pagesPerSheet are at least 1.
  if (!data) return s;
  const Reader r{data};
  IDeviceModelMgr* manager = data->GetDeviceModelMgr();

  s.nupOrientation = r.Is("NupOrientation", "Auto") ? 0 : r.Is("NupOrientation", "Portrait") ? 1 : 2;
  s.orientation = IsPortraitOrientation(r.Current("Orientation")) ? 1 : 2;
  // A null manager gives 2 here, the same code as a sheet that is not portrait; staple, punch and
  // folding fall back to 0.
  s.sheetOrientation = manager && GetSheetOrientation(manager) == "Portrait" ? 1 : 2;
  s.collate = r.Is("Collate", "On") ? 1 : 0;
  s.duplex = r.Is("Duplex", "None") ? 1 : r.Is("Duplex", "DuplexLongEdge") ? 2 : 3;
  // Gray output counts as monochrome only while ColorMode is "Color"; with ColorMode "Mono" the
  // output colour does not matter.
  s.monochrome = r.Is("ColorMode", "Mono") || (r.Is("OutputColor", "Gray") && r.Is("ColorMode", "Color")) ? 1 : 0;
  // Tested against the off keyword, so any other answer counts as on; collate above tests "On", so
  // there any other answer counts as off.
  s.ohpInterleaving = r.Is("OHPInsertEnabled", "Off") ? 0 : 1;
  s.pagesPerSheet = PagesPerSheet(r.Current("MultipleUp"));
  const std::string order = r.Current("ImageOrder");
  // Needs pagesPerSheet set first, because one keyword has two codes: "Regular_Horz" is 1 for
  // "2Up" but 3 for "4Up".
  if (s.pagesPerSheet == 2)
    s.imageOrder = order == "Regular_Horz" ? 1 : order == "Converse_Horz" ? 2 : 0;
  else
    s.imageOrder = order == "Regular_Horz" ? 3 : order == "Regular_Vert" ? 4 : order == "Converse_Horz" ? 5 : 6;
  s.drawOutlines = r.Is("DrawOutlines", "On") ? 1 : 0;
  s.pageLayout = r.Is("PageLayout", "None") ? 0 : r.Is("PageLayout", "Poster") ? 1 : 2;
  s.posterMode = PosterMode(r.Current("PosterMode"));
  s.posterCropMarks = r.Is("PosterCropMarks", "Off") ? 0 : 1;
  s.watermark = r.Current("wmName").empty() ? 0 : 1;
  s.staplePosition = manager ? GetStaplePosition(manager) : 0;
  s.punchPosition = manager ? GetPunchPosition(manager) : 0;
  s.bindEdge = r.Is("BindEdge", "LeftTop") ? 0 : 1;
  s.divide = r.Is("Divide", "NoSubsets") ? 0 : r.Is("Divide", "AutoSubsets") ? 1 : 2;
  s.imageRotation = r.Is("ImageRotation", "Off")         ? 0
                    : r.Is("ImageRotation", "Landscape") ? 1
                    : r.Is("ImageRotation", "Portrait")  ? 2
                                                         : 3;
  s.ohpInterleavePrinted = r.Is("OHPInsertPrint", "Blank") ? 0 : 1;
  // These are codes, not hole counts: "3Hole" gives 2 and "4Hole" gives 1.
  s.punchHoles = r.Is("PunchHoleInMenu", "3Hole") ? 2 : r.Is("PunchHoleInMenu", "4Hole") ? 1 : 0;
  s.bookletFoldAndStaple = r.Is("BookletFinishing", "FoldAndStaple") ? 1 : 0;
  s.bannerSheet = r.Is("BannerSheet", "None") ? 2 : r.Is("BannerSheet", "StartPage") ? 1 : 0;
  s.frontCover = r.Is("AddFrontCover", "On") ? 1 : 0;
  // A Selvor device outside PostScript counts the sides of a printed cover;
  // the others only whether it is printed.
  if (!r.Is("pfsst_DevicePF", "Selvor") || pdl == "PS")
    s.printOnFrontCover = r.Is("PrintOnFrontCover", "On") ? 1 : 0;
  else
    s.frontCoverSides = r.Is("PrintOnFrontCover", "1Sided") ? 3 : r.Is("PrintOnFrontCover", "2Sided") ? 1 : 0;
  s.backCover = r.Is("AddBackCover", "On") ? 1 : 0;
  // The sample's models say False for no separators.
  s.separators = r.Is("InsertSeparators", "Off") || r.Is("InsertSeparators", "False") ? 0 : 1;
  s.formOverlay = r.Is("FormOverlay", "On") ? 1 : 0;
  s.mixedSizes = r.Is("EnableMixSizePrint", "False") ? 0 : 1;
  s.folding = manager ? GetFoldingPosition(manager) : 0;
  s.zFoldHalfSheet = r.Is("ZFoldHalfSheetOrientation", "LeftBind") ? 0 : 1;
  s.singleOutside = r.Is("FoldingType", "CTriFoldSingleOutside") || r.Is("FoldingType", "ZTriFoldSingleOutside") ||
                            r.Is("FoldingType", "BiFoldSingleOutside")
                        ? 1
                        : 0;
  // One item that is on is enough; the loop never writes 0 and relies on the field's default.
  for (const char* item : {"HFUserNameToPrint", "HFUserIDToPrint", "HFDocNameToPrint", "HFPageNumberToPrint",
                           "HFDateToPrint", "HFTimeToPrint"})
    if (r.Is(item, "On")) s.headerOrFooter = 1;
  s.perfectBinding = r.Is("EnablePerfectBinding", "True") ? 1 : 0;
  // The position is read only with perfect binding on, so that a change to it makes no difference
  // between states while binding is off.
  if (s.perfectBinding)
    s.bindingPosition = r.Is("BindingPosition", "TopBind") ? 1 : r.Is("BindingPosition", "RightBind") ? 2 : 0;
  return s;
}

}  // namespace Qvpf
