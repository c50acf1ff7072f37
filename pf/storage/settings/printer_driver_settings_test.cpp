#include "storage/settings/printer_driver_settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "description/driver/printer_data.h"
#include "description/text/string_convert.h"
#include "model/testing/sample_model.h"
#include "storage/preservation/preservation.h"
#include "storage/preservation/printer_data_store.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

constexpr uint32_t kKey = 0x5EED0001;

// Reads the machine database as any other SQLite client would.
class RawDb {
 public:
  RawDb() {
    const auto path = velwin::SystemRoot() / "machine.db";
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  }
  ~RawDb() { sqlite3_close(db_); }
  // The data of every registry value of that name.
  std::vector<std::vector<BYTE>> Values(std::u16string_view name) {
    return Rows("SELECT data FROM reg_value WHERE name = ?", name);
  }
  std::vector<std::vector<BYTE>> Keys(std::u16string_view name) {
    return Rows("SELECT name FROM reg_key WHERE name = ?", name);
  }
  // Every value's bytes, to look for what must never be stored.
  std::vector<std::vector<BYTE>> AllValues() { return Rows("SELECT data FROM reg_value", {}); }

 private:
  std::vector<std::vector<BYTE>> Rows(const char* sql, std::u16string_view name) {
    std::vector<std::vector<BYTE>> rows;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), SQLITE_OK);
    if (!name.empty()) sqlite3_bind_blob(st, 1, name.data(), static_cast<int>(name.size() * 2), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* p = static_cast<const BYTE*>(sqlite3_column_blob(st, 0));
      rows.emplace_back(p, p + sqlite3_column_bytes(st, 0));
    }
    sqlite3_finalize(st);
    return rows;
  }
  sqlite3* db_ = nullptr;
};

void ReplaceModelId(std::string& text, const std::string& id) {
  const std::string line = "*ModelID: ";
  const size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find_first_of("\r\n", at) - at, line + id);
}

bool Contains(const std::vector<BYTE>& data, const std::vector<BYTE>& needle) {
  return std::search(data.begin(), data.end(), needle.begin(), needle.end()) != data.end();
}

class Storage : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    desc_->SetKey(kKey);
  }
  std::unique_ptr<CPrinterDriverSettings> Open() {
    return std::make_unique<CPrinterDriverSettings>(desc_.get(), *printer_, nullptr, 0);
  }
  static std::string Value(CPrinterDriverSettings& s, const char* keyword) {
    const char* text = nullptr;
    return s.GetValue(nullptr, 0, keyword, &text) == S_OK && text ? text : "<fail>";
  }
  static void Put(CPrinterDriverSettings& s, const char* keyword, const char* text) {
    ASSERT_EQ(s.SetValue(nullptr, 0, keyword, text), S_OK) << keyword;
  }
  // Runs `work` in a child process; its result is the child's exit status.
  template <typename F>
  bool InChild(F work) {
    const pid_t child = fork();
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

TEST_F(Storage, LayoutCachesLandInPrinterDataAndAreValidatedBeforeUse) {
  auto settings = Open();
  RawDb db;
  const auto ids = db.Values(u"FeatureDataCache_ID");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], (std::vector<BYTE>{0x01, 0x00, 0xED, 0x5E}));
  EXPECT_EQ(db.Values(u"FeatureDataCache_ID_Check"), ids);
  auto devmode = db.Values(u"FeatureDataCache_Devmode");
  ASSERT_EQ(devmode.size(), 1u);
  const std::vector<BYTE> header(devmode[0].begin(), devmode[0].begin() + 8);
  EXPECT_EQ(header, (std::vector<BYTE>{0, 0, 0, 0, 1, 0, 8, 0}));
  EXPECT_EQ((devmode[0].size() - 8) / 12, settings->Store(0)->Features().size());
  EXPECT_EQ((devmode[0].size() - 8) % 12, 0u);
  // Every class has its cache, an empty one only its header.
  for (const char16_t* name : {u"FeatureDataCache_PrinterData_Ex", u"FeatureDataCache_UserInfoDocProp",
                               u"FeatureDataCache_UserInfoPrnProp", u"FeatureDataCache_UserInfoPopUp",
                               u"FeatureDataCache_NonDev", u"FeatureDataCache_Temp",
                               u"FeatureDataCache_UserDeviceOptions_Ex", u"FeatureDataCache_UserDeviceCommunication_Ex"})
    EXPECT_EQ(db.Values(name).size(), 1u) << velwin::ToUtf8(name);
  // The keyword lists are plain words.
  const auto list = db.Values(u"DeviceOptionsFeatureKeywordCache_Ex");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(Contains(list[0], {'D', 0, 'u', 0, 'p', 0, 'l', 0, 'e', 0, 'x', 0}));
  Put(*settings, "OutputColor", "Gray");
  settings.reset();

  // A forged entry (an offset far beyond the area) is not used: the layout
  // is built again and the cache rewritten.
  std::vector<BYTE> forged = devmode[0];
  forged[8 + 6] = 0xF0;
  forged[8 + 7] = 0xFF;
  ASSERT_EQ(SetPrinterDataExW(*printer_, u"PrinterDriverData", u"FeatureDataCache_Devmode", REG_BINARY,
                              forged.data(), static_cast<DWORD>(forged.size())),
            ERROR_SUCCESS);
  settings = Open();
  EXPECT_LE(settings->Store(0)->GetLayoutSize(), 8192u) << "not the forged offset";
  EXPECT_EQ(Value(*settings, "OutputColor"), "Auto");
  EXPECT_EQ(RawDb().Values(u"FeatureDataCache_Devmode"), devmode);
}

TEST_F(Storage, EveryStoreRoundTripsThroughASecondProcess) {
  ASSERT_TRUE(InChild([&] {
    auto s = Open();
    bool ok = true;
    auto put = [&](const char* k, const char* v) { ok = s->SetValue(nullptr, 0, k, v) == S_OK && ok; };
    put("AccountMode", "User");                         // printer data
    put("JobOwnerNamePassword_Admin", "hunter2");       // printer data, encrypted
    put("NotifyJobEnd", "On");                          // user: printer property
    put("TrayComposition", "3Tray");                    // device options, both copies
    put("StatusPolling", "Off");                        // device communication
    ok = s->SaveSettings(*printer_, kOpDeviceSheet) && ok;
    put("ConfirmBeforePrint", "On");                    // user: print-time question
    ok = s->SaveSettings(*printer_, kOpPrintTime) && ok;
    put("SecurePrintUserID", "alice");                  // user: document property
    ok = s->SaveSettings(*printer_, kOpPreferences) && ok;
    put("TonerSaveLevel", "High");                      // outside the devmode, printer-wide
    ok = s->SaveSettings(*printer_, kOpPrinterDefaults) && ok;
    put("SettingName", "Ab");                           // a favourite of the devmode values
    put("OutputColor", "Gray");
    ok = s->SaveSettings(*printer_, kOpFavorite) && ok;
    return ok;
  }));

  auto s = Open();
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpDeviceSheet));
  EXPECT_EQ(Value(*s, "AccountMode"), "User");
  EXPECT_EQ(Value(*s, "JobOwnerNamePassword_Admin"), "hunter2");
  EXPECT_EQ(Value(*s, "NotifyJobEnd"), "On");
  EXPECT_EQ(Value(*s, "TrayComposition"), "3Tray");
  EXPECT_EQ(Value(*s, "StatusPolling"), "Off");
  EXPECT_EQ(s->GetFeatureState(1, "AccountMode"), CPrinterDriverSettings::kStateLoaded);
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpPrintTime));
  EXPECT_EQ(Value(*s, "ConfirmBeforePrint"), "On");
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpPreferences));
  EXPECT_EQ(Value(*s, "SecurePrintUserID"), "alice");
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpPrinterDefaults));
  EXPECT_EQ(Value(*s, "TonerSaveLevel"), "High");
  EXPECT_EQ(Value(*s, "OutputColor"), "Auto");
  EXPECT_EQ(Value(*s, "SettingName"), "");  // memory only
  Put(*s, "SettingName", "Ab");
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpFavorite));
  EXPECT_EQ(Value(*s, "OutputColor"), "Gray");
  EXPECT_EQ(Value(*s, "Staple"), "None") << "a favourite without the value gives the default";
  // Defaults on request.
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpDefaults));
  EXPECT_EQ(Value(*s, "AccountMode"), "User") << "the portal's value wins over the default";
  EXPECT_EQ(Value(*s, "TrayComposition"), "1Tray");

  RawDb db;
  EXPECT_EQ(db.Keys(u"00410062").size(), 1u) << "favourite keys are hex-encoded names";
  EXPECT_EQ(db.Keys(u"Ab").size(), 0u);
  // The secret is nowhere in the clear, nor merely masked.
  const std::vector<BYTE> plain{'h', 'u', 'n', 't', 'e', 'r', '2'};
  const std::vector<BYTE> wide{'h', 0, 'u', 0, 'n', 0, 't', 0, 'e', 0, 'r', 0, '2', 0};
  std::vector<BYTE> masked = plain;
  MaskBytes(masked.data(), static_cast<DWORD>(masked.size()));
  for (const auto& value : db.AllValues()) {
    EXPECT_FALSE(Contains(value, plain));
    EXPECT_FALSE(Contains(value, wide));
    EXPECT_FALSE(Contains(value, masked));
  }
}

// Models whose older drivers kept values elsewhere: the mail notice under
// "NonDev" and the per-tray paper values under the tray numbers of the
// device's own tray composition.
constexpr char kRelocatedFeatures[] = R"(
*Feature: MailNotify
{
    *OEMDataType: EXTERNAL
    *Featuretype: DOC_PROPERTY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Off
    *Option: Off
    *Option: On
}
*Feature: PaperSize_Tray5
{
    *OEMDataType: EXTERNAL_PRINTERDATA
    *FeatureProperty: DEVICE_OPTIONS
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: A4
    *Option: A4
    *Option: A3
    *Option: B4
}
)";

TEST_F(Storage, RelocatedValuesOfOlderDriversAreFoundOnTheirModelsOnly) {
  // What an older driver left on the printer.
  ASSERT_TRUE(SetPrinterDataString(*printer_, u"NonDev", u"MailNotify", u"On"));
  ASSERT_TRUE(SetPrinterDataString(*printer_, u"DriverSettings", u"PaperSize_Tray6", u"A3"));
  ASSERT_TRUE(SetPrinterDataString(*printer_, u"DriverSettings", u"PaperSize_Tray5", u"B4"));
  struct Case {
    const char* model;
    const char* mail;
    const char* tray;
  };
  // 1968 is in the relocated set (its low four bits are ignored: 1975 too);
  // the sample's own 4001 is not.
  for (const Case& c : {Case{"1968", "On", "A3"}, Case{"1975", "On", "A3"}, Case{"4001", "Off", "B4"}}) {
    SCOPED_TRACE(c.model);
    editSample_ = [&](std::string& text) { ReplaceModelId(text, c.model); };
    Build(false, kRelocatedFeatures);
    desc_->SetKey(kKey);
    auto s = Open();
    ASSERT_TRUE(s->LoadSettings(*printer_, kOpPreferences));
    EXPECT_EQ(Value(*s, "MailNotify"), c.mail);
    ASSERT_TRUE(s->LoadSettings(*printer_, kOpDeviceSheet));
    // Tray 5 of a composition without the high-capacity feeder is the
    // older driver's tray 6.
    EXPECT_EQ(Value(*s, "PaperSize_Tray5"), c.tray);
  }
}

// A new driver brings a new layout (another cache key, a feature added in
// front, so every stored value moves): the printer's stored values are
// carried over by keyword, and only when the previous caches were written
// completely; otherwise the new layout starts from its defaults.
TEST_F(Storage, StoredValuesAreCarriedIntoANewLayout) {
  constexpr char kNewFeature[] = R"(*Feature: AaaFirstSetting
{
    *OEMDataType: PRINTERDATA
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: No
    *Option: No
    *Option: Yes
}

)";
  const auto newLayout = [&](std::string& text) {
    const size_t at = text.find("*Feature: AccountMode");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, kNewFeature);
  };
  struct Case {
    const char* name;
    bool completeCaches;
    const char* expected;
  };
  for (const Case& c : {Case{"complete", true, "BillingID"}, Case{"interrupted", false, "AccountID"}}) {
    SCOPED_TRACE(c.name);
    editSample_ = nullptr;
    Build(false);
    desc_->SetKey(kKey);
    {
      auto s = Open();
      Put(*s, "AccountIDSelection", "BillingID");
      ASSERT_TRUE(s->SaveSettings(*printer_, kOpDeviceSheet));
    }
    if (!c.completeCaches) {
      // A write of the caches that stopped between the two stamps.
      const BYTE other[4] = {9, 9, 9, 9};
      ASSERT_EQ(SetPrinterDataExW(*printer_, u"PrinterDriverData", u"FeatureDataCache_ID_Check", REG_BINARY,
                                  const_cast<BYTE*>(other), 4),
                ERROR_SUCCESS);
    }
    editSample_ = newLayout;
    Build(false);
    desc_->SetKey(kKey + 1);
    auto s = Open();
    ASSERT_TRUE(s->LoadSettings(*printer_, kOpDeviceSheet));
    EXPECT_EQ(Value(*s, "AccountIDSelection"), c.expected);
    EXPECT_EQ(Value(*s, "AaaFirstSetting"), "No");
    s.reset();
    // The caches now carry the new key; a second opening reads the same.
    BYTE id[4] = {};
    DWORD type = 0, needed = 0;
    ASSERT_EQ(GetPrinterDataExW(*printer_, u"PrinterDriverData", u"FeatureDataCache_ID", &type, id, 4, &needed),
              ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(id, id + 4), (std::vector<BYTE>{0x02, 0x00, 0xED, 0x5E}));
    s = Open();
    ASSERT_TRUE(s->LoadSettings(*printer_, kOpDeviceSheet));
    EXPECT_EQ(Value(*s, "AccountIDSelection"), c.expected);
  }
}

TEST_F(Storage, FailedSavesAreReported) {
  auto s = Open();
  // A favourite needs a name.
  Put(*s, "OutputColor", "Gray");
  EXPECT_FALSE(s->SaveSettings(*printer_, kOpFavorite));
  EXPECT_TRUE(s->SaveSettings(*printer_, kOpPreferences));
  // The document-properties file must be one of the driver's own.
  EXPECT_FALSE(IsDriverDocPropFile(u"C:\\Windows\\win.ini"));
  EXPECT_FALSE(IsDriverDocPropFile(u"\\\\.\\pipe\\x"));
  EXPECT_FALSE(IsDriverDocPropFile(u""));
  WCHAR temp[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  const std::u16string folder(temp, n);
  EXPECT_TRUE(IsDriverDocPropFile(folder + kDocPropFilePrefix + u"1A.tmp"));
  EXPECT_FALSE(IsDriverDocPropFile(folder + u"other.tmp"));
  EXPECT_FALSE(IsDriverDocPropFile(folder + kDocPropFilePrefix + u"\\..\\..\\x.ini"));

  // Without the right to change the printer, a save of the device settings
  // fails and says so; what the user may keep is still kept.
  PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
  HANDLE user = nullptr;
  std::u16string name = u"Sample";
  ASSERT_TRUE(OpenPrinterW(name.data(), &user, &use));
  s = std::make_unique<CPrinterDriverSettings>(desc_.get(), user, nullptr, 0);
  Put(*s, "AccountMode", "User");
  Put(*s, "TrayComposition", "2Tray");
  EXPECT_FALSE(s->SaveSettings(user, kOpDeviceSheet));
  EXPECT_TRUE(s->SaveSettings(user, kOpPreferences)) << "the user's own copy of the device settings";
  ClosePrinter(user);
  s = Open();
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpPreferences));
  EXPECT_EQ(Value(*s, "AccountMode"), "Administrator");
  EXPECT_EQ(Value(*s, "TrayComposition"), "2Tray");
}

TEST_F(Storage, DocumentPropertiesFileRoundTrip) {
  // The driver's own file in the user's temporary folder.
  WCHAR temp[MAX_PATH + 1] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
  WCHAR file[MAX_PATH + 1] = {};
  ASSERT_NE(GetTempFileNameW(temp, kDocPropFilePrefix, 0, file), 0u);
  const std::string path = WStringToUtf8(file);
  ASSERT_TRUE(InChild([&] {
    auto s = Open();
    return s->SetValue(nullptr, 0, "DocPropFileName", path.c_str()) == S_OK &&
           s->SetValue(nullptr, 0, "TonerSaveLevel", "High") == S_OK && s->SaveSettings(*printer_, kOpDocumentProperties);
  }));
  // The value lives in the file alone, under its hex-encoded keyword.
  std::ifstream in(velwin::HostPath(file), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("0054006f006e006500720053006100760065004c006500760065006c"), std::string::npos) << text;

  auto s = Open();
  Put(*s, "DocPropFileName", path.c_str());
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpDocumentProperties));
  EXPECT_EQ(Value(*s, "TonerSaveLevel"), "High");
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpPrinterDefaults));
  EXPECT_EQ(Value(*s, "TonerSaveLevel"), "Off") << "the printer's value is untouched";

  // Any other file is neither written nor read: the values come from the
  // user's key instead.
  Put(*s, "DocPropFileName", "C:\\Windows\\win.ini");
  Put(*s, "TonerSaveLevel", "Low");
  EXPECT_FALSE(s->SaveSettings(*printer_, kOpDocumentProperties));
  EXPECT_FALSE(std::filesystem::exists(velwin::HostPath(u"C:\\Windows\\win.ini")));
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpDocumentProperties));
  EXPECT_NE(Value(*s, "TonerSaveLevel"), "High");
}

TEST_F(Storage, TheNewerDeviceSettingsCopyWins) {
  velwin::SetMachineSetting("clock.utc", "2026-01-01T10:00:00Z");
  auto s = Open();
  Put(*s, "TrayComposition", "2Tray");
  ASSERT_TRUE(s->SaveSettings(*printer_, kOpPreferences));  // the user's copy only
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpDeviceSheet));
  EXPECT_EQ(Value(*s, "TrayComposition"), "2Tray");
  // An administrator saves the printer's copy later: it wins.
  velwin::SetMachineSetting("clock.utc", "2026-01-01T11:00:00Z");
  Put(*s, "TrayComposition", "3Tray");
  ASSERT_TRUE(s->SaveSettings(*printer_, kOpDeviceSheet));
  velwin::SetMachineSetting("clock.utc", "2026-01-01T12:00:00Z");
  auto other = Open();
  ASSERT_TRUE(other->LoadSettings(*printer_, kOpPreferences));
  EXPECT_EQ(Value(*other, "TrayComposition"), "3Tray");
  // Equal stamps choose the printer's copy.
  Put(*other, "TrayComposition", "1Tray");
  ASSERT_TRUE(other->SaveSettings(*printer_, kOpDeviceSheet));
  velwin::DeleteMachineSetting("clock.utc");
}

TEST_F(Storage, ADeviceSettingReadAloneGivesWhatTheWholeLoadGives) {
  auto alone = [&](const char* keyword) {
    std::string text;
    return CPrinterDriverSettings::ReadDeviceSetting(desc_.get(), *printer_, kCoreUnidrv, kOpDeviceSheet, keyword,
                                                     &text)
               ? text
               : "<none>";
  };
  auto whole = [&](const char* keyword) {
    auto s = Open();
    EXPECT_TRUE(s->LoadSettings(*printer_, kOpDeviceSheet));
    return Value(*s, keyword);
  };
  EXPECT_EQ(alone("DevmodeEmulation"), "<none>") << "layout caches of no description yet";
  velwin::SetMachineSetting("clock.utc", "2026-01-01T10:00:00Z");
  auto s = Open();
  struct Case {
    const char* emulation;
    const char* trays;
    DWORD kind;  // the save: the printer's copy and the user's, or the user's only
    const char* clock;
  } cases[] = {
      {nullptr, nullptr, 0, nullptr},  // the description's defaults
      {"On", "3Tray", kOpDeviceSheet, "2026-01-01T11:00:00Z"},
      {"Off", "2Tray", kOpPreferences, "2026-01-01T12:00:00Z"},  // a newer user's copy wins
      {"On", "1Tray", kOpPreferences, "2026-01-01T13:00:00Z"},
  };
  for (const Case& c : cases) {
    if (c.emulation) {
      velwin::SetMachineSetting("clock.utc", c.clock);
      Put(*s, "DevmodeEmulation", c.emulation);
      Put(*s, "TrayComposition", c.trays);
      ASSERT_TRUE(s->SaveSettings(*printer_, c.kind));
    }
    for (const char* keyword : {"DevmodeEmulation", "TrayComposition"}) {
      const std::string expected = whole(keyword);
      EXPECT_EQ(alone(keyword), expected) << keyword << " after " << (c.clock ? c.clock : "no save");
      if (c.emulation) {
        EXPECT_EQ(expected, std::string(keyword[0] == 'D' ? c.emulation : c.trays));
      }
    }
  }
  // Features of other stores, and none, are not read alone.
  EXPECT_EQ(alone("OutputColor"), "<none>");
  EXPECT_EQ(alone("NoSuchFeature"), "<none>");
  velwin::DeleteMachineSetting("clock.utc");
}

TEST_F(Storage, AKilledSaveLosesNothingSavedBefore) {
  {
    auto s = Open();
    Put(*s, "AccountMode", "User");
    Put(*s, "TrayComposition", "3Tray");
    ASSERT_TRUE(s->SaveSettings(*printer_, kOpDeviceSheet));
  }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    auto s = Open();
    bool first = true;
    for (int round = 0;; ++round) {
      s->SetValue(nullptr, 0, "AccountMode", round % 2 ? "User" : "Administrator");
      s->SetValue(nullptr, 0, "TrayComposition", round % 2 ? "3Tray" : "2Tray");
      s->SaveSettings(*printer_, kOpDeviceSheet);
      if (first && write(ready[1], "x", 1) == 1) first = false;
    }
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  usleep(20000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  auto s = Open();
  ASSERT_TRUE(s->LoadSettings(*printer_, kOpDeviceSheet));
  const std::string mode = Value(*s, "AccountMode");
  EXPECT_TRUE(mode == "User" || mode == "Administrator") << mode;
  const std::string trays = Value(*s, "TrayComposition");
  EXPECT_TRUE(trays == "3Tray" || trays == "2Tray") << trays;
  EXPECT_EQ(s->GetFeatureState(1, "AccountMode"), CPrinterDriverSettings::kStateLoaded) << "a whole package";
}

TEST_F(Storage, ADevmodePartIsAttachedOnlyWhereItsLayoutFitsTheBytesHeld) {
  auto s = Open();
  CPreservation& store = *s->Store(0);
  const DWORD full = 32 + store.GetLayoutSize();
  const struct {
    const char* what;
    DWORD held, ownSize;
    bool attached;
  } cases[] = {
      {"exactly the layout", full, full, true},
      {"a size beyond the bytes held, the layout within", full, full + 100, true},
      {"one byte short of the layout", full - 1, full, false},
      {"a size short of the layout", full + 8, full - 1, false},
      {"a header alone", 32, full, false},
  };
  for (const auto& c : cases) {
    // Exactly the held bytes: the sanitizers watch the end.
    std::vector<BYTE> held(c.held, 0);
    std::memcpy(held.data(), &c.ownSize, sizeof c.ownSize);
    const std::vector<BYTE> before = held;
    s->AttachDevmode(held.data(), c.held);
    const bool inside = store.Area() >= held.data() && store.Area() < held.data() + held.size();
    EXPECT_EQ(inside, c.attached) << c.what;
    if (c.attached) {
      EXPECT_EQ(store.Area(), held.data() + 32) << c.what;
    }
    // Every value read and written back, wherever the store keeps them.
    for (const auto& [keyword, feature] : store.Features()) {
      const std::string text = Value(*s, keyword.c_str());
      s->SetValue(nullptr, 0, keyword.c_str(), text.c_str());
    }
    if (!c.attached) {
      EXPECT_EQ(held, before) << c.what << ": a refused part is not written";
    }
  }
  s->AttachDevmode(nullptr, 0);
  EXPECT_NE(store.Area(), nullptr);
}

TEST_F(Storage, FitsMaxPathCountsTheFormattedText) {
  const std::u16string t259(259, u'x'), t260(260, u'x');
  EXPECT_TRUE(FitsMaxPath(u"%s", t259.c_str()));
  EXPECT_FALSE(FitsMaxPath(u"%s", t260.c_str()));
  EXPECT_TRUE(FitsMaxPath(u"%d, 0x%x", 7, 255));
}

}  // namespace
}  // namespace Qvpf
