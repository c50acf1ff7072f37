// Which class answers a feature of the paper-size family.
#include <cstring>

#include "model/paper/derived_paper_features.h"
#include "model/paper/feature_paper_size.h"

namespace Qvpf {

std::unique_ptr<CFeature> MakePaperFeature(IDeviceModelMgr* manager, CDeviceModelContainer* container,
                                           const char* keyword, const DxdNodeRef& node) {
  if (!keyword) return nullptr;
  const std::string_view k(keyword);
  if (k == "PaperSize") {
    if (container->IsGpd()) return std::make_unique<CFeature_PaperSize_Uni>(manager, container, keyword, node, 1);
    return std::make_unique<CFeature_PaperSize_PS>(manager, container, keyword, node, 1);
  }
  if (k == "BookletOutputPaperSize" || k == "SPPaperSize" || k == "SPPaperSize2nd")
    return std::make_unique<CFeature_PaperSize_Common>(manager, container, keyword, node, 1);
  if (k == "OutputPaperSize") return std::make_unique<CFeature_OutputPaperSize>(manager, container, keyword, node, 1);
  if (k.size() == 23 && k.starts_with("MarginsEntry") && k.ends_with("_PaperSize") && k[12] >= '1' && k[12] <= '6')
    return std::make_unique<CFeature_MarginsPaperSize>(manager, container, keyword, node, 1);
  if (k == "wmPreviewPaperSize")
    return std::make_unique<CFeature_wmPreviewPaperSize>(manager, container, keyword, node, 1);
  if (k == "FeedmapPaperSize") return std::make_unique<CFeature_FeedmapPaperSize>(manager, container, keyword, node, 1);
  if (k == "BodyPaperSize")
    return std::make_unique<CFeature_PaperSize_PerfectBinding>(manager, container, keyword, node, 1);
  if (k == "CoverPaperSize")
    return std::make_unique<CFeature_PaperSize_PerfectBinding_CoverPaperSize>(manager, container, keyword, node, 1);
  if (k == "FinishingSize")
    return std::make_unique<CFeature_PaperSize_PerfectBinding_FinishingSize>(manager, container, keyword, node, 1);
  if (k == "CustomPageWidth" || k == "CustomPageLength")
    return std::make_unique<CFeature_CustomSize>(manager, container, keyword, node, 0);
  return nullptr;
}

}  // namespace Qvpf
