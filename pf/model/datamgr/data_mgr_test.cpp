// The data manager over the sample model: what it adds to the manager (the
// PostScript memory write, bitmap and icon attributes) and what it forwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "constraint/rule/cst_info.h"
#include "description/resource/resource_handler.h"
#include "model/datamgr/cdata_mgr.h"
#include "model/testing/sample_model.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

// The core UI helper of a property sheet, as far as the data manager uses
// it: the bytes and flags of every SetOptions call.
class RecordingCoreUi : public IPrintCoreUI2 {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP SetOptions(POEMUIOBJ object, DWORD flags, PCSTR buffer, DWORD size, PDWORD result) override {
    lastObject = object;
    lastFlags = flags;
    lastBytes.assign(buffer, buffer + size);
    *result = SETOPTIONS_RESULT_CONFLICT_RESOLVED;
    ++calls;
    return answer;
  }
  POEMUIOBJ lastObject = nullptr;
  DWORD lastFlags = 0;
  std::string lastBytes;
  int calls = 0;
  HRESULT answer = S_OK;
};

class DataMgrTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    data_->SetCoreUiHelper(&ui_, object_);
  }

  POEMUIOBJ object_ = reinterpret_cast<POEMUIOBJ>(0x1234);
  RecordingCoreUi ui_;
};

TEST_F(DataMgrTest, MemoryWritesGoToTheCoreUiHelperOnly) {
  const std::string before = Get("UsedPSMemory");
  const std::string expected("%PSMemory\0" "16384\0\0", 17);
  DWORD result = 0;
  const FeatureOptionPair pair{"UsedPSMemory", "16384"};
  const FeatureOptionPair pairs[] = {pair, {"Duplex", "DuplexLongEdge"}};
  struct Case {
    const char* name;
    std::function<HRESULT()> write;
  } cases[] = {
      {"SetOption", [&] { return data_->SetOption("UsedPSMemory", "16384"); }},
      {"SetOptionPair", [&] { return data_->SetOptionPair(&pair, &result); }},
      {"SetOptionRaw", [&] { return data_->SetOptionRaw("UsedPSMemory", "16384", &result); }},
      {"SetOptionsRaw", [&] { return data_->SetOptionsRaw(nullptr, 0, FALSE, pairs, 2, nullptr, &result); }},
  };
  for (const auto& c : cases) {
    ui_.lastBytes.clear();
    EXPECT_EQ(c.write(), S_OK) << c.name;
    EXPECT_EQ(ui_.lastBytes, expected) << c.name;  // size 17: name, NUL, value, NUL, NUL
    EXPECT_EQ(ui_.lastFlags, DWORD{SETOPTIONS_FLAG_KEEP_CONFLICT}) << c.name;
    EXPECT_EQ(ui_.lastObject, object_) << c.name;
  }
  // Only the first pair of a list is looked at, and the rest is not written.
  EXPECT_EQ(Get("UsedPSMemory"), before);
  EXPECT_NE(Get("Duplex"), "DuplexLongEdge");
  // The helper's failure is the answer.
  ui_.answer = E_FAIL;
  EXPECT_EQ(data_->SetOption("UsedPSMemory", "8192"), E_FAIL);
}

TEST_F(DataMgrTest, MemoryValueLimitsAndMissingHelper) {
  DWORD result = 0;
  // 52 characters end with two NULs inside the 64 bytes; 53 would lose one.
  EXPECT_EQ(data_->SetPsMemory(std::string(52, '9'), &result), S_OK);
  EXPECT_EQ(ui_.lastBytes.size(), 64u);
  EXPECT_EQ(data_->SetPsMemory(std::string(53, '9'), &result), E_INVALIDARG);
  EXPECT_EQ(ui_.calls, 1);
  data_->SetCoreUiHelper(nullptr, nullptr);
  EXPECT_EQ(data_->SetPsMemory("1024", &result), E_FAIL);
}

TEST_F(DataMgrTest, BitmapAndIconAttributes) {
  std::vector<std::string> values;
  // An option's icon names its library and, by macro, its ID for the current
  // settings.
  ASSERT_EQ(data_->GetOptionAttribute("Finisher", "BFinisher", "*Icon:", &values), S_OK);
  EXPECT_EQ(values, (std::vector<std::string>{"velcorvuslay.dll", "330"}));
  Set("HardDisk", "True");
  values.clear();
  ASSERT_EQ(data_->GetOptionAttribute("Finisher", "BFinisher", "*Icon:", &values), S_OK);
  EXPECT_EQ(values, (std::vector<std::string>{"velcorvuslay.dll", "331"}));
  values.clear();
  ASSERT_EQ(data_->GetOptionAttribute("OutputColor", "Color", "*Bitmap:", &values), S_OK);
  EXPECT_EQ(values, (std::vector<std::string>{"velcorvuslay.dll", "303"}));
  // An option without the attribute keeps the manager's failure.
  values.clear();
  EXPECT_NE(data_->GetOptionAttribute("Finisher", "None", "*Icon:", &values), S_OK);
  EXPECT_TRUE(values.empty());
  // "*Icon:" of a feature is the manager's plain answer.
  std::vector<std::string> plain, forwarded;
  HRESULT a = mgr_->GetFeatureAttribute("Finisher", "*Icon:", &plain);
  HRESULT b = data_->GetFeatureAttribute("Finisher", "*Icon:", &forwarded);
  EXPECT_EQ(a, b);
  EXPECT_EQ(plain, forwarded);
}

TEST_F(DataMgrTest, ForwardsToItsCollaborators) {
  // Strings by description and by library list.
  std::u16string text, direct;
  ASSERT_TRUE(data_->GetDescriptionResourceString(4011, &text));
  ASSERT_TRUE(resources_.GetString(desc_.get(), 4011, &direct));
  EXPECT_EQ(text, direct);
  text.clear();
  EXPECT_TRUE(data_->LoadString(u"velcorvusstr", 4011, &text));
  EXPECT_EQ(text, direct);
  // Options through the manager, macros through the handler.
  ASSERT_EQ(data_->SetOption("Finisher", "BFinisher"), S_OK);
  std::string option;
  ASSERT_EQ(data_->GetOption("Finisher", &option), S_OK);
  EXPECT_EQ(option, "BFinisher");
  std::vector<std::string> bins;
  ASSERT_TRUE(data_->ExpandMacro("@M_DefaultBin", "", &bins));
  EXPECT_EQ(bins, (std::vector<std::string>{"FinisherTray"}));
  EXPECT_EQ(data_->GetDeviceModelMgr(), mgr_.get());
  EXPECT_EQ(data_->GetCstHandler(), handler_.get());
}

// Changes as a user makes them: the rules pick the action, messages come
// from the description's own string library.
TEST_F(DataMgrTest, OptionsThroughTheConstraintEngine) {
  auto boxes = [] {
    std::vector<std::u16string> out;
    for (const auto& r : velwin::msgbox::Records()) out.push_back(r.caption + u"|" + r.text);
    velwin::msgbox::ClearRecords();
    return out;
  };
  Set("Duplex", "DuplexLongEdge");
  EXPECT_TRUE(data_->ApplyOptionFor("MediaType", "Transparency", handler_.get(), nullptr));
  EXPECT_EQ(Get("Duplex"), "None");
  EXPECT_EQ(boxes(), (std::vector<std::u16string>{
                         u"Settings Changed|The following settings were changed:\n    2-Sided Printing: Off\n"}));

  EXPECT_FALSE(data_->ApplyOptionFor("Duplex", "DuplexLongEdge", handler_.get(), nullptr));
  EXPECT_EQ(Get("Duplex"), "None");
  EXPECT_EQ(boxes(), (std::vector<std::u16string>{
                         u"Setting Not Allowed|2-Sided Printing cannot be set to Long Edge with the following "
                         u"settings:\n    Paper Type: Transparency\n"}));

  // Silently: the same outcomes without a box.
  Set("MediaType", "Plain");
  Set("Duplex", "DuplexLongEdge");
  EXPECT_TRUE(data_->ApplyOptionSilently("MediaType", "Transparency", handler_.get()));
  EXPECT_EQ(Get("Duplex"), "None");
  EXPECT_FALSE(data_->ApplyOptionSilently("Duplex", "DuplexLongEdge", handler_.get()));
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(data_->ApplyOptionSilently("Duplex", "DuplexLongEdge", nullptr));

  // Numbers are applied as their decimal text.
  EXPECT_FALSE(data_->ApplyOptionIntFor("Duplex", 2, handler_.get(), nullptr));
  EXPECT_EQ(Get("Duplex"), "None");
}

// What a sheet start asks of the data manager: the load of its sheet
// kind's settings, which marks the start, and why an option is
// constrained, plainly and with the macro switches the rules consulted.
TEST_F(DataMgrTest, TheSheetStartsLoadAndItsQuestions) {
  data_->LoadSettings(*printer_, 2, false, false);
  EXPECT_EQ(data_->IsChanged(), 0);
  EXPECT_EQ(mgr_->GetStorageIndex(), 2);
  data_->LoadSettings(*printer_, 3, true, false);
  EXPECT_EQ(data_->IsChanged(), 1);
  EXPECT_EQ(mgr_->GetStorageIndex(), 3);
  data_->LoadSettings(*printer_, 4, false, false);
  EXPECT_EQ(data_->IsChanged(), 1) << "the mark stays";

  auto records = [](const CWhyCstInfo::Records& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r->feature + "=" + r->option);
    return out;
  };
  Set("InputBin", "Tray1");
  CWhyCstInfo plain, isolated;
  data_->ExplainAndReset(0, 0, "PaperSize", "Env10", &plain);
  data_->ExplainWithSwitches(0, 0, "PaperSize", "Env10", &isolated);
  const std::vector<std::string> bin = {"InputBin=Tray1"};
  EXPECT_EQ(plain.GetResultCode(), kCstNotAllow);
  EXPECT_EQ(records(plain.GetCauses()), bin);
  EXPECT_TRUE(plain.GetSwitches().empty());
  // The same answer, and the switch of the bin's paper macro that decided it.
  EXPECT_EQ(isolated.GetResultCode(), kCstNotAllow);
  EXPECT_EQ(records(isolated.GetCauses()), bin);
  ASSERT_FALSE(isolated.GetSwitches().empty());
  for (const std::string& consulted : records(isolated.GetSwitches())) EXPECT_EQ(consulted, bin[0]);
  EXPECT_EQ(Get("PaperSize"), "A4") << "a question changes nothing";
}

}  // namespace
}  // namespace Qvpf
