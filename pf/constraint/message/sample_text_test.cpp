// Messages composed from the sample model's string library through the
// resource handler, as the data manager will load them.
#include <gtest/gtest.h>

#include "constraint/message/fake_data_mgr.h"
#include "constraint/message/numbered.h"
#include "description/resource/resource_handler.h"
#include "velwin/msgbox.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

// Texts from the library; names from the fake.
class LibraryDataMgr : public testing::FakeDataMgr {
 public:
  LibraryDataMgr() : handler_(velwin::WindowsPath(velwin::testing::BinDir())) {}
  bool LoadString(std::u16string_view modules, UINT id, std::u16string* text) override {
    return handler_.LoadString(modules, id, text);
  }

 private:
  CResourceHandler handler_;
};

TEST(SampleTextTest, RefusedAndDependentChangesReadTheSampleTexts) {
  velwin::msgbox::ClearRecords();
  velwin::msgbox::SetPolicy({});
  LibraryDataMgr data;
  data.features = {{"Duplex", u"&2-Sided Printing"}, {"MediaType", u"Paper Type"}, {"Staple", u"Staple"}};
  data.options = {{"Duplex/DuplexLongEdge", u"Long Edge"}, {"MediaType/Transparency", u"Transparency"},
                  {"Staple/None", u"Off"}};
  CCstMessageCreator creator(&data, u"velcorvusstr.dll", nullptr);

  std::unique_ptr<CCstMessage> refused(creator.Create(6, ""));
  EXPECT_TRUE(refused->ShowConflicts("Duplex", "DuplexLongEdge", {{"MediaType", "Transparency"}}));
  std::unique_ptr<CCstMessage> asked(creator.Create(4, ""));
  EXPECT_TRUE(static_cast<CCstMessage_08*>(asked.get())
                  ->ShowWith("Duplex", "DuplexLongEdge", {{"Staple", "None"}}, {}));
  std::unique_ptr<CCstMessage> named(creator.CreateByName("WARNING_113"));
  EXPECT_EQ(named->Show(), IDOK);

  const auto boxes = velwin::msgbox::Records();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].caption, u"Setting Not Allowed");
  EXPECT_EQ(boxes[0].text,
            u"2-Sided Printing cannot be set to Long Edge with the following settings:\n"
            u"    Paper Type: Transparency\n");
  EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION | MB_OK);
  EXPECT_EQ(boxes[1].caption, u"Change Settings");
  EXPECT_EQ(boxes[1].text,
            u"Setting 2-Sided Printing to Long Edge also changes the following settings:\n    Staple: Off\n"
            u"\nand releases the following settings:\n");
  EXPECT_EQ(boxes[1].type, MB_ICONINFORMATION | MB_YESNO);
  EXPECT_EQ(boxes[1].answer, IDYES);
  EXPECT_EQ(boxes[2].text, u"This setting would change a setting that your administrator has fixed. It was not applied.");
}

}  // namespace
}  // namespace Qvpf
