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
  // Reads the library from the directory of the test binaries, so it has to be there when the
  // tests run.
  LibraryDataMgr() : handler_(velwin::WindowsPath(velwin::testing::BinDir())) {}
  // Only the string lookup is replaced; names of features and options still come from the fake, so
  // the expected texts mix both sources.
  bool LoadString(std::u16string_view modules, UINT id, std::u16string* text) override {
    return handler_.LoadString(modules, id, text);
  }

 private:
  CResourceHandler handler_;
};

// Shows three boxes in a row and checks them together at the end, so their order below is the
// order of the calls.
TEST(SampleTextTest, RefusedAndDependentChangesReadTheSampleTexts) {
  velwin::msgbox::ClearRecords();
  velwin::msgbox::SetPolicy({});
  LibraryDataMgr data;
  data.features = {{"Duplex", u"&2-Sided Printing"}, {"MediaType", u"Paper Type"}, {"Staple", u"Staple"}};
  data.options = {{"Duplex/DuplexLongEdge", u"Long Edge"}, {"MediaType/Transparency", u"Transparency"},
                  {"Staple/None", u"Off"}};
  CCstMessageCreator creator(&data, u"velcorvusstr.dll", nullptr);

  // The creator hands over a raw pointer, and the unique_ptr takes ownership of it.
  std::unique_ptr<CCstMessage> refused(creator.Create(6, ""));
  EXPECT_TRUE(refused->ShowConflicts("Duplex", "DuplexLongEdge", {{"MediaType", "Transparency"}}));
  std::unique_ptr<CCstMessage> asked(creator.Create(4, ""));
  // Create returns the base type, while this ShowWith belongs to CCstMessage_08. The cast relies
  // on number 4 creating that class. The first list holds the settings that change, the second
  // those that are released.
  EXPECT_TRUE(static_cast<CCstMessage_08*>(asked.get())
                  ->ShowWith("Duplex", "DuplexLongEdge", {{"Staple", "None"}}, {}));
  std::unique_ptr<CCstMessage> named(creator.CreateByName("WARNING_113"));
  EXPECT_EQ(named->Show(), IDOK);

  const auto boxes = velwin::msgbox::Records();
  // An assertion that ends the test, because the indexes below need all three boxes.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].caption, u"Setting Not Allowed");
  EXPECT_EQ(boxes[0].text,
            u"2-Sided Printing cannot be set to Long Edge with the following settings:\n"
            u"    Paper Type: Transparency\n");
  EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION | MB_OK);
  EXPECT_EQ(boxes[1].caption, u"Change Settings");
  // The list of released settings is empty, yet its heading is still part of the text.
  EXPECT_EQ(boxes[1].text,
            u"Setting 2-Sided Printing to Long Edge also changes the following settings:\n    Staple: Off\n"
            u"\nand releases the following settings:\n");
  EXPECT_EQ(boxes[1].type, MB_ICONINFORMATION | MB_YESNO);
  // With the empty policy a Yes/No box is answered with Yes, which is why ShowWith returned true
  // above.
  EXPECT_EQ(boxes[1].answer, IDYES);
  EXPECT_EQ(boxes[2].text, u"This setting would change a setting that your administrator has fixed. It was not applied.");
}

// Every caption, body and further part the numbered messages name is in the
// sample's library and says something: no message box of the model is empty.
TEST(SampleTextTest, EveryTextOfTheNumberedMessagesIsInTheLibrary) {
  // The list is kept by hand; a message that uses a new ID needs it added here to be covered.
  const UINT ids[] = {
      4011, 4012, 4013, 4014, 4015, 4016, 4017, 4018, 4019, 4020, 4021, 4022, 4023, 4024, 4025, 4026, 4027, 4028,
      4029, 4030, 4031, 4032, 4033, 4034, 4035, 4036, 4037, 4038, 4039, 4040, 4041, 4042, 4043, 4044, 4045, 4046,
      4047, 4048, 4061, 4062, 4067, 4068, 4069, 4070, 4071, 4072, 4073, 4074, 4077, 4078, 4079, 4080, 4081, 4082,
      4095, 4096, 4097, 4098, 4099, 4105, 4106, 4107, 4108, 4109, 4110, 4113, 4114, 4119, 4120, 4127, 4128, 4129,
      4132, 4133, 4134, 4135, 4136, 4137, 4138, 4139, 4140, 4141, 4142, 4143, 4144, 4145, 4146, 4147, 4148, 4149,
      4150, 4151, 4152, 4153, 4154, 4155, 4156, 4157, 4158, 4159, 4160, 4161, 4162, 4163, 4164, 4165, 4166, 4167,
      4168, 4169, 4170, 4171, 4172, 4173, 4176, 4177, 23084, 23085};
  CResourceHandler handler(velwin::WindowsPath(velwin::testing::BinDir()));
  for (UINT id : ids) {
    std::u16string text;
    // These checks do not stop the loop, so one run reports each ID that fails, printed by its
    // number.
    EXPECT_TRUE(handler.LoadString(u"velcorvusstr.dll", id, &text)) << id;
    // A text of nothing but blanks and line breaks counts as empty.
    EXPECT_NE(text.find_first_not_of(u" \n"), std::u16string::npos) << id;
  }
}

}  // namespace
}  // namespace Qvpf
