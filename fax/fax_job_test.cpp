// The job text of a fax job: its summary lines and attribute lines, read
// back by the job-header checker; fields that would break a line refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "description/text/string_convert.h"
#include "fax_job.h"
#include "jobheader/testing/pjl_checker.h"
#include "jobheader/testing/test_keys.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using fax::FaxJobRecord;
using fax::FaxRecipientEntry;

class FaxJobTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    const auto blob = device_.PublicBlob();
    ASSERT_TRUE(velwin::SetMachineSetting(fax::kFaxDeviceKeySetting, Qvpf::BytesToHex(blob.data(), blob.size())));
    record_ = std::make_unique<FaxJobRecord>();
    fax::InitFaxJobRecord(record_.get());
    ASSERT_TRUE(record_->key_material.valid);
  }
  FaxRecipientEntry& Add(const char* name, const char* number) {
    FaxRecipientEntry& e = record_->recipients[record_->recipient_count++];
    e = record_->blank_entry;
    std::strncpy(e.name, name, sizeof e.name - 1);
    std::strncpy(e.number, number, sizeof e.number - 1);
    return e;
  }
  // The text, or "failed"; the attribute lines checked by the header checker.
  std::string Write(std::time_t now = 0) {
    std::vector<char> buffer(fax::kFaxHandOverBuffer, 'z');
    const int n = fax::WriteFaxJobAttributes(*record_, buffer.data(), buffer.size(), now);
    if (n < 0) {
      EXPECT_EQ(buffer[0], 'z') << "the buffer is untouched on failure";
      return "failed";
    }
    EXPECT_EQ(buffer[static_cast<size_t>(n)], '\0');
    const std::string text(buffer.data(), static_cast<size_t>(n));
    const size_t second = text.find('\n', text.find('\n') + 1);
    const auto check = Qvpf::testing::CheckPjlLines(std::string_view(text).substr(second + 1), 2, "\n");
    EXPECT_TRUE(check.ok) << check.error << "\n" << text;
    return text;
  }
  std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::unique_ptr<FaxJobRecord> record_;
  Qvpf::testing::TestKeys device_;
};

TEST_F(FaxJobTest, OneRecipientAsInTheExample) {
  Add("Office", "123");
  EXPECT_EQ(Write(), "Office\n123\n@PJL SET JOBATTR=\"@FANU=123{20}{30}\"\n");
}

TEST_F(FaxJobTest, FieldsOfTheRecipientValue) {
  FaxRecipientEntry& relay = Add("Relay", "03-ABCxyz");
  relay.send_kind = '1';
  std::strcpy(relay.relay_station_id, "5");
  relay.print_at_relay = '1';
  relay.destination_count = 2;
  std::memcpy(relay.destinations, "0120#3", 6);
  FaxRecipientEntry& secure = Add("Secure", "456");
  secure.send_kind = '4';
  std::strcpy(secure.mailbox_id, "7");
  secure.mode_index = 2;
  FaxRecipientEntry& coded = Add("Coded", "789");
  coded.mode_index = 1;
  std::strcpy(coded.f_code, "12#*");
  FaxRecipientEntry& speed = Add("Speed", "012");
  speed.speed_dial = 1;
  record_->delayed_send = 1;
  record_->delay_hour = 7;
  record_->delay_minute = 5;

  const auto lines = Lines(Write());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "@PJL SET JOBATTR=\"@FANU=03-222xyz{1000510012" "00#3}{20}{30}\"");
  EXPECT_EQ(lines[3], "@PJL SET JOBATTR=\"@FANU=456{20}{30}{40007}\"") << "no G4: mode 2 is written as G3";
  EXPECT_EQ(lines[4], "@PJL SET JOBATTR=\"@FANU=789{20}{32}{512#*}\"");
  EXPECT_EQ(lines[5], "@PJL SET JOBATTR=\"@FANU='012'\"");
  EXPECT_EQ(lines[6], "@PJL SET JOBATTR=\"@DESE=07:05\"");

  record_->device_options = 1;
  EXPECT_NE(Write().find("@FANU=456{20}{34}{40007}"), std::string::npos);
}

TEST_F(FaxJobTest, SecretsAreSealed) {
  FaxRecipientEntry& e = Add("Box", "1");
  e.send_kind = '4';
  std::strcpy(e.mailbox_id, "12");
  std::strcpy(e.mailbox_passcode, "4321");
  std::strcpy(e.f_code_password, "pass");
  std::memcpy(record_->auth_password, u"0042", 10);
  const std::string text = Write();
  EXPECT_EQ(text.find("4321"), std::string::npos);
  EXPECT_EQ(text.find("0042"), std::string::npos);
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 4u);
  // {4, 0012, 492 Base64 characters of a 4-byte value, } then {20}/{30} first.
  const std::string& fanu = lines[2];
  const size_t secure = fanu.find("{40012");
  ASSERT_NE(secure, std::string::npos);
  EXPECT_EQ(fanu.find('}', secure), secure + 6 + 492);
  const size_t sealed = fanu.find("{6");
  EXPECT_EQ(fanu.size() - sealed, 2 + 492 + 1 + 1) << "a 4-byte F-code password, then } and the quote";
  EXPECT_EQ(lines[3].substr(0, 24), "@PJL SET JOBATTR=\"@FAEP=");
  EXPECT_EQ(lines[3].size(), 24u + 492 + 1);

  // Material that could not be made: nothing is handed over.
  fax::FaxCryptoClear(&record_->key_material);
  EXPECT_EQ(Write(), "failed");
}

// Without a device key on the machine a job with a secret is not written;
// one without any needs no key.
TEST_F(FaxJobTest, WithoutTheDeviceKeyNoSecretIsSealed) {
  ASSERT_TRUE(velwin::DeleteMachineSetting(fax::kFaxDeviceKeySetting));
  fax::InitFaxJobRecord(record_.get());
  EXPECT_FALSE(record_->key_material.valid);
  FaxRecipientEntry& e = Add("Office", "123");
  EXPECT_EQ(Write(), "Office\n123\n@PJL SET JOBATTR=\"@FANU=123{20}{30}\"\n");
  struct Case {
    const char* name;
    void (*set)(FaxJobRecord&, FaxRecipientEntry&);
  };
  const Case cases[] = {
      {"mailbox passcode",
       [](FaxJobRecord&, FaxRecipientEntry& entry) {
         entry.send_kind = '4';
         std::strcpy(entry.mailbox_id, "12");
         std::strcpy(entry.mailbox_passcode, "4321");
       }},
      {"F-code password",
       [](FaxJobRecord&, FaxRecipientEntry& entry) { std::strcpy(entry.f_code_password, "pass"); }},
      {"authentication password",
       [](FaxJobRecord& r, FaxRecipientEntry&) { std::memcpy(r.auth_password, u"0042", 10); }},
  };
  for (const Case& c : cases) {
    const FaxRecipientEntry kept = e;
    c.set(*record_, e);
    EXPECT_EQ(Write(), "failed") << c.name;
    e = kept;
    std::memset(record_->auth_password, 0, sizeof record_->auth_password);
  }
}

TEST_F(FaxJobTest, SummaryLines) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> recipients;
    bool speed;
    std::string name, number;
  };
  const std::string unknown = "\xCE\xB4\xD6\xAA\xC3\xFB\xB3\xC6";
  const std::string first_unknown = "\xB5\xDA\xD2\xBB\xB8\xF6\xC3\xFB\xB3\xC6\xCE\xB4\xD6\xAA";
  const std::string others1 = "\x20\xBC\xB0" "1\xB8\xF6\xC6\xE4\xCB\xFB";
  const Case cases[] = {
      {{{"", "1"}}, false, unknown, "1"},
      {{{"", "1"}, {"B", "2"}}, false, first_unknown + others1, "1,..."},
      {{{"Office", std::string(30, '1')}, {"B", "2"}}, false, "Office" + others1, std::string(28, '1') + "..."},
      {{{"Office", std::string(28, '1')}, {"B", "2"}}, false, "Office" + others1, std::string(27, '1') + "..."},
      {{{"Office", std::string(10, '1')}, {"B", "2"}}, false, "Office" + others1, std::string(10, '1') + ",..."},
      // The suffix takes 10 bytes: 21 bytes of name fit; a longer one is cut
      // to 18 and "...".
      {{{std::string(22, 'n'), "1"}, {"B", "2"}}, false, std::string(18, 'n') + "..." + others1, "1,..."},
      {{{std::string(21, 'n'), "1"}, {"B", "2"}}, false, std::string(21, 'n') + others1, "1,..."},
      {{{std::string(40, 'n'), "1"}}, false, std::string(31, 'n'), "1"},
      {{{"S", "12"}}, true, "S", "Speed Dial #12"},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const auto& [name, number] : c.recipients) Add(name.c_str(), number.c_str());
    record_->recipients[0].speed_dial = c.speed;
    const auto lines = Lines(Write());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.name);
    EXPECT_EQ(lines[1], c.number);
  }
}

TEST_F(FaxJobTest, FieldsThatWouldBreakALineAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(FaxRecipientEntry&);
  };
  const Case cases[] = {
      {"quote in the number", [](FaxRecipientEntry& e) { std::strcpy(e.number, "12\"3"); }},
      {"line feed in the number", [](FaxRecipientEntry& e) { std::strcpy(e.number, "12\n@PJL"); }},
      {"brace in the number", [](FaxRecipientEntry& e) { std::strcpy(e.number, "12}{6"); }},
      {"space in the number", [](FaxRecipientEntry& e) { std::strcpy(e.number, "12 3"); }},
      {"letter in the mailbox", [](FaxRecipientEntry& e) {
         e.send_kind = '4';
         std::strcpy(e.mailbox_id, "1a");
       }},
      {"letter in the relay station", [](FaxRecipientEntry& e) {
         e.send_kind = '1';
         std::strcpy(e.relay_station_id, "x");
       }},
      {"quote in a destination", [](FaxRecipientEntry& e) {
         e.send_kind = '1';
         e.destination_count = 1;
         std::memcpy(e.destinations, "1\"2", 3);
       }},
      {"too many destinations", [](FaxRecipientEntry& e) {
         e.send_kind = '1';
         e.destination_count = 21;
       }},
      {"carriage return in the F-code", [](FaxRecipientEntry& e) { std::strcpy(e.f_code, "12\r"); }},
      {"control byte in the F-code password", [](FaxRecipientEntry& e) { std::strcpy(e.f_code_password, "a\x01"); }},
      {"line feed in the name", [](FaxRecipientEntry& e) { std::strcpy(e.name, "A\nB"); }},
      {"number without terminator", [](FaxRecipientEntry& e) { std::memset(e.number, '1', sizeof e.number); }},
      {"unknown mode", [](FaxRecipientEntry& e) { e.mode_index = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.spoil(Add("N", "1"));
    EXPECT_EQ(Write(), "failed");
  }
  SetUp();
  Add("N", "1");
  std::memcpy(record_->auth_password, u"12a", 8);
  EXPECT_EQ(Write(), "failed") << "the password takes digits only";
}

TEST_F(FaxJobTest, TextMustFitTheHostsBuffer) {
  for (int i = 0; i < 30; ++i) {
    FaxRecipientEntry& e = Add("N", "1");
    e.send_kind = '4';
    std::strcpy(e.mailbox_id, "1");
    std::strcpy(e.mailbox_passcode, "1234");
    std::strcpy(e.f_code_password, "12345678901234567890");
  }
  std::vector<char> buffer(fax::kFaxHandOverBuffer, 'z');
  EXPECT_EQ(fax::WriteFaxJobAttributes(*record_, buffer.data(), buffer.size(), 0), -1);
  EXPECT_EQ(buffer[0], 'z');
  EXPECT_EQ(buffer.back(), 'z');
}

TEST_F(FaxJobTest, SendingDateIsTodayOrTomorrow) {
  Add("N", "1");
  record_->delayed_send = 1;
  record_->job_options = fax::kFaxJobOptionDateTime;
  std::tm noon{};
  noon.tm_year = 126;
  noon.tm_mon = 11;
  noon.tm_mday = 31;
  noon.tm_hour = 12;
  noon.tm_min = 30;
  noon.tm_isdst = -1;
  const std::time_t now = std::mktime(&noon);
  struct Case {
    int hour, minute;
    const char* line;
  };
  const Case cases[] = {{12, 30, "@PJL SET JOBATTR=\"@FATM=2026:12:31:12:30\""},
                        {12, 29, "@PJL SET JOBATTR=\"@FATM=2027:01:01:12:29\""},
                        {23, 59, "@PJL SET JOBATTR=\"@FATM=2026:12:31:23:59\""}};
  for (const Case& c : cases) {
    record_->delay_hour = c.hour;
    record_->delay_minute = c.minute;
    const auto lines = Lines(Write(now));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], c.line);
  }
  record_->delay_hour = 24;
  EXPECT_EQ(Write(now), "failed");
}

TEST(FaxNumber, KeypadMapping) {
  EXPECT_EQ(fax::MapFaxNumber("03-ABC"), "03-222");
  EXPECT_EQ(fax::MapFaxNumber("ADGJMPTWZ xyz"), "234567899 xyz");
  EXPECT_EQ(fax::MapFaxNumber("SQRV"), "7778");
}

}  // namespace
