#include "jobheader/jobinfo/job_info_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using JobInfo = velwin::testing::SysRootTest;

std::vector<BYTE> StreamOf(const JobInfoRecord& record) {
  std::vector<BYTE> out(record.GetSerializedSize());
  EXPECT_EQ(record.Serialize(out.data(), static_cast<DWORD>(out.size())), out.size());
  return out;
}

DWORD Dword(const std::vector<BYTE>& b, size_t at) {
  DWORD v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST_F(JobInfo, FieldTableCapacitiesAndTypes) {
  const auto table = JobInfoFieldTable();
  ASSERT_EQ(table.size(), 33u);
  DWORD sum = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].number, i + 1);
    sum += table[i].capacity;
  }
  EXPECT_EQ(sum, 115737u);
  EXPECT_EQ(JobInfoDataSize(), 115737u);
  EXPECT_EQ(table[15].type, static_cast<DWORD>(kJobInfoAccount));
  EXPECT_EQ(table[15].capacity, kAccountBlockSize);
  EXPECT_EQ(table[4].capacity, 61u) << "host name";
  EXPECT_EQ(table[21].capacity, 102848u) << "fax text";
}

TEST_F(JobInfo, NewRecordHoldsUserHostAndZeroAccount) {
  ASSERT_TRUE(velwin::SetMachineSetting("user.name", "alice"));
  ASSERT_TRUE(velwin::SetMachineSetting("machine.name", "PRINTHOST"));
  JobInfoRecord record;
  EXPECT_STREQ(record.GetStringA(kUserName), "alice");
  EXPECT_STREQ(record.GetStringA(kHostName), "PRINTHOST");
  const auto stream = StreamOf(record);
  ASSERT_EQ(Dword(stream, 8), 3u) << "fields 3, 5 and 16";
  EXPECT_EQ(std::memcmp(stream.data(), "IJvQ", 4), 0);
  EXPECT_EQ(Dword(stream, 4), 2u);
  EXPECT_EQ(Dword(stream, 12), stream.size() - 16);
  // Field 3 "alice\0", field 5 "PRINTHOST\0", then field 16 of 1,160 zeros.
  size_t at = 16;
  EXPECT_EQ(Dword(stream, at), 3u);
  at += 12 + Dword(stream, at + 8);
  EXPECT_EQ(Dword(stream, at), 5u);
  at += 12 + Dword(stream, at + 8);
  EXPECT_EQ(Dword(stream, at), 16u);
  EXPECT_EQ(Dword(stream, at + 4), 3u);
  ASSERT_EQ(Dword(stream, at + 8), 1160u);
  for (size_t i = 0; i < 1160; ++i) ASSERT_EQ(stream[at + 12 + i], 0) << i;
}

TEST_F(JobInfo, BlankSystemNamesFallBack) {
  ASSERT_TRUE(velwin::SetMachineSetting("user.name", ""));
  JobInfoRecord record;
  // An empty system name converts to nothing and is refused, so the
  // fallback stays.
  EXPECT_STREQ(record.GetStringA(kUserName), "UnknownUser");
}

TEST_F(JobInfo, StreamOfJobIdAndJobTypeIsExact) {
  const std::vector<BYTE> twoFields = {
      'I', 'J', 'v', 'Q', 2, 0, 0, 0, 2, 0, 0, 0, 40, 0, 0, 0,  //
      1,   0,   0,   0,   2, 0, 0, 0, 4, 0, 0, 0, 7,  0, 0, 0,  //
      17,  0,   0,   0,   4, 0, 0, 0, 12, 0, 0, 0,                //
      'N', 'o', 'r', 'm', 'a', 'l', 'P', 'r', 'i', 'n', 't', 0};
  JobInfoRecord record;
  ASSERT_TRUE(ReadJobInfoBlob(record, twoFields));
  EXPECT_STREQ(record.GetStringA(kJobType), "NormalPrint");
  // The record also holds fields 3, 5 and 16 from Init: field 1 comes first
  // and field 17 last, byte for byte as above.
  const auto stream = StreamOf(record);
  EXPECT_EQ(Dword(stream, 8), 5u);
  EXPECT_EQ(Dword(stream, 12), stream.size() - 16);
  EXPECT_TRUE(std::equal(twoFields.begin() + 16, twoFields.begin() + 32, stream.begin() + 16));
  EXPECT_TRUE(std::equal(twoFields.begin() + 32, twoFields.end(), stream.end() - 24));
  std::vector<BYTE> shortBuffer(stream.size() - 1, 0xAA);
  EXPECT_EQ(record.Serialize(shortBuffer.data(), static_cast<DWORD>(shortBuffer.size())), 0u);
  EXPECT_EQ(shortBuffer[0], 0xAA) << "nothing written";
}

TEST_F(JobInfo, StringCapacityIsExactAndRefusalKeepsOldValue) {
  JobInfoRecord record;
  // Host name: 61 bytes with the NUL.
  const std::string fits(60, 'h');
  ASSERT_TRUE(record.SetStringA(kHostName, fits));
  EXPECT_EQ(record.GetFieldSize(kHostName), 61u);
  EXPECT_FALSE(record.SetStringA(kHostName, fits + "x"));
  EXPECT_FALSE(record.SetStringW(kHostName, std::u16string(61, u'w')));
  EXPECT_EQ(std::string(record.GetStringA(kHostName)), fits);
  // Not a text field; out of range.
  EXPECT_FALSE(record.SetStringA(kNupCount, "1"));
  EXPECT_FALSE(record.SetStringA(34, "x"));
  EXPECT_FALSE(record.SetBytes(0, "x", 2));
  EXPECT_FALSE(record.SetBytes(kJobId, nullptr, 0));
  EXPECT_FALSE(record.SetBytes(kJobId, "12345", 5));
  EXPECT_STREQ(record.GetStringA(kNupCount), "");
  EXPECT_EQ(record.GetWord(kNupCount), 0) << "unset";
  const WORD nup = 0x1234;
  ASSERT_TRUE(record.SetBytes(kNupCount, &nup, 2));
  EXPECT_EQ(record.GetWord(kNupCount), 0x1234);
  EXPECT_EQ(record.GetWord(kHostName), 0) << "a text field";
  EXPECT_STREQ(record.GetStringA(kEMailAddress), "") << "unset";
  // Raw bytes into a text field must carry their NUL.
  EXPECT_FALSE(record.SetBytes(kJobType, "Fax", 3));
  EXPECT_TRUE(record.SetBytes(kJobType, "Fax", 4));
  EXPECT_STREQ(record.GetStringA(kJobType), "Fax");
}

TEST_F(JobInfo, CodePagesOfTheRecord) {
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  JobInfoRecord ansi;
  const std::u16string name = u"\u6587\u66F8";  // two kanji
  ASSERT_TRUE(ansi.SetStringW(kDocumentName, name));
  EXPECT_EQ(std::string(ansi.GetStringA(kDocumentName)), "\x95\xB6\x8F\x91");
  WCHAR out[8] = {};
  ASSERT_TRUE(ansi.GetStringW(kDocumentName, out, sizeof out));
  EXPECT_EQ(std::u16string(out), name);
  // Without UTF-8 the buffer must hold twice the stored size.
  EXPECT_FALSE(ansi.GetStringW(kDocumentName, out, 9));

  JobInfoRecord utf8;
  utf8.SetUtf8(true);
  ASSERT_TRUE(utf8.SetStringW(kDocumentName, name));
  EXPECT_EQ(std::string(utf8.GetStringA(kDocumentName)), "\xE6\x96\x87\xE6\x9B\xB8");
  // SetStringA takes ANSI text and stores UTF-8.
  ASSERT_TRUE(utf8.SetStringA(kJobOwnerName, "\x95\xB6"));
  EXPECT_EQ(std::string(utf8.GetStringA(kJobOwnerName)), "\xE6\x96\x87");
  WCHAR small[2] = {};
  EXPECT_FALSE(utf8.GetStringW(kDocumentName, small, sizeof small));
  WCHAR exact[3] = {};
  ASSERT_TRUE(utf8.GetStringW(kDocumentName, exact, sizeof exact));
  EXPECT_EQ(std::u16string(exact), name);
}

// A text is stored and read in the record's page exactly, or not at all:
// no "?" for a character the page lacks, no U+FFFD for bytes that are not
// text, so that the header leaves such a value out instead of sending
// something else.
TEST_F(JobInfo, TextsThatDoNotConvertAreRefused) {
  JobInfoRecord ansi;  // the machine's page: 1252
  ASSERT_TRUE(ansi.SetStringA(kDocumentName, "kept"));
  for (const std::u16string& text : {std::u16string(u"\u6587\u66F8"), std::u16string(u"A\u0416"),
                                     std::u16string(1, char16_t(0xD800)), std::u16string(u"a\u0000b", 3)}) {
    EXPECT_FALSE(ansi.SetStringW(kDocumentName, text));
    EXPECT_STREQ(ansi.GetStringA(kDocumentName), "kept") << "the old value stays";
  }
  ASSERT_TRUE(ansi.SetStringW(kDocumentName, u"Gr\u00FC\u00DFe \u20AC"));
  EXPECT_STREQ(ansi.GetStringA(kDocumentName), "Gr\xFC\xDF""e \x80");

  JobInfoRecord utf8;
  utf8.SetUtf8(true);
  ASSERT_TRUE(utf8.SetStringW(kDocumentName, u"\u6587"));
  EXPECT_FALSE(utf8.SetStringW(kDocumentName, std::u16string(1, char16_t(0xDC00))));
  EXPECT_STREQ(utf8.GetStringA(kDocumentName), "\xE6\x96\x87");
  WCHAR out[16] = {};
  for (const char* bytes : {"a\xFF", "\xC3\x28", "\xE6\x96", "\xED\xA0\x80"}) {
    ASSERT_TRUE(utf8.SetBytes(kDocumentName, bytes, static_cast<DWORD>(std::strlen(bytes) + 1)));
    EXPECT_FALSE(utf8.GetStringW(kDocumentName, out, sizeof out)) << "not UTF-8";
  }
  // ANSI text into a UTF-8 record must be text of the ANSI page.
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  EXPECT_FALSE(utf8.SetStringA(kJobOwnerName, "\x95"));
  EXPECT_FALSE(utf8.SetStringA(kJobOwnerName, "\x95\x22"));
  JobInfoRecord sjis;
  ASSERT_TRUE(sjis.SetBytes(kDocumentName, "\x81", 2));
  EXPECT_FALSE(sjis.GetStringW(kDocumentName, out, sizeof out)) << "a lead byte without its trail";
}

TEST_F(JobInfo, PasswordFieldGates) {
  JobInfoRecord record;
  for (DWORD f = kAttrJOAU; f <= kAttrACNA; ++f) ASSERT_TRUE(record.SetStringA(f, "v" + std::to_string(f)));
  WCHAR buffer[65] = {};
  EXPECT_FALSE(record.GetPasswordField(kAttrJOAU, buffer, sizeof buffer)) << "field 26 never stored";

  struct Case {
    WORD flags;
    bool fromTool;
    DWORD field;
    bool open;
  };
  const Case cases[] = {
      {0x01, false, 27, true},  {0x01, true, 27, false}, {0x02, false, 27, false}, {0x02, false, 28, true},
      {0x04, false, 29, true},  {0x08, false, 30, true}, {0x10, false, 31, true},  {0x10, true, 31, false},
      {0x20, true, 32, true},   {0x40, true, 33, true},  {0x40, false, 32, false}, {0x7F, false, 26, false},
      {0x7F, false, 34, false}, {0x00, false, 33, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flags " << c.flags << " field " << c.field << " tool " << c.fromTool);
    ASSERT_TRUE(record.SetBytes(kPasswordFlags, &c.flags, 2));
    std::vector<BYTE> block(kAccountBlockSize);
    const DWORD accountFlags = c.fromTool ? kAccountFlagFromTool : 0;
    std::memcpy(block.data(), &accountFlags, 4);
    ASSERT_TRUE(record.SetBytes(kAccountBlock, block.data(), kAccountBlockSize));
    std::fill(std::begin(buffer), std::end(buffer), u'\0');
    EXPECT_EQ(record.GetPasswordField(c.field, buffer, sizeof buffer), c.open);
    if (c.open) {
      const std::string want = "v" + std::to_string(c.field);
      EXPECT_EQ(std::u16string(buffer), std::u16string(want.begin(), want.end()));
    } else {
      EXPECT_EQ(buffer[0], u'\0');
    }
  }
  // An open gate answers true even when the text does not fit.
  const WORD all = 0x7F;
  ASSERT_TRUE(record.SetBytes(kPasswordFlags, &all, 2));
  WCHAR tiny[1] = {u'\0'};
  EXPECT_TRUE(record.GetPasswordField(kAttrLUNA, tiny, sizeof tiny));
  EXPECT_EQ(tiny[0], u'\0');
}

TEST_F(JobInfo, EncryptionBlockByExactName) {
  JobInfoRecord record;
  const std::pair<const char*, size_t> parts[] = {
      {"SECRET", 32}, {"SALT", 32}, {"IV", 12}, {"HASHKEY", 32}, {"RSAENCRYPTEDKEY", 256}};
  std::vector<const BYTE*> seen;
  for (const auto& [name, size] : parts) {
    const auto part = record.GetEncryptionBlockField(name);
    EXPECT_EQ(part.size(), size) << name;
    for (BYTE b : part) ASSERT_EQ(b, 0) << name;
    for (const BYTE* p : seen) EXPECT_NE(p, part.data()) << name;
    seen.push_back(part.data());
  }
  for (const char* other : {"salt", "Iv", "", "SALT ", "RSA"}) {
    EXPECT_TRUE(record.GetEncryptionBlockField(other).empty()) << other;
  }
  EXPECT_TRUE(record.GetEncryptionBlockField(std::string_view("IV\0", 3)).empty()) << "NUL compares too";
  // Key material never travels in the stream.
  record.GetEncryptionBlockField("SECRET")[0] = 0x5A;
  const auto before = StreamOf(record);
  record.GetEncryptionBlockField("SECRET")[0] = 0;
  EXPECT_EQ(StreamOf(record), before);
}

TEST_F(JobInfo, StreamRoundTripAndHostileStreams) {
  JobInfoRecord source;
  source.SetUtf8(true);
  ASSERT_TRUE(source.SetStringW(kDocumentName, u"R\u00E9sum\u00E9"));
  const WORD nup = 4;
  ASSERT_TRUE(source.SetBytes(kNupCount, &nup, 2));
  ASSERT_TRUE(source.SetStringA(kFaxJobText, std::string(102847, 'f')));
  const auto stream = StreamOf(source);

  JobInfoRecord copy;
  ASSERT_TRUE(ReadJobInfoBlob(copy, stream));
  EXPECT_EQ(StreamOf(copy), stream);

  // Every cut of the stream is refused and changes nothing.
  JobInfoRecord target;
  const auto untouched = StreamOf(target);
  for (size_t cut : {size_t{0}, size_t{15}, size_t{16 + 11}, stream.size() - 1}) {
    EXPECT_FALSE(ReadJobInfoBlob(target, std::span(stream).first(cut))) << cut;
    EXPECT_EQ(StreamOf(target), untouched) << cut;
  }
  auto bad = stream;
  bad[0] = 'X';
  EXPECT_FALSE(ReadJobInfoBlob(target, bad));
  bad = stream;
  bad[4] = 3;
  EXPECT_FALSE(ReadJobInfoBlob(target, bad));
  bad = stream;
  bad[11] = 0x80;  // negative count
  EXPECT_FALSE(ReadJobInfoBlob(target, bad));

  // Entries that do not fit their field, name no field or carry a text
  // without its NUL are skipped; the rest are stored.
  auto entry = [](DWORD field, DWORD type, std::vector<BYTE> data) {
    std::vector<BYTE> e(12);
    const DWORD n = static_cast<DWORD>(data.size());
    std::memcpy(e.data(), &field, 4);
    std::memcpy(e.data() + 4, &type, 4);
    std::memcpy(e.data() + 8, &n, 4);
    e.insert(e.end(), data.begin(), data.end());
    return e;
  };
  std::vector<BYTE> blob = {'I', 'J', 'v', 'Q', 2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
  for (const auto& e : {entry(kHostName, 4, std::vector<BYTE>(62, 'a')), entry(99, 4, {'x', 0}),
                        entry(kJobType, 4, {'F', 'a', 'x'}), entry(kEMailAddress, 4, {'a', '@', 'b', 0}),
                        entry(kNupCount, 1, {2, 0})}) {
    blob.insert(blob.end(), e.begin(), e.end());
  }
  JobInfoRecord mixed;
  const std::string hostBefore = mixed.GetStringA(kHostName);
  ASSERT_TRUE(ReadJobInfoBlob(mixed, blob));
  EXPECT_EQ(mixed.GetStringA(kHostName), hostBefore);
  EXPECT_STREQ(mixed.GetStringA(kJobType), "");
  EXPECT_STREQ(mixed.GetStringA(kEMailAddress), "a@b");
  EXPECT_EQ(mixed.GetFieldSize(kNupCount), 2u);
}

}  // namespace
}  // namespace Qvpf
