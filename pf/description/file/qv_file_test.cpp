/*
 * Takes CQvFile through writing, reopening and reading on paths under a test root, then checks the
 * helpers that work by name. The first test keeps one object throughout, so each step starts from
 * the state the one before it left.
 */
#include "description/file/qv_file.h"

#include <gtest/gtest.h>

#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using CQvFileTest = velwin::testing::SysRootTest;

TEST_F(CQvFileTest, WritesReadsAndKeepsThePosition) {
  CQvFile file;
  EXPECT_EQ(file.ReadByte(), -1);
  EXPECT_EQ(file.IsEof(), 1);
  EXPECT_EQ(file.GetSize(), 0u);
  EXPECT_EQ(file.Write("x", 1), 0u);
  EXPECT_FALSE(file.Open(u"C:\\missing\\file.bin", CQvFile::kRead));
  EXPECT_FALSE(file.IsOpen());

  ASSERT_TRUE(file.Open(u"C:\\data.bin", CQvFile::kWrite));
  EXPECT_EQ(file.Write("abc", 3), 3u);
  file.Close();

  // The letter case differs from the name written above; it still has to find the same file.
  ASSERT_TRUE(file.Open(u"C:\\DATA.BIN", CQvFile::kRead));
  EXPECT_EQ(file.IsEof(), 0);
  EXPECT_EQ(file.ReadByte(), 'a');
  EXPECT_EQ(file.GetSize(), 3u);
  char rest[8] = {};
  // ReadByte took one of the three bytes, so two are left; the zeroed array ends the string for
  // the comparison below.
  EXPECT_EQ(file.Read(rest, sizeof rest), 2u);  // GetSize kept the position
  EXPECT_STREQ(rest, "bc");
  EXPECT_EQ(file.IsEof(), 1);
  EXPECT_EQ(file.ReadByte(), -1);

  // Opening again closes the first handle; writing truncates.
  ASSERT_TRUE(file.Open(u"C:\\data.bin", CQvFile::kWrite));
  file.Close();
  ASSERT_TRUE(file.Open(u"C:\\data.bin", CQvFile::kRead));
  EXPECT_EQ(file.IsEof(), 1);
  EXPECT_EQ(GetFileSizeByName(u"C:\\data.bin"), 0u);
}

TEST_F(CQvFileTest, NamesAndPipes) {
  {
    CQvFile file;
    ASSERT_TRUE(file.Open(u"C:\\a1.txt", CQvFile::kWrite));
    file.Write("12345", 5);
  }  // the destructor closes
  EXPECT_EQ(GetFileSizeByName(u"C:\\a1.txt"), 5u);
  EXPECT_EQ(GetFileSizeByName(u"C:\\nothing.txt"), 0u);
  WIN32_FIND_DATAW data{};
  EXPECT_TRUE(FileExists(u"C:\\a?.txt", &data));
  EXPECT_EQ(std::u16string(data.cFileName), u"a1.txt");
  EXPECT_FALSE(FileExists(u"C:\\b*.txt", &data));

  EXPECT_FALSE(IsNonPipePath(u"\\\\.\\PIPE\\x"));
  EXPECT_FALSE(IsNonPipePath(u"\\\\.\\pipe\\"));
  EXPECT_TRUE(IsNonPipePath(u"\\\\server\\printer"));
  // One letter short of the pipe prefix, so it counts as an ordinary path.
  EXPECT_TRUE(IsNonPipePath(u"\\\\.\\pip"));
  EXPECT_FALSE(IsNonPipePath(u""));
}

}  // namespace
}  // namespace Qvpf
