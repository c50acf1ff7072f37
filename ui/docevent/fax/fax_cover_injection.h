#pragma once
// The commands that open and close the fax cover page in the job's
// page-description language; the drawing between them is in device pixels
// from the top left corner.
#include <memory>
#include <string_view>

#include "velwin/win_types.h"
#include "xspooler.h"

namespace Qvpf {

class ISvFaxCoverSheetInjection {
 public:
  virtual ~ISvFaxCoverSheetInjection() = default;
  // paper in micrometres, resolution in dots per inch. False (nothing
  // appended) for a page that cannot be described.
  virtual bool BeginPage(std::string_view paper, SIZE paperSize, POINT resolution, XSpoolBuffer*& out) = 0;
  virtual void EndPage(XSpoolBuffer*& out) = 0;
};

class CSvFaxCoverSheetInjection_PS : public ISvFaxCoverSheetInjection {
 public:
  bool BeginPage(std::string_view paper, SIZE paperSize, POINT resolution, XSpoolBuffer*& out) override;
  void EndPage(XSpoolBuffer*& out) override;
};

class CSvFaxCoverSheetInjection_PCL : public ISvFaxCoverSheetInjection {
 public:
  bool BeginPage(std::string_view paper, SIZE paperSize, POINT resolution, XSpoolBuffer*& out) override;
  void EndPage(XSpoolBuffer*& out) override;
};

// The wrapper for "PDLKind" ("PS" or "PCL"); none for any other kind.
std::unique_ptr<ISvFaxCoverSheetInjection> MakeFaxCoverSheetInjection(std::string_view pdlKind);

// Micrometres to whole points, rounded in single precision.
int CoverPagePoints(LONG micrometres);

}  // namespace Qvpf
