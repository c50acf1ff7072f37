#include "log/logger.h"
#include "common/pmc_result.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Capture final : public IPmcLogOutput {
 public:
  explicit Capture(const char* name = "capture") : name_(name) {}
  int QueryInterface(const char*, void**) override { return -4; }
  void Destroy(bool) override {}
  void Release() override {}
  const char* KindName() const override { return "capture"; }
  const char* OutputName() const override { return name_; }
  int WriteLine(const char* line) override {
    lines.emplace_back(line);
    return answer;
  }
  std::vector<std::string> lines;
  int answer = 0;

 private:
  const char* name_;
};

TEST(LoggerTest, FreshLoggerWritesNothing) {
  PmcLogger logger("snmp");
  Capture capture;
  logger.AddOutput(&capture);
  for (uint32_t level : {1u, 2u, 4u, 8u, 16u, 31u}) EXPECT_EQ(logger.Output(level, "x"), 0);
  EXPECT_TRUE(capture.lines.empty());
}

TEST(LoggerTest, LineColumns) {
  PmcLogger logger("a-module-name-of-20c");
  Capture capture;
  logger.AddOutput(&capture);
  logger.SetLevelMask(31);
  logger.SetColumnFlags(0);
  logger.SetIndentation(1);
  logger.Output(2, "value %d", 5);
  logger.Output(3, "odd level");
  logger.Output(1, nullptr);
  ASSERT_EQ(capture.lines.size(), 3u);
  const std::string head = std::string(23, ' ') + ", " + std::string(8, ' ') + ", " + std::string(8, ' ') + ", ";
  EXPECT_EQ(capture.lines[0], head + "a-module-name-of, Warn ,     value 5");
  EXPECT_EQ(capture.lines[1], head + "a-module-name-of,     odd level");
  EXPECT_EQ(capture.lines[2], head + "a-module-name-of, Error,     (client was about to output null message...)");
}

TEST(LoggerTest, TimeAndIdentifiers) {
  PmcLogger logger("snmp");
  Capture capture;
  logger.AddOutput(&capture);
  logger.SetLevelMask(1);
  EXPECT_EQ(logger.SetNumberBase(8), kPmcBadArgument);
  EXPECT_EQ(logger.GetNumberBase(), 10);
  EXPECT_EQ(logger.SetNumberBase(16), 0);
  logger.Output(1, "m");
  ASSERT_EQ(capture.lines.size(), 1u);
  const std::string& line = capture.lines[0];
  // "YYYY/MM/DD hh:mm:ss:mmm, PPPPPPPP, TTTTTTTT, snmp            , Error, m"
  ASSERT_EQ(line.size(), 23u + 2 + 8 + 2 + 8 + 2 + 16 + 2 + 7 + 1);
  EXPECT_EQ(line[4], '/');
  EXPECT_EQ(line[19], ':');
  char pid[9];
  std::snprintf(pid, sizeof pid, "%08X", static_cast<unsigned>(getpid()));
  EXPECT_EQ(line.substr(25, 8), pid);
  for (char c : line.substr(35, 8)) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::islower(c));
}

TEST(LoggerTest, LongMessagesStayWithinTheLine) {
  PmcLogger logger("snmp");
  Capture capture;
  logger.AddOutput(&capture);
  logger.SetLevelMask(1);
  logger.Output(1, "%s", std::string(5000, 'z').c_str());
  EXPECT_EQ(capture.lines.at(0).size(), 1024u);
}

TEST(LoggerTest, OutputsAndLastFailure) {
  PmcLogger logger("snmp");
  Capture first("one"), again("one"), failing("two");
  EXPECT_EQ(logger.AddOutput(nullptr), kPmcBadArgument);
  logger.AddOutput(&first);
  EXPECT_EQ(logger.AddOutput(&again), 0);  // same output name: ignored
  failing.answer = -10;
  logger.AddOutput(&failing);
  logger.SetLevelMask(4);
  EXPECT_EQ(logger.Output(4, "x"), kPmcSystemError);
  EXPECT_EQ(first.lines.size(), 1u);
  EXPECT_TRUE(again.lines.empty());
  logger.Reset();
  EXPECT_EQ(logger.GetLevelMask(), 0u);
  EXPECT_EQ(logger.GetColumnFlags(), 7);
}

TEST(LoggerTest, GroupPassesSettingsAndOutputs) {
  PmcLoggerGroup group;
  PmcLogger early("early"), late("late");
  Capture capture;
  group.SetLevelMask(8);
  group.SetColumnFlags(0);
  EXPECT_EQ(group.AddMember(&early), 0);
  EXPECT_EQ(group.AddMember(&early), 0);
  group.AddOutput(&capture);  // reaches the member that joined before
  group.AddMember(&late);     // gets the outputs and settings
  early.Output(8, "from early");
  late.Output(8, "from late");
  EXPECT_EQ(capture.lines.size(), 2u);
  EXPECT_EQ(late.GetColumnFlags(), 0);
  group.SetNumberBase(16);
  EXPECT_EQ(early.GetNumberBase(), 16);
  EXPECT_EQ(group.RemoveMember(&late), &late);
  EXPECT_EQ(group.RemoveMember(&late), nullptr);
  group.SetLevelMask(0);
  EXPECT_EQ(late.GetLevelMask(), 8u);
  void* out = nullptr;
  EXPECT_EQ(group.QueryInterface(kPmcIidLoggerGroup, &out), 0);
  EXPECT_EQ(early.QueryInterface(kPmcIidLoggerGroup, &out), kPmcNoInterface);
  EXPECT_EQ(early.QueryInterface(nullptr, &out), kPmcBadArgument);
}

class FileOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/vel-log-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  static std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path folder_;
};

TEST_F(FileOutputTest, RotatesIntoOneBackup) {
  const std::string file = (folder_ / "snmp.log").string();
  PmcLogSettings settings;
  settings.Set("ExtentionName", file);
  IPmcLogOutput* output = PmcCreateFileOutput("file", &settings);
  ASSERT_STREQ(output->KindName(), "file");
  auto* file_output = static_cast<IPmcFileLogOutput*>(output);
  EXPECT_EQ(file_output->SetSizeLimit(100), 1);
  const std::string forty(40, 'a');
  for (char c : std::string("abc")) EXPECT_EQ(output->WriteLine(std::string(40, c).c_str()), 0);
  EXPECT_EQ(Lines(file), std::vector<std::string>{std::string(40, 'c')});
  EXPECT_EQ(Lines(file + ".bak"), (std::vector<std::string>{std::string(40, 'a'), std::string(40, 'b')}));
  EXPECT_EQ(output->WriteLine(std::string(99, 'x').c_str()), kPmcNoValue);
  output->Release();
}

TEST_F(FileOutputTest, FactoryFailuresGiveTheNullOutput) {
  PmcLogSettings empty;
  EXPECT_EQ(PmcCreateFileOutput("file", &empty), PmcNullFileOutput());
  EXPECT_EQ(PmcCreateFileOutput(nullptr, nullptr), PmcNullFileOutput());
  EXPECT_EQ(PmcCreateStdoutOutput(nullptr, nullptr), PmcNullStdoutOutput());
  EXPECT_STREQ(PmcNullFileOutput()->OutputName(), "null_file");
  IPmcLogOutput* unnamed = PmcCreateFileOutput("file", nullptr);
  EXPECT_EQ(unnamed->WriteLine("x"), kPmcSystemError);  // no file name yet
  EXPECT_EQ(static_cast<IPmcFileLogOutput*>(unnamed)->SetFileName(nullptr), kPmcBadArgument);
  EXPECT_EQ(static_cast<IPmcFileLogOutput*>(unnamed)->SetFileName(std::string(300, 'n').c_str()), kPmcBadArgument);
  unnamed->Release();
  void* out = nullptr;
  EXPECT_EQ(PmcNullFileOutput()->QueryInterface(kPmcIidFileOutput, &out), 0);
  EXPECT_EQ(PmcNullStdoutOutput()->QueryInterface(kPmcIidFileOutput, &out), kPmcNoInterface);
}

}  // namespace
