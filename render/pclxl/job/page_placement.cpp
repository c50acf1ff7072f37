#include "job/page_placement.h"

#include "placement/page_matrix.h"
#include "placement/paper_feed.h"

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
  XlMatrix matrix = kXlIdentityMatrix;
  if (ComputePageMatrix(dev, &matrix) != 0) return -1;
  return SetPageTransform(dev, matrix);
}
