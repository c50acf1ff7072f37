// Layouts of descriptions from outside, as text or as a compiled image (two
// zero bytes first): every item the description names is asked every
// question; unknown names throw the documented exception, nothing else
// throws or crashes, and the listings stay bounded by what was indexed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/lookup/device_description.h"
#include "description/layout/layout_handler.h"
#include "fuzz_machine.h"
#include "model/manager/device_model_mgr.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "layout_handler_fuzz: %s\n", what);
    std::abort();
  }
}

// Switches on features with names of even length take option "A"; the
// others have no current option.
class EvenFeatures : public Qvpf::CDeviceModelMgr {
 public:
  HRESULT GetOption(const std::string& feature, std::string* out) override {
    if (feature.size() % 2) return E_FAIL;
    *out = "A";
    return S_OK;
  }
};

bool IsLayoutKeyword(const char* key) {
  for (const auto& row : Qvpf::LayoutTypeTable)
    if (std::string_view(row.keyword) == key) return true;
  return false;
}

// Runs a question about a name; only a name without an item may throw.
template <typename F>
void Ask(F&& question) {
  try {
    question();
  } catch (const std::invalid_argument& e) {
    const std::string text = e.what();
    Check(text == "CLayoutHandler::GetInterpreter()" || text == "CLayoutHandler::GetLayoutTypeID()",
          "unexpected exception");
  }
}

void Exercise(Qvpf::CDeviceDescription_PlugIn_bin* description) {
  EvenFeatures manager;
  Qvpf::CLayoutHandler handler;
  Check(handler.Init(description, &manager), "Init failed");
  std::vector<std::string> names;
  handler.GetResourceModules(&names);
  for (const char* which : {"DOCPROP", "DEVPROP"}) {
    names.clear();
    handler.EnumTopLevels(which, &names);
    names.clear();
    handler.EnumTabs(which, &names);
  }
  names.clear();
  handler.EnumHierarchy("Root", &names, false);
  Check(names.size() <= Qvpf::CLayoutHandler::kMaxHierarchyListing + 2 * handler.Hierarchy().size(),
        "the hierarchy listing outgrows its bound");

  const Qvpf::DxdImage& image = description->Image();
  for (uint32_t n = 1; n < image.NodeCount(); ++n) {
    const Qvpf::DxdImageNode& node = image.nodes[n];
    if (node.key == 0 || !IsLayoutKeyword(image.Text(node.key))) continue;
    const std::string name = image.Text(node.value);
    Ask([&] {
      const DWORD type = handler.GetLayoutTypeID(name);
      Check(type <= 32 && type != 0, "odd type");
      Check(handler.GetLayoutLevel(name) >= 1, "odd level");
    });
    Ask([&] {
      std::vector<std::string> children;
      handler.EnumLayout(name, &children, n % 2 == 0);
      std::vector<std::string> features;
      handler.GetFeatures(name, &features);
      std::string feature, attribute;
      handler.GetFeature(name, &feature);
      handler.GetLayoutAttrID(&attribute, "*HelpTopic:", name);
      for (const char* kind : {"Resource", "Title", "Name", "SubResource", "FavoriteName"}) {
        std::u16string module;
        UINT id = 0;
        handler.GetResource(name, kind, &module, &id);
      }
    });
    std::vector<std::string> below;
    handler.EnumHierarchy(name, &below, n % 2 == 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("layout-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> description;
  if (size >= 2 && data[0] == 0 && data[1] == 0) {
    Qvpf::DxdImage image = Qvpf::LoadDxdImageFromMemory(data, size);
    if (image.IsEmpty()) return 0;
    description = std::make_unique<Qvpf::CDeviceDescription_PlugIn_bin>(std::move(image));
  } else {
    // Written in a root of our own, whose paths resolve without a look at
    // the host's temporary folder.
    description = velfuzz::CompileDescription(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!description) return 0;
  }
  Exercise(description.get());
  return 0;
}
