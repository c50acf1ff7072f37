#pragma once
// Finishing positions on the printed sheet and the paper of a booklet page.
// The user picks staples, holes and folds in the terms of the page; the
// preview and the output-bin rule need one number for the sheet. Every
// function reads the current options through the device-model manager; a
// read that fails counts as an empty option.
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;

// Staple codes: one staple at a corner, two staples along an edge, the
// third family of two-staple edges, the mixed-size forms and saddle stitch.
enum : BYTE {
  kStapleNone = 0,
  kStapleTwoLeft = 1,
  kStapleTopLeft = 2,
  kStapleTwoTop = 3,
  kStapleTopRight = 4,
  kStapleTwoRight = 5,
  kStapleBottomRight = 6,
  kStapleTwoBottom = 7,
  kStapleBottomLeft = 8,
  kStapleMixedOne = 9,
  kStapleMixedTwo = 10,
  kStapleSaddle = 11,
  kStapleEdgeLeft = 12,
  kStapleEdgeTop = 13,
  kStapleEdgeRight = 14,
  kStapleEdgeBottom = 15,
};

// Punch codes: the edge that takes the holes, or the mixed-size form.
enum : BYTE { kPunchNone = 0, kPunchLeft = 1, kPunchTop = 2, kPunchRight = 3, kPunchBottom = 4, kPunchMixed = 5 };

// Fold codes.
enum : BYTE {
  kFoldNone = 0,
  kFoldZHalf = 1,
  kFoldZ = 2,
  kFoldC = 3,
  kFoldBiSingle = 4,
  kFoldBiMultiple = 5,
  kFoldZHalfMixed = 6,
};

// Whether an "Orientation" option names a portrait page: the core drivers
// spell it differently (the Unidrv core "PORTRAIT", the PostScript core and
// the public DEVMODE "Portrait").
bool IsPortraitOrientation(const std::string& option);

// "Portrait" or "Landscape": the page's orientation, turned by the N-up
// layouts that lay pages side by side on a sheet of the other orientation.
std::string GetSheetOrientation(IDeviceModelMgr* manager);
BYTE GetStaplePosition(IDeviceModelMgr* manager);
BYTE GetPunchPosition(IDeviceModelMgr* manager);
BYTE GetFoldingPosition(IDeviceModelMgr* manager);

// The paper on which a booklet page is laid out, from the current options
// of the paper feature and the booklet's output paper feature (normally
// "PaperSize" and "BookletOutputPaperSize"). Always true.
bool AdjustSignaturePaperSize(IDeviceModelMgr* manager, const std::string& paperFeature,
                              const std::string& outputFeature, std::string* out);

}  // namespace Qvpf
