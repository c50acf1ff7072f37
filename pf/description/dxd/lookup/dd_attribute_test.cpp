#include "description/dxd/lookup/dd_attribute.h"

#include <gtest/gtest.h>

#include <memory>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/dxd/testing/dxd_test_util.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

class DDAttributeTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    const std::u16string path = testing::WriteDxdFile(
        u"C:\\drv\\model.dxd",
        "*Feature: RESDLL {\r\n  *Option: Str {\r\n    *Name: \" nothere.dll , vel_dxdattr_strings.dll \"\r\n  }\r\n"
        "  *Option: Empty\r\n}\r\n"
        "*Feature: Duplex {\r\n  *Option: Long {\r\n    *Code: L\r\n  }\r\n"
        "  *Option: RESDLL.Str.4011\r\n  *Option: plain\r\n  *Option: RESDLL.Str.9999\r\n"
        "  *Option: RESDLL.Missing.4011\r\n  *Option: x.RESDLL.Str.4012\r\n  *Option: RESDLL.Empty.4011\r\n}\r\n");
    CDxdTree tree(path.c_str());
    desc_ = std::make_unique<CDeviceDescription_PlugIn_bin>(CompileDxdImage(tree));
    // The resource libraries lie beside the description files.
    desc_->SetFolder((velwin::WindowsPath(velwin::testing::BinDir()) + u"\\model.dxd").c_str());
    DxdNodeRef duplex;
    ASSERT_EQ(desc_->FindNode(nullptr, &duplex, "*Feature:", "Duplex"), S_OK);
    feature_.Bind(desc_.get(), duplex);
  }

  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  CDDAttribute feature_;
};

TEST_F(DDAttributeTest, ChildrenAndValues) {
  CDDAttribute option;
  ASSERT_EQ(feature_.GetChild("*Option:", &option), S_OK);
  std::string text;
  ASSERT_EQ(option.GetValue("*Code:", &text), S_OK);
  EXPECT_EQ(text, "L");
  EXPECT_EQ(option.GetValue("*Missing:", &text), E_INVALIDARG);
  EXPECT_EQ(feature_.GetChild("*Missing:", &option), E_INVALIDARG);
  EXPECT_EQ(feature_.GetChild(nullptr, &option), E_FAIL);
  CDDAttribute unbound;
  EXPECT_EQ(unbound.GetValue("*Code:", &text), E_FAIL);
}

TEST_F(DDAttributeTest, ValueListsHoldTheStringsThatReferencesName) {
  // Only references whose string loads; the list of libraries is tried
  // name by name, blanks trimmed.
  CDDAttribute& option = feature_;
  std::vector<std::u16string> wide;
  ASSERT_EQ(option.GetWideValueList("*Option:", &wide), S_OK);
  EXPECT_EQ(wide, (std::vector<std::u16string>{u"Long Edge", u"Short Edge"}));
  std::vector<std::string> narrow;
  ASSERT_EQ(option.GetValueList("*Option:", &narrow), S_OK);
  EXPECT_EQ(narrow, (std::vector<std::string>{"Long Edge", "Short Edge"}));
  EXPECT_EQ(option.GetWideValueList(nullptr, &wide), E_FAIL);
}

}  // namespace
}  // namespace Qvpf
