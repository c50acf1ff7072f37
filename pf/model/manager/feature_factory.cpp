// The feature factory: one feature object per plug-in feature, per core
// feature that no plug-in feature stands for, per public-DEVMODE field and
// per system feature, filed by keyword; the plug-in and core features also
// enter the feature list in a fixed order.
#include <algorithm>
#include <cstring>

#include "model/feature/feature.h"
#include "model/manager/device_model_mgr.h"
#include "model/name_equal.h"
#include "model/paper/feature_paper_size.h"
#include "model/computed/computed_features.h"

namespace Qvpf {
namespace {

// Plug-in features of the paper-size family: their objects are told so.
bool IsPaperFeature(const char* keyword) {
  static constexpr const char* kPaper[] = {
      "PaperSize",          "OutputPaperSize",         "BookletOutputPaperSize", "SPPaperSize",
      "SPPaperSize2nd",     "wmPreviewPaperSize",      "MarginsEntry1_PaperSize", "MarginsEntry2_PaperSize",
      "MarginsEntry3_PaperSize", "MarginsEntry4_PaperSize", "MarginsEntry5_PaperSize", "MarginsEntry6_PaperSize",
      "FinishingSize",      "BodyPaperSize",           "CoverPaperSize",         "FeedmapPaperSize",
  };
  return std::any_of(std::begin(kPaper), std::end(kPaper), [&](const char* k) { return NamesEqual(k, keyword); });
}

}  // namespace

// Takes ownership of the object. The first one filed under a keyword stays: try_emplace leaves an
// existing entry alone, and the newcomer is destroyed on return. The order of the calls in
// BuildFeatures therefore decides which source wins a shared keyword. A null object is ignored.
void CDeviceModelMgr::File(const std::string& keyword, std::unique_ptr<CFeature> feature) {
  if (feature) features_.try_emplace(keyword, std::move(feature));
}

// The steps depend on each other's results. Say the plug-in has A (no map), B (mapped to X) and C
// (mapped to Y), and the core lists X and Z. Mapping drops C and lists A, B; collecting sets
// coreStart_ to 2 and appends Z, giving A, B, Z. Objects are then made for A and B, and after them
// for Z.
bool CDeviceModelMgr::BuildFeatures() {
  CDeviceModel* plugIn = container_.GetModel(0);
  CDeviceModel* core = container_.GetModel(1);
  // Models 0 and 1 are both required; model 2 is looked up later and may be absent.
  if (!plugIn || !core) return false;
  std::vector<DxdNodeRef> nodes;
  if (plugIn->EnumFeatureNodes(&nodes) != S_OK) return false;
  OptionList coreNames = nullptr;
  DWORD coreCount = 0;
  if (core->EnumFeatures(&coreNames, &coreCount) != S_OK) return false;
  // A null list counts as empty, so the searches over coreNames below get an empty range instead
  // of walking from null.
  if (!coreNames) coreCount = 0;
  std::vector<std::string> mapped;
  MapPlugInFeatures(plugIn, &nodes, &mapped, coreNames, coreCount);
  CollectCoreFeatures(mapped, coreNames, coreCount);
  CreatePlugInFeatures(nodes);
  CreateCoreFeatures();
  AddPublicFeatures();
  // These come last, so a plug-in, core or public feature already filed under one of these
  // keywords keeps its place. They do not enter featureList_.
  File("OSType", std::make_unique<CFeature_OSType>(this, &container_, "OSType", 0, 0));
  File("CPUType", std::make_unique<CFeature_CPUType>(this, &container_, "CPUType", 0, 0));
  File("PluginType", std::make_unique<CFeature_PluginType>(this, &container_, "PluginType", 0, 0));
  return true;
}

// Splits the plug-in nodes three ways: unmapped ones are listed, ones mapped to an existing core
// feature are listed and the core name noted in mapped, and ones mapped to an absent core feature
// are erased from nodes. CreatePlugInFeatures later sees only the survivors.
bool CDeviceModelMgr::MapPlugInFeatures(CDeviceModel* plugIn, std::vector<DxdNodeRef>* nodes,
                                        std::vector<std::string>* mapped, OptionList coreNames, DWORD coreCount) {
  mapped->clear();
  const char* mapKeyword = container_.IsGpd() ? "*GPDKeywordMap:" : "*PPDKeywordMap:";
  // No increment here: after an erase the next node has moved into slot i, so only the branches
  // that keep a node advance.
  for (size_t i = 0; i < nodes->size();) {
    DxdNodeRef& node = (*nodes)[i];
    const char* keyword = description_->GetNodeValue(&node);
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    // A failed lookup or null data means the feature has no map entry, which is the normal case of
    // a feature standing for itself.
    if (plugIn->GetNodeFeatureAttribute(&node, mapKeyword, &type, &data, &size) != S_OK || !data) {
      featureList_.push_back(keyword);
      ++i;
      continue;
    }
    const char* core = reinterpret_cast<const char*>(data);
    const auto match = std::find_if(coreNames, coreNames + coreCount, [&](const char* n) { return NamesEqual(n, core); });
    if (match == coreNames + coreCount) {
      // A plug-in feature that stands for a core feature the core lacks
      // does not exist on this printer.
      nodes->erase(nodes->begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    featureList_.push_back(keyword);
    // Keeps the core's own spelling, not the text of the map entry, because CollectCoreFeatures
    // looks names up in mapped by exact string comparison.
    mapped->push_back(*match);
    ++i;
  }
  return true;
}

bool CDeviceModelMgr::CollectCoreFeatures(const std::vector<std::string>& mapped, OptionList coreNames,
                                          DWORD coreCount) {
  // Must be read after all plug-in keywords are in and before any core name is added: it is the
  // index in featureList_ where the core block begins.
  coreStart_ = static_cast<DWORD>(featureList_.size());
  coreNames_.clear();
  for (DWORD i = 0; i < coreCount; ++i) {
    const char* name = coreNames[i];
    // Skips null names, core features a plug-in feature already stands for, RESDLL, and names
    // starting with a percent sign.
    if (!name || std::find(mapped.begin(), mapped.end(), name) != mapped.end() || NamesEqual(name, "RESDLL") ||
        name[0] == '%')
      continue;
    // Each string has its own heap allocation, so the c_str() pointers put in featureList_ stay
    // valid when the vector grows. They live only as long as coreNames_ keeps the strings.
    coreNames_.push_back(std::make_unique<std::string>(name));
  }
  for (const auto& name : coreNames_) featureList_.push_back(name->c_str());
  return true;
}

namespace {

// Gives each class the same function signature, so that instances fit the Maker pointers in the
// table below.
template <typename T>
std::unique_ptr<CFeature> Make(IDeviceModelMgr* manager, CDeviceModelContainer* container, const char* keyword,
                               const DxdNodeRef& node) {
  return std::make_unique<T>(manager, container, keyword, node, 0);
}

std::unique_ptr<CFeature> MakeInputBin(IDeviceModelMgr* manager, CDeviceModelContainer* container,
                                       const char* keyword, const DxdNodeRef& node) {
  // Its map links the trays to the PPD's even when the feature is no mirror
  // of a core feature.
  auto feature = std::make_unique<CFeature_InputBin>(manager, container, keyword, node, 0);
  // Called on the concrete type, before the object is returned as a plain CFeature.
  feature->BuildOptionMap(container);
  return feature;
}

using Maker = std::unique_ptr<CFeature> (*)(IDeviceModelMgr*, CDeviceModelContainer*, const char*,
                                            const DxdNodeRef&);

// The class of a plug-in feature by its keyword; null for the plain class.
std::unique_ptr<CFeature> MakeSpecialFeature(IDeviceModelMgr* manager, CDeviceModelContainer* container,
                                             const char* keyword, const DxdNodeRef& node) {
  static constexpr struct {
    const char* keyword;
    Maker make;
  } kSpecial[] = {
      {"AccountingSystem", Make<CFeature_AccountingSystem>},
      {"wmLogfont", Make<CFeature_LogFont>},
      {"FormFolder", Make<CFeature_FormFolder>},
      {"SpecialPagesSummary", Make<CFeature_SpecialPageSummary>},
      {"InputBin", MakeInputBin},
      {"WarningDisplaying", Make<CFeature_WarningDisplaying>},
      {"DefaultSource", Make<CFeature_DefaultSource>},
      {"FunctionSettings", Make<CFeature_FunctionSettings>},
      {"TTOption", Make<CFeature_TrueTypeFont>},
      {"SpecifyZoomValue", Make<CFeature_SpecifyZoomValue>},
      {"IndependentScaling", Make<CFeature_IndependentScaling>},
      {"wmPreviewInColor", Make<CFeature_PreviewInColor>},
      {"Units", Make<CFeature_Units>},
      {"PerfectBindingUnits", Make<CFeature_Units>},
      {"RegionalPaperSetting", Make<CFeature_RegionalPaperSetting>},
      {"SwitchPaperSize", Make<CFeature_SwitchPaperSize>},
      {"MarginShiftPosition", Make<CFeature_MarginShiftPosition>},
      {"PDLKind", Make<CFeature_PDLKind>},
  };
  // Under PostScript "TrueTypeFont" is a plain feature.
  if (NamesEqual(keyword, "TrueTypeFont") && container->IsGpd())
    return Make<CFeature_TrueTypeFont>(manager, container, keyword, node);
  // Keywords are unique in the table, so its order does not matter. A TrueTypeFont that is not
  // under GPD also gets here, finds no entry and ends up as the plain class.
  for (const auto& entry : kSpecial)
    if (NamesEqual(keyword, entry.keyword)) return entry.make(manager, container, keyword, node);
  return nullptr;
}

}  // namespace

bool CDeviceModelMgr::CreatePlugInFeatures(const std::vector<DxdNodeRef>& nodes) {
  // The paper-size family and the special features have classes of their
  // own; every other feature is the plain plug-in feature.
  for (const DxdNodeRef& node : nodes) {
    const char* keyword = description_->GetNodeValue(&node);
    if (!keyword) continue;
    // The paper classes are asked first, then the special table; the plain class is the fallback,
    // so IsPaperFeature matters only for paper keywords that MakePaperFeature turned down.
    std::unique_ptr<CFeature> feature = MakePaperFeature(this, &container_, keyword, node);
    if (!feature) feature = MakeSpecialFeature(this, &container_, keyword, node);
    if (!feature)
      feature = std::make_unique<CFeature_PlugIn>(this, &container_, keyword, node, IsPaperFeature(keyword) ? 1 : 0);
    File(keyword, std::move(feature));
  }
  return true;
}

bool CDeviceModelMgr::CreateCoreFeatures() {
  for (size_t i = 0; i < coreNames_.size(); ++i) {
    // Entry i of coreNames_ sits at coreStart_ + i, since CollectCoreFeatures appended them in the
    // same order. With coreStart_ 2, the first core name is featureList_[2].
    const char* keyword = featureList_[coreStart_ + i];
    File(keyword, std::make_unique<CFeature_GpdPpd>(this, &container_, keyword, 1, 0));
  }
  return true;
}

// Fills in only the keywords that neither the plug-in nor the core has claimed. A missing model or
// an empty list is no error; BuildFeatures carries on.
void CDeviceModelMgr::AddPublicFeatures() {
  CDeviceModel* model = container_.GetModel(2);
  OptionList names = nullptr;
  DWORD count = 0;
  if (!model || model->EnumFeatures(&names, &count) != S_OK || count == 0 || !names) return;
  for (DWORD i = 0; i < count; ++i) {
    if (!names[i] || features_.count(names[i])) continue;
    // The 2 matches the index of the container model the name came from, as the 1 does for core
    // features.
    File(names[i], std::make_unique<CFeature>(this, &container_, names[i], 2, 0));
  }
}

}  // namespace Qvpf
