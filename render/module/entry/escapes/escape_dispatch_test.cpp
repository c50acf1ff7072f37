// The escapes as applications and the user-interface plug-in send them
// through IF_OEM_DrvEscape: QUERYESCSUPPORT, the standard escapes, the
// private gate and its functions, the overrides the first page applies,
// the job data escapes and the header and footer block.
#include "module/entry/escapes/escape_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/entry/escapes/escape_handlers.h"
#include "module/entry/escapes/escape_state.h"
#include "module/entry/escapes/header_footer_data.h"
#include "module/settings/setting_numbers.h"
#include "module/testing/fake_velrender.h"
#include "velwin/last_error.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Words32(std::initializer_list<uint32_t> words) {
  Bytes out;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(w >> (8 * i)));
  return out;
}

// The 8-byte blocks of the gate and the layout function: size 8, two 16-bit words.
Bytes SizedPair(uint16_t first, uint16_t second) { return Words32({8, first | (uint32_t{second} << 16)}); }

class EscapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    plugin_.SetValues({{8205, 0x03010000}, {1332, 1}, {4103, 1}, {16, 1}, {295, 1}, {321, 0}, {6, 0x1000}});
    devdata_.colorDeviceKind = kColorDeviceColor;
    InitPrivateEscapeState(&devdata_);
    plugin_.SetDevData(&handle_, &devdata_);
    surface_.dhpdev = reinterpret_cast<DHPDEV>(&handle_);
  }
  void TearDown() override { FreeHeaderFooterData(&devdata_); }

  int Escape(ULONG code, Bytes in, Bytes* out = nullptr) {
    return static_cast<int>(DispatchDrvEscape(&surface_, code, static_cast<ULONG>(in.size()),
                                              in.empty() ? nullptr : in.data(),
                                              out != nullptr ? static_cast<ULONG>(out->size()) : 0,
                                              out != nullptr ? out->data() : nullptr));
  }
  int Query(uint32_t code) { return Escape(8, Words32({code})); }
  int OpenGate() { return Escape(0x1071, SizedPair(1, 0)); }

  FakeVelrender plugin_;
  DEVDATA devdata_;
  int handle_ = 0;
  SURFOBJ surface_{};
};

TEST_F(EscapeTest, QueryEscSupportAnswers) {
  struct Case {
    const char* name;
    uint32_t code;
    bool gateOpen;
    FakeVelrender::ValueList settings;
    int expected;
  };
  const Case cases[] = {
      {"GETTECHNOLOGY names the gate", 0x14, false, {}, 0x1071},
      {"the gate itself", 0x1071, false, {}, 1},
      {"a job data escape", 0x5007, false, {}, 1},
      {"a private function behind a closed gate", 0x1074, false, {}, 0},
      {"a private function behind an open gate", 0x1074, true, {}, 1},
      {"copy count while plain graphics are off", 0x11, false, {{1333, 0}}, 999},
      {"no copy count with plain graphics", 0x11, false, {{1333, 1}}, 0},
      {"pass-through on", 0x13, false, {{1358, 1}}, 1},
      {"pass-through off", 0x13, false, {{1358, 0}}, 0},
      {"an unknown code", 0x1234, false, {}, 0},
      {"only the code's low half is asked about", 0x10014, false, {}, 0x1071},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    devdata_.escape.gate = c.gateOpen ? 1 : 0;
    plugin_.SetValues(c.settings);
    EXPECT_EQ(Query(c.code), c.expected);
  }
  EXPECT_EQ(Escape(8, {}), -1);
  EXPECT_EQ(Escape(8, {0x14, 0}), -1) << "a code shorter than its word is not read";
}

TEST_F(EscapeTest, GetTechnologyAndTheLowHalfOfTheCode) {
  Bytes out(8, 0xEE);
  EXPECT_EQ(Escape(0x10014, {1}, &out), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data())), "RQTM");
  Bytes small(4, 0);
  SetLastError(0);
  EXPECT_EQ(Escape(0x14, {1}, &small), 0);
  EXPECT_EQ(GetLastError(), 87u);
  EXPECT_EQ(Escape(0x9999, {1}, &out), 0) << "unsupported";
}

TEST_F(EscapeTest, AnEscapeWithoutADeviceContextIsRefused) {
  SURFOBJ stranger{};
  int other = 0;
  stranger.dhpdev = reinterpret_cast<DHPDEV>(&other);
  Bytes out(8);
  SetLastError(0);
  EXPECT_EQ(DispatchDrvEscape(&stranger, 0x14, 1, out.data(), 8, out.data()), 0u);
  EXPECT_EQ(GetLastError(), 87u);
  EXPECT_EQ(static_cast<int>(DispatchDrvEscape(nullptr, 0x14, 0, nullptr, 0, nullptr)), -1);
}

TEST_F(EscapeTest, SetCopyCountKeepsWithinTheFeaturesMaximum) {
  struct Case {
    const char* name;
    const char* maximum;  // null: not readable
    int32_t requested;
    int32_t before;
    int32_t expected;
  };
  const Case cases[] = {
      {"above the maximum", "999", 5000, 1, 999},
      {"within it", "999", 3, 1, 3},
      {"below one", "999", 0, 1, 1},
      {"no readable maximum keeps the count", nullptr, 7, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plugin_.Reset();
    plugin_.SetDevData(&handle_, &devdata_);
    plugin_.SetValues({{1333, 0}, {12, c.before}});
    if (c.maximum != nullptr) plugin_.SetAttribute("Copies|*MaxValue:", c.maximum);
    devdata_.copies = c.before;
    Bytes out(4);
    EXPECT_EQ(Escape(0x11, Words32({static_cast<uint32_t>(c.requested)}), &out), 1);
    EXPECT_EQ(ReadEscapeField<int32_t>(out.data(), 0), c.expected);
    EXPECT_EQ(devdata_.copies, c.expected);
    EXPECT_EQ(ReadSettingNumber(&devdata_, 12), c.expected);
  }
  plugin_.SetValue(1333, 1);
  EXPECT_EQ(Escape(0x11, Words32({3})), -1);
}

TEST_F(EscapeTest, PrivateGateSubFunctions) {
  Bytes out = Words32({18, 0, 0, 0, 0});
  out.resize(18);
  struct Case {
    const char* name;
    Bytes in;
    int expected;
  };
  const Case cases[] = {
      {"wrong size word", Words32({7, 1}), -4},
      {"shorter than its size", Bytes{8, 0, 0, 0, 1, 0}, -4},
      {"unknown sub-function", SizedPair(9, 0), -2},
      {"a function without a row", SizedPair(3, 0x1108), -3},
      {"the direct transfer", SizedPair(3, 0x1102), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Escape(0x1071, c.in, &out), c.expected);
  }
  // The layout function with its flags as the layout-flags setting allows.
  ASSERT_EQ(Escape(0x1071, SizedPair(3, 0x1104), &out), 1);
  EXPECT_EQ(ReadEscapeField<uint16_t>(out.data(), 4), 0x1074);
  EXPECT_EQ(ReadEscapeField<uint32_t>(out.data(), 6), 0x31Fu);
  EXPECT_EQ(ReadEscapeField<uint32_t>(out.data(), 10), 0x8Bu);
  devdata_.escape.layoutFlags = 0;
  ASSERT_EQ(Escape(0x1071, SizedPair(3, 0x1104), &out), 1);
  EXPECT_EQ(ReadEscapeField<uint32_t>(out.data(), 6), 0x313u);
  // An answer that would not fit is refused.
  Bytes small(12, 0);
  WriteEscapeField<uint32_t>(small.data(), 0, 18);
  EXPECT_EQ(Escape(0x1071, SizedPair(3, 0x1104), &small), -4);
  Bytes mark(4);
  EXPECT_EQ(Escape(0x1071, SizedPair(0x6585, 0), &mark), 1);
  EXPECT_EQ(std::string(mark.begin(), mark.end()), "EPVQ");
  // Open and close.
  EXPECT_EQ(OpenGate(), 1);
  EXPECT_EQ(devdata_.escape.gate, 1u);
  EXPECT_EQ(Escape(0x1071, SizedPair(2, 0)), 1);
  EXPECT_EQ(devdata_.escape.gate, 0u);
}

TEST_F(EscapeTest, PrivateFunctionsNeedTheGateAndTheirVersion) {
  const Bytes colour = {0x01, 0x12};
  EXPECT_EQ(Escape(0x1073, colour), 0) << "gate closed";
  ASSERT_EQ(OpenGate(), 1);
  EXPECT_EQ(Escape(0x1073, colour), 1);
  // The page colour mode needs the newer interface version.
  plugin_.SetValue(8205, 0x03000000);
  InitPrivateEscapeState(&devdata_);
  ASSERT_EQ(OpenGate(), 1);
  EXPECT_EQ(Escape(0x1073, colour), 0);
  // A device whose colour kind is unknown offers no private function.
  devdata_.colorDeviceKind = 0;
  InitPrivateEscapeState(&devdata_);
  ASSERT_EQ(OpenGate(), 1);
  EXPECT_EQ(Escape(0x1074, SizedPair(0x1301, 0)), 0);
  // Refused for every job-owner function: this module's table has no rows.
  EXPECT_EQ(Escape(0x1080, {'a', 0}), 0);
}

TEST_F(EscapeTest, PageColourModeSteps) {
  ASSERT_EQ(OpenGate(), 1);
  auto set = [&](uint16_t code) { return Escape(0x1073, {static_cast<BYTE>(code), static_cast<BYTE>(code >> 8)}); };
  EXPECT_EQ(set(0x1200), -3);
  EXPECT_EQ(set(0x1206), -3);
  EXPECT_EQ(set(0x1203), -6) << "not active yet";
  devdata_.flags |= kDevDataDocumentOpen;
  EXPECT_EQ(set(0x1201), -6) << "not inside a document";
  devdata_.flags &= ~kDevDataDocumentOpen;
  EXPECT_EQ(set(0x1201), 1);
  EXPECT_EQ(EscapeColourMode(&devdata_), 0);
  EXPECT_EQ(set(0x1204), 1);
  EXPECT_EQ(EscapeColourMode(&devdata_), 2);
  EXPECT_EQ(set(0x1203), 1);
  EXPECT_EQ(EscapeColourMode(&devdata_), 1);
  EXPECT_EQ(set(0x1202), 1);
  EXPECT_EQ(EscapeColourMode(&devdata_), 0);
}

TEST_F(EscapeTest, LayoutOverridesReachTheSettingsAtTheFirstPage) {
  ASSERT_EQ(OpenGate(), 1);
  plugin_.SetValues({{16, 2}, {295, 1}, {264, 0}, {294, 0}, {321, 2}, {296, 514}, {6, 0}});
  Bytes out(2);
  EXPECT_EQ(Escape(0x1074, SizedPair(0x1301, 0), &out), 1);
  EXPECT_EQ(ReadEscapeField<uint16_t>(out.data(), 0), 0x1312);
  EXPECT_EQ(Escape(0x1074, SizedPair(0x1303, 0), &out), 1);
  EXPECT_EQ(ReadEscapeField<uint16_t>(out.data(), 0), 0) << "poster or booklet: no pages per sheet";
  EXPECT_EQ(Escape(0x1074, SizedPair(0x1302, 0x1313)), -6) << "duplex not in the device mode's fields";
  EXPECT_EQ(Escape(0x1074, SizedPair(0x1302, 0x1399)), -5);
  EXPECT_EQ(Escape(0x1074, SizedPair(0x1304, 5)), -5);
  EXPECT_EQ(Escape(0x1074, SizedPair(0x1399, 0)), -3);
  EXPECT_EQ(Escape(0x1074, SizedPair(0x1302, 0x1311)), 1);
  EXPECT_EQ(Escape(0x1074, SizedPair(0x1304, 4)), 1);
  // Nothing changes until the first page.
  EXPECT_EQ(ReadSettingNumber(&devdata_, 295), 1);
  ApplyEscapeOverrides(&devdata_);
  EXPECT_EQ(ReadSettingNumber(&devdata_, 295), 4);
  EXPECT_EQ(ReadSettingNumber(&devdata_, 264), 3);
  EXPECT_EQ(ReadSettingNumber(&devdata_, 294), 1);
  EXPECT_EQ(ReadSettingNumber(&devdata_, 296), 0);
  EXPECT_EQ(ReadSettingNumber(&devdata_, 321), 2) << "the poster or booklet mode stays";
  EXPECT_EQ(ReadSettingNumber(&devdata_, 16), 1);
  EXPECT_EQ(devdata_.escape.savedValues[0], 1);
  EXPECT_EQ(devdata_.escape.overridesApplied, 1u);

  // A feature the description locks keeps its value while the gate is open.
  plugin_.SetValues({{295, 1}});
  plugin_.SetAttribute("MultipleUp|*CustomizeFlag:", "NotChange");
  EXPECT_EQ(Escape(0x1074, SizedPair(0x1304, 2)), -5);
  ApplyEscapeOverrides(&devdata_);
  EXPECT_EQ(ReadSettingNumber(&devdata_, 295), 1);
}

TEST_F(EscapeTest, ANeverOpenedStateOverridesNothing) {
  plugin_.SetValues({{16, 2}, {295, 4}, {264, 3}});
  DEVDATA fresh;
  plugin_.SetDevData(&handle_, &fresh);
  ApplyEscapeOverrides(&fresh);
  EXPECT_EQ(ReadSettingNumber(&fresh, 16), 2);
  EXPECT_EQ(ReadSettingNumber(&fresh, 295), 4);
  EXPECT_EQ(ReadSettingNumber(&fresh, 264), 3);
}

TEST_F(EscapeTest, InteractionDataStaysWithinTheInput) {
  struct Case {
    const char* name;
    Bytes in;
    int expected;
    size_t stored;
  };
  Bytes five = Words32({5});
  five.insert(five.end(), {1, 2, 3, 4, 5});
  Bytes claimsMore = Words32({64});
  claimsMore.insert(claimsMore.end(), 8, 0xAB);
  const Case cases[] = {
      {"five bytes", five, 1, 5},
      {"a count beyond the input", claimsMore, -4, 5},
      {"a count beyond the limit", Words32({0xFFFD}), -4, 5},
      {"no count", Bytes{1, 0}, -4, 5},
      {"one to three bytes clear the block", Bytes{2, 0, 0, 0, 9, 9}, -1, 0},
      {"zero bytes", Words32({0}), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StoreTmbInteraction(&devdata_, static_cast<ULONG>(c.in.size()), c.in.data()), c.expected);
    EXPECT_EQ(devdata_.escapeInteraction.size(), c.stored);
  }
}

TEST_F(EscapeTest, JobOwnerTextsStayWithinInputAndField) {
  struct Case {
    const char* name;
    JobOwnerText kind;
    std::string text;  // sent without a terminator unless it holds one
    int expected;
    size_t field;
    std::string stored;
  };
  const std::string longName(300, 'n');
  const Case cases[] = {
      {"an unterminated owner", JobOwnerText::kOwner, "avery", 1, JobOwnerField::kOwner, "avery"},
      {"cut to the fallback maximum", JobOwnerText::kOwner, std::string(40, 'o'), 1, JobOwnerField::kOwner,
       std::string(32, 'o')},
      {"an empty owner", JobOwnerText::kOwner, std::string(1, '\0'), -1, JobOwnerField::kOwner, ""},
      {"a long login name", JobOwnerText::kLoginName, longName, 1, JobOwnerField::kLoginName, longName.substr(0, 255)},
      {"a document name", JobOwnerText::kDocumentName, std::string("report\0tail", 11), 1,
       JobOwnerField::kDocumentName, "report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    devdata_.escape.jobOwner.fill(0xCC);
    devdata_.escape.jobOwner[JobOwnerField::kFlags] = 0;
    devdata_.escape.jobOwner[JobOwnerField::kFlags + 1] = 0;
    const Bytes in(c.text.begin(), c.text.end());
    EXPECT_EQ(StoreJobOwnerText(&devdata_, c.kind, static_cast<ULONG>(in.size()), in.data()), c.expected);
    if (c.expected != 1) continue;
    const char* field = reinterpret_cast<const char*>(devdata_.escape.jobOwner.data() + c.field);
    EXPECT_EQ(std::string(field), c.stored);
  }
}

TEST_F(EscapeTest, JobDataEscapes) {
  // Status round trip.
  Bytes status = Words32({1, 1, 2});
  EXPECT_EQ(Escape(0x5029, status), 1);
  Bytes out(12);
  EXPECT_EQ(Escape(0x5028, {}, &out), 1);
  EXPECT_EQ(out, status);
  Bytes wrong(11);
  EXPECT_EQ(Escape(0x5028, {}, &wrong), -1);
  EXPECT_EQ(Escape(0x5029, Bytes(13)), -1);

  // The job-owner block: exactly 850 bytes, refused while the form file asks so.
  Bytes owner(850, 0);
  owner[2] = 'z';
  EXPECT_EQ(Escape(0x5033, Bytes(849)), -1);
  EXPECT_EQ(Escape(0x5033, owner), 1);
  Bytes size(4);
  EXPECT_EQ(Escape(0x5034, {0, 0}, &size), 1);
  EXPECT_EQ(ReadEscapeField<uint32_t>(size.data(), 0), 850u);
  Bytes back(850);
  EXPECT_EQ(Escape(0x5034, {1, 0}, &back), 1);
  EXPECT_EQ(back, owner);
  EXPECT_EQ(Escape(0x502B, Words32({0x10})), 1);
  owner[2] = 'y';
  EXPECT_EQ(Escape(0x5033, owner), -1);
  EXPECT_EQ(devdata_.escape.jobOwner[2], 'z');

  // Job ID and the call-start page exchanged.
  devdata_.jobId = 41;
  EXPECT_EQ(Escape(0x5043, {}, &size), 1);
  EXPECT_EQ(ReadEscapeField<uint32_t>(size.data(), 0), 41u);
  devdata_.jobPage.callStartPage = 3;
  EXPECT_EQ(Escape(0x5044, Words32({9}), &size), 1);
  EXPECT_EQ(ReadEscapeField<int32_t>(size.data(), 0), 3);
  EXPECT_EQ(devdata_.jobPage.callStartPage, 9);

  // Job-management data: size, then exactly that many bytes.
  devdata_.jobManagement.first = {5, 6, 7};
  EXPECT_EQ(Escape(0x502E, {0, 0}, &size), 1);
  EXPECT_EQ(ReadEscapeField<uint32_t>(size.data(), 0), 3u);
  Bytes data(3);
  EXPECT_EQ(Escape(0x502E, {1, 0}, &data), 1);
  EXPECT_EQ(data, devdata_.jobManagement.first);
  Bytes tooBig(4);
  EXPECT_EQ(Escape(0x502E, {1, 0}, &tooBig), -1);
}

TEST_F(EscapeTest, HeaderFooterBlockRoundTrip) {
  namespace F = HeaderFooterField;
  Bytes out(F::kSize);
  devdata_.jobPage.sideNumber = 6;
  EXPECT_EQ(Escape(0x5006, {}, &out), -1) << "nothing set yet";
  EXPECT_EQ(ReadEscapeField<uint16_t>(out.data(), F::kPageNumber), 6);

  Bytes in(F::kSize, 0);
  const std::u16string title = u"Quarterly";
  std::memcpy(in.data() + F::kText1, title.data(), title.size() * 2);
  const std::u16string user = u"avery";
  std::memcpy(in.data() + F::kText2, user.data(), user.size() * 2);
  in[F::kBlock5] = 0x11;
  in[F::kBlock5 + 11] = 0x22;
  EXPECT_EQ(Escape(0x5007, Bytes(in.begin(), in.end() - 1)), -1);
  EXPECT_EQ(devdata_.headerFooter, nullptr) << "a short block changes nothing";
  ASSERT_EQ(Escape(0x5007, in), 1);

  JobSettings& settings = devdata_.jobSettings;
  settings.headerFooterItemsOn = 1;
  settings.headerFooterItems = {1, 0xFFFF, 3, 0xFFFF, 0xFFFF, 6};
  const std::u16string document = u"plan.txt";
  std::copy(document.begin(), document.end(), settings.documentName.begin());
  ASSERT_EQ(Escape(0x5006, {}, &out), 1);
  EXPECT_EQ(ReadEscapeField<int32_t>(out.data(), F::kItemsOn), 1);
  EXPECT_EQ(ReadEscapeField<uint16_t>(out.data(), F::kItems + 2), 0xFFFF);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.data() + F::kText1)), title);
  EXPECT_EQ(ReadEscapeField<uint16_t>(out.data(), F::kText2), 0) << "item 2 is off";
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.data() + F::kText3)), document);
  EXPECT_EQ(out[F::kBlock5], 0x11);
  EXPECT_EQ(out[F::kBlock5 + 11], 0x22);
  // Six sides are out: the page being drawn is the seventh.
  EXPECT_EQ(ReadEscapeField<uint16_t>(out.data(), F::kPageNumber), 7);
  Bytes number(4);
  ASSERT_EQ(Escape(0x500D, {}, &number), 1);
  EXPECT_EQ(ReadEscapeField<uint32_t>(number.data(), 0), 7u);
  devdata_.jobPage.sideNumber = 0xFFFF;
  ASSERT_EQ(Escape(0x5006, {}, &out), 1);
  EXPECT_EQ(ReadEscapeField<uint16_t>(out.data(), F::kPageNumber), 0xFFFF) << "no number past the counter's end";
  devdata_.jobPage.sideNumber = 6;

  // With item 2 on, text 2 comes back as the plug-in set it.
  settings.headerFooterItems[1] = 2;
  ASSERT_EQ(Escape(0x5006, {}, &out), 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.data() + F::kText2)), user);

  // The form file's switch keeps the block as it was.
  settings.formFileSwitch = 0x10;
  Bytes other(F::kSize, 0);
  other[F::kText1] = 'x';
  EXPECT_EQ(Escape(0x5007, other), 1);
  ASSERT_EQ(Escape(0x5006, {}, &out), 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.data() + F::kText1)), title);
}

TEST_F(EscapeTest, StampAndHeaderModesNeedAPage) {
  devdata_.jobSettings.stampKindB = 1;
  Bytes mode(4);
  EXPECT_EQ(Escape(0x5003, Words32({1}), &mode), -1) << "not at page level";
  devdata_.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
  EXPECT_EQ(Escape(0x5003, Words32({1})), 1);
  EXPECT_EQ(Escape(0x5003, {}, &mode), 1);
  EXPECT_EQ(ReadEscapeField<int32_t>(mode.data(), 0), 1);
  EXPECT_EQ(Escape(0x5003, Words32({0})), 1);
  EXPECT_EQ(Escape(0x5008, Words32({1})), 1);
  EXPECT_EQ(Escape(0x5008, {}, &mode), 1);
  EXPECT_EQ(ReadEscapeField<int32_t>(mode.data(), 0), 1);
  EXPECT_EQ(Escape(0x5003, {}, &mode), 1);
  EXPECT_EQ(ReadEscapeField<int32_t>(mode.data(), 0), 1) << "header mode draws over the sheet too";
  EXPECT_EQ(Escape(0x5008, Words32({0})), 1);
  EXPECT_EQ(Escape(0x5003, {}, &mode), 1);
  EXPECT_EQ(ReadEscapeField<int32_t>(mode.data(), 0), 0);
  // Stamp mode for a job without stamps or headers is refused.
  devdata_.jobSettings.stampKindB = 0;
  EXPECT_EQ(Escape(0x5003, Words32({1})), -1);
}

TEST_F(EscapeTest, PageInfoFlagsFollowTheSheet) {
  JobSettings& settings = devdata_.jobSettings;
  settings.pagesPerSheet = 4;
  settings.stampKindA = 1;
  settings.headerFooterItemsOn = 1;
  JobPageState& job = devdata_.jobPage;
  job.jobFlags = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
  job.sideNumber = 0;
  Bytes info(44);
  struct Case {
    const char* name;
    uint16_t logical;
    bool drawn;
    int32_t header, value;
  };
  const Case cases[] = {
      {"the fourth page ends the sheet", 3, true, 1, 1},
      {"nothing drawn: no header", 3, false, 0, 0},
      {"the fifth page", 4, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job.logicalPageCount = c.logical;
    job.jobFlags = (job.jobFlags & ~kJobDrawingSeen) | (c.drawn ? kJobDrawingSeen : 0);
    ASSERT_EQ(Escape(0x5001, Words32({0}), &info), 1);
    EXPECT_EQ(ReadEscapeField<int32_t>(info.data(), 0), c.header);
    EXPECT_EQ(ReadEscapeField<int32_t>(info.data(), 8), c.value);
  }
  Bytes wrong(40);
  EXPECT_EQ(Escape(0x5001, {}, &wrong), -1);
  settings.pagesPerSheet = 0;
  EXPECT_EQ(Escape(0x5001, {}, &info), -1);
}

}  // namespace
