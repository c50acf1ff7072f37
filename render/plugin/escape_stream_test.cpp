// The escape stream of the UI plug-in's document events, read into the
// document information: well-formed, truncated and oversized streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "description/driver/driver_test_support.h"
#include "description/file/qv_file.h"
#include "description/system/system_queries.h"
#include "document_info.h"
#include "escape_stream_data.h"
#include "jobheader/jobinfo/job_info_file_name.h"
#include "jobheader/jobinfo/passcode_seal.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

// Builds a stream: header, records padded to 4 bytes, end record.
class StreamWriter {
 public:
  explicit StreamWriter(DWORD headerLength = 12, DWORD version = 0x10000, LONG count = 0) {
    Put(0xFFFFFFFEu);
    Put(headerLength);
    Put(version);
    Put(static_cast<DWORD>(count));
    Put(0);
    bytes_.resize(8 + headerLength, 0);
  }
  StreamWriter& Record(DWORD id, const std::string& data) {
    Put(id);
    Put(static_cast<DWORD>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    bytes_.resize((bytes_.size() + 3) & ~size_t{3}, 0);
    return *this;
  }
  std::vector<BYTE> End() {
    std::vector<BYTE> out = bytes_;
    const DWORD end = 0xFFFFFFFFu;
    out.insert(out.end(), reinterpret_cast<const BYTE*>(&end), reinterpret_cast<const BYTE*>(&end) + 4);
    return out;
  }
  void Put(DWORD v) { bytes_.insert(bytes_.end(), reinterpret_cast<BYTE*>(&v), reinterpret_cast<BYTE*>(&v) + 4); }

 private:
  std::vector<BYTE> bytes_;
};

std::string Dwords(std::initializer_list<DWORD> values) {
  std::string out;
  for (DWORD v : values) out.append(reinterpret_cast<const char*>(&v), 4);
  return out;
}

// A job-information blob: magic, version, count, payload size, items.
std::string Blob(DWORD field, const std::string& data, DWORD version = 2, DWORD declared = 0) {
  std::string out = Dwords({0x51764A49u, version, 1, 0});
  out += Dwords({field, 4, declared ? declared : static_cast<DWORD>(data.size())});
  return out + data;
}

LONG Parse(DocumentInfoUni& doc, const std::vector<BYTE>& stream) {
  return doc.ParseEscapeStream(nullptr, static_cast<DWORD>(stream.size()), stream.data(), nullptr);
}

TEST(EscapeStream, ReadsRecordsIntoTheDocument) {
  DocumentInfoUni doc;
  const auto stream = StreamWriter()
                          .Record(0x1001, "skip")
                          .Record(0x1002, Blob(kJobType, std::string("SecurePrint") + '\0'))
                          .Record(0x2001, std::string("Duplex\0On\0", 10))
                          .Record(0x2003, "cover")
                          .Record(0x2005, "tmb1")
                          .Record(0x2006, "tmb-two")
                          .Record(0x2007, Dwords({5, 6}))
                          .Record(0x2008, "status")
                          .Record(0x7777, "unknown")
                          .End();
  EXPECT_EQ(Parse(doc, stream), static_cast<LONG>(stream.size()));
  EXPECT_EQ(doc.jobInfoReceived, 1);
  EXPECT_STREQ(doc.record.GetStringA(kJobType), "SecurePrint");
  EXPECT_EQ(doc.Block(kSettingsPairsBlock).length, 10u);
  EXPECT_EQ(doc.Block(kFaxCoverBlock).length, 5u);
  EXPECT_EQ(doc.Block(kFirstTmbBlock).length, 4u);
  EXPECT_EQ(doc.Block(kSecondTmbBlock).length, 7u);
  EXPECT_EQ(doc.jobValues[0], 5);
  EXPECT_EQ(doc.jobValues[1], 6);
  EXPECT_EQ(doc.forwardPending, 1);
  EXPECT_EQ(doc.forwardEscape, DQZESC_SETPESC_STATUS);
  EXPECT_EQ(std::string(doc.forwardBlock.begin(), doc.forwardBlock.end()), "status");
}

TEST(EscapeStream, RefusesBadStreams) {
  struct Case {
    const char* what;
    std::vector<BYTE> stream;
    LONG result;  // 0: the stream's own size
  };
  auto cut = [](std::vector<BYTE> s, size_t drop) {
    s.resize(s.size() - drop);
    return s;
  };
  auto withLength = [](std::vector<BYTE> s, size_t at, DWORD length) {
    std::memcpy(s.data() + at, &length, 4);
    return s;
  };
  const auto good = StreamWriter().Record(0x2003, "cover").End();
  const Case kCases[] = {
      {"an empty stream", StreamWriter().End(), 0},
      {"header length 11", StreamWriter(11).End(), -1},
      {"version below 1.0", StreamWriter(12, 0xFFFF).End(), -1},
      {"a negative count", StreamWriter(12, 0x10000, -1).End(), -1},
      {"fewer than 16 bytes", std::vector<BYTE>(good.begin(), good.begin() + 15), -1},
      {"no end record", cut(good, 4), -1},
      {"a record cut short", cut(good, 8), -1},
      {"a record longer than the stream", withLength(good, 24, 0xFFFFFFF0u), -1},
      {"a header longer than the stream", withLength(good, 4, 0x7FFFFFFFu), -1},
      {"a blob of another version", StreamWriter().Record(0x1002, Blob(kJobType, "x", 3)).End(), -1},
      {"a blob item past its end", StreamWriter().Record(0x1002, Blob(kJobType, "x", 2, 4000)).End(), -1},
      {"two job values cut short", StreamWriter().Record(0x2007, Dwords({1})).End(), -1},
      {"a header and footer no module takes", StreamWriter().Record(0x2004, "hf").End(), -1},
  };
  for (const Case& c : kCases) {
    DocumentInfoUni doc;
    const LONG expected = c.result == 0 ? static_cast<LONG>(c.stream.size()) : c.result;
    EXPECT_EQ(Parse(doc, c.stream), expected) << c.what;
  }
}

TEST(EscapeStream, KeepsRecordsBeforeAFailedOne) {
  DocumentInfoUni doc;
  const auto stream = StreamWriter().Record(0x2003, "cover").Record(0x2004, "hf").Record(0x2005, "tmb").End();
  EXPECT_EQ(Parse(doc, stream), -1);
  EXPECT_EQ(doc.Block(kFaxCoverBlock).length, 5u);
  EXPECT_EQ(doc.Block(kFirstTmbBlock).length, 3u) << "the parse goes on after a failed action";
}

TEST(EscapeStream, SettingsPairsStopAtTheBlocksEnd) {
  DocumentInfoUni doc;
  // A name without its value, and a value without its terminator.
  EXPECT_EQ(doc.ApplySettingsPairs(nullptr, 6, reinterpret_cast<const BYTE*>("Duplex")), TRUE);
  EXPECT_EQ(doc.Block(kSettingsPairsBlock).length, 6u);
  EXPECT_EQ(doc.ApplySettingsPairs(nullptr, 9, reinterpret_cast<const BYTE*>("Duplex\0On")), TRUE);
  EXPECT_EQ(doc.ApplySettingsPairs(nullptr, 4, nullptr), FALSE);
}

TEST(EscapeStream, JobInfoFileNamesArePlain) {
  const struct {
    const char16_t* name;
    bool plain;
  } kCases[] = {{u"job.fif", true},       {u"", false},           {u"a\\b.fif", false},  {u"a/b.fif", false},
                {u"C:job.fif", false},    {u"..fif", false},      {u"x..y", false},      {u"0A1B.fif", true}};
  for (const auto& c : kCases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << std::u16string(c.name).size();
}

// The job-information file of a spooled job: found by the job's own name,
// read whole, its passcode opened, and deleted; a link at the name is not
// followed and stays.
class JobInfoFileRead : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    testing::InstallPrinter(u"P", u"Vel Model", {});
    printer_ = std::make_unique<testing::PrinterHandle>(u"P");
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"Doc"), nullptr, const_cast<LPWSTR>(u"RAW")};
    jobId_ = StartDocPrinterW(*printer_, 1, reinterpret_cast<LPBYTE>(&doc));
    ASSERT_NE(jobId_, 0u);
  }
  void TearDown() override {
    EndDocPrinter(*printer_);
    printer_.reset();
  }
  std::unique_ptr<testing::PrinterHandle> printer_;
  DWORD jobId_ = 0;
};

TEST_F(JobInfoFileRead, SealedFileOfTheJobIsReadAndDeleted) {
  CEscapeStreamData reader;
  std::u16string path, name, folder;
  ASSERT_TRUE(reader.BuildFileName(*printer_, jobId_, &path));
  ASSERT_EQ(GetJobInfoFileName(*printer_, jobId_, &name), S_OK);
  ASSERT_TRUE(GetTempFolderFromEnvironment(folder));
  EXPECT_EQ(path, folder + name);
  EXPECT_FALSE(reader.BuildFileName(*printer_, jobId_ + 100, &path));
  ASSERT_TRUE(reader.BuildFileName(*printer_, jobId_, &path));
  std::filesystem::create_directories(velwin::HostPath(folder));

  JobInfoRecord sent;
  ASSERT_TRUE(sent.SetStringA(kSecurePrintPasscode, "4711"));
  ASSERT_TRUE(sent.SetStringA(kSecurePrintUserId, "alice"));
  ASSERT_TRUE(SealPasscode(sent));
  std::string blob(sent.GetSerializedSize(), '\0');
  sent.Serialize(reinterpret_cast<BYTE*>(blob.data()), static_cast<DWORD>(blob.size()));
  const std::vector<BYTE> stream = StreamWriter(12, 0x10000, 1).Record(0x1002, blob).End();
  {
    CQvFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CQvFile::kPrivateWrite));
    ASSERT_EQ(file.Write(stream.data(), static_cast<DWORD>(stream.size())), stream.size());
  }
  DocumentInfoUni doc;
  EXPECT_EQ(reader.ReadAndDelete(nullptr, &doc, path, nullptr), static_cast<LONG>(stream.size()));
  EXPECT_STREQ(doc.record.GetStringA(kSecurePrintUserId), "alice");
  EXPECT_STREQ(doc.record.GetStringA(kSecurePrintPasscode), "4711");
  EXPECT_FALSE(std::filesystem::exists(velwin::HostPath(path)));

  // No file: nothing read, nothing wrong. A link at the name: not read.
  DocumentInfoUni none;
  EXPECT_EQ(reader.ReadAndDelete(nullptr, &none, path, nullptr), 0);
  const auto target = velwin::HostPath(folder) / "target.bin";
  { std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size())); }
  ASSERT_EQ(symlink(target.c_str(), velwin::HostPath(path).c_str()), 0);
  EXPECT_EQ(reader.ReadAndDelete(nullptr, &none, path, nullptr), 0);
  EXPECT_STREQ(none.record.GetStringA(kSecurePrintUserId), "");
  EXPECT_TRUE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace Qvpf
