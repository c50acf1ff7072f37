// OK of the bidirectional set-up dialog over the sample model: message 120
// only for a link that is on without an address on a network port, its
// answer deciding the link; a local port closes at once.
#include "bidi_setup.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/testing/sample_model.h"
#include "velwin/msgbox.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

class BidiSetupTest : public testing::SampleModelTest {
 protected:
  // The printer's port (its local kinds count only where the family's
  // local query is supported).
  void SetPort(const char16_t* port) {
    DWORD needed = 0;
    GetPrinterW(*printer_, 2, nullptr, 0, &needed);
    std::vector<BYTE> bytes(needed);
    ASSERT_TRUE(GetPrinterW(*printer_, 2, bytes.data(), needed, &needed));
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(bytes.data());
    info->pPortName = const_cast<LPWSTR>(port);
    ASSERT_TRUE(SetPrinterW(*printer_, 2, bytes.data(), 0));
  }
  std::string Option(const char* feature) {
    std::string value;
    data_->GetOption(feature, &value);
    return value;
  }
};

TEST_F(BidiSetupTest, OkAsksOnlyForALinkWithoutAnAddress) {
  struct Case {
    const char* name;
    const char16_t* port;
    const char* link;
    const char* address;
    int answer;  // of message 120
    bool asked;
    const char* linkAfter;
  };
  const Case cases[] = {
      {"kept on", u"FILE:", "On", "", IDOK, true, "On"},
      {"turned off", u"FILE:", "On", "", IDCANCEL, true, "Off"},
      {"with an address", u"FILE:", "On", "192.0.2.7", IDCANCEL, false, "On"},
      {"link off", u"FILE:", "Off", "", IDCANCEL, false, "Off"},
      {"local port", u"LPT1:", "On", "", IDCANCEL, false, "On"},
      {"USB port", u"USB001", "On", "", IDCANCEL, false, "On"},
  };
  // The family whose local query is supported.
  Build(false, "*CapSupport_LOCAL_ADC: True\n");
  Set("pfsst_OEM", "Tunmo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(SetPort(c.port));
    Set("GetTrayInfomation", c.link);
    data_->SetOption("NetworkAddress", c.address);
    velwin::msgbox::ClearRecords();
    velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record&) { return c.answer; });
    CDlgBiDirectionalSetup dialog(nullptr, data_.get(), "DLG_D038_BiDirectionalSetup", true);
    CMsgInfo ok(WM_COMMAND, IDOK, 0, nullptr);
    dialog.OnOK(&ok);
    const auto boxes = velwin::msgbox::Records();
    ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(velwin::ToUtf8(boxes[0].caption), "Bidirectional Communication");
    }
    EXPECT_EQ(Option("GetTrayInfomation"), c.linkAfter);
  }
  velwin::msgbox::SetPolicy({});
}

}  // namespace
}  // namespace Qvpf
