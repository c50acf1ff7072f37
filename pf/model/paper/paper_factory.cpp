// Which class answers a feature of the paper-size family.
#include <cstring>

#include "model/paper/feature_paper_size.h"

namespace Qvpf {

// Picks the feature object by exact keyword: "PaperSize" gets the Unidrv or the PostScript class
// depending on whether the container holds a GPD, the three borrowing keywords share the common
// base, and another keyword yields null.
std::unique_ptr<CFeature> MakePaperFeature(IDeviceModelMgr* manager, CDeviceModelContainer* container,
                                           const char* keyword, const DxdNodeRef& node) {
  // Must come first, since a string_view cannot be built from a null pointer.
  if (!keyword) return nullptr;
  const std::string_view k(keyword);
  if (k == "PaperSize") {
    if (container->IsGpd()) return std::make_unique<CFeature_PaperSize_Uni>(manager, container, keyword, node, 1);
    return std::make_unique<CFeature_PaperSize_PS>(manager, container, keyword, node, 1);
  }
  if (k == "BookletOutputPaperSize" || k == "SPPaperSize" || k == "SPPaperSize2nd")
    return std::make_unique<CFeature_PaperSize_Common>(manager, container, keyword, node, 1);
  return nullptr;
}

}  // namespace Qvpf
