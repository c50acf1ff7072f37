// The default folder of the file dialogs: the common documents, the model's
// settings folder and the caller's own folder, each only when it has a name.
#include "model/services/default_file_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/devicemodel/device_model_plugin.h"
#include "model/testing/model_test_util.h"
#include "velwin/paths.h"

namespace Qvpf {
namespace {

using DefaultFileFolder = velwin::testing::SysRootTest;

TEST_F(DefaultFileFolder, CommonDocumentsAndTheModelsNames) {
  auto sample = testing::DescribeSample();
  struct Case {
    CDeviceDescription_PlugIn* description;
    DWORD id;
    std::u16string expected;
  };
  const std::u16string common = u"C:\\Users\\Public\\Documents";
  const Case cases[] = {
      {sample.get(), 26105, common + u"\\VEL Corvus Settings\\Forms"},
      {sample.get(), 0, common + u"\\VEL Corvus Settings"},
      {sample.get(), 59999, common + u"\\VEL Corvus Settings"},  // no such string
      {nullptr, 26105, common},                                  // no strings at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(GetDefaultFileFolder(FeatureResourceRef(c.description, c.id)), c.expected);
  }
  EXPECT_FALSE(std::filesystem::exists(velwin::HostPath(common + u"\\VEL Corvus Settings")))
      << "nothing is made on disk";
}

}  // namespace
}  // namespace Qvpf
