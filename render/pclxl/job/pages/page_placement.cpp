#include "pclxl/job/pages/page_placement.h"

#include "module/placement/page_matrix.h"
#include "module/placement/paper_feed.h"

int ComputePageMatrix(XlDevData* dev, XlMatrix* matrix) {
  if (dev == nullptr || matrix == nullptr) return -1;
  const JobPageState& job = dev->jobPage;
  const NupMatrixOptions options = SideMatrixOptions(dev, dev->pageLayout, job.copyNumber);
  PageMatrix m;
  if (NupPageMatrix(dev->pageLayout, job.logicalIndex, job.sideIndex % 2, options, &m) != 0) return -1;
  *matrix = {m.a, m.b, m.c, m.d, m.e, m.f};
  return 0;
}

int SetLogicalPageTransform(XlDevData* dev) {
  if (dev == nullptr) return -1;
  // A poster's page and a booklet's page of one page a half are placed on
  // their tiles or half when they are played: they are recorded as drawn,
  // as the RQTM module records them.
  const JobSettings& s = dev->jobSettings;
  if (s.poster || (s.booklet && !dev->pageLayout.halfSheetMode)) return XlSetPageTransform(dev, kXlIdentityMatrix);
  XlMatrix matrix = kXlIdentityMatrix;
  if (ComputePageMatrix(dev, &matrix) != 0) return -1;
  return XlSetPageTransform(dev, matrix);
}

int BindingDirection(const XlDevData* dev) {
  if (dev == nullptr) return 0;
  const JobSettings& s = dev->jobSettings;
  const PageLayout& layout = dev->pageLayout;
  if (s.booklet) {
    const int32_t o = layout.landscapeSheet;
    if (layout.bookletBinding == 1) return o == 0 ? 3 : o == 1 ? 2 : 0;
    if (layout.bookletBinding == 2) return o == 1 ? 1 : o == 0 ? 4 : 0;
    return 0;
  }
  if (layout.pagesPerSheet >= 2) return 0;
  const int32_t o = layout.orientation;
  if (s.poster && s.nupValue326 == 2 && s.nupValue344 == 1) return o == 0 ? 3 : o == 1 ? 1 : 0;
  return o == 0 ? 1 : o == 1 ? 3 : 0;
}
