#include "description/dxd/reader/dxd_tree.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/testing/dxd_test_util.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::DumpTree;
using testing::WriteDxdFile;

class DxdTreeTest : public velwin::testing::SysRootTest {
 protected:
  // The tree of one file, or "error: <message>".
  std::string Parse(const std::string& text) {
    const std::u16string path = WriteDxdFile(u"C:\\dxd\\t.dxd", text);
    try {
      CDxdTree tree(path.c_str());
      return DumpTree(tree);
    } catch (const std::invalid_argument& e) {
      return std::string("error: ") + e.what();
    }
  }
};

struct SyntaxCase {
  const char* what;
  std::string text;
  const char* tree;
};

TEST_F(DxdTreeTest, Syntax) {
  const SyntaxCase cases[] = {
      {"bare value stops at a blank", "*Name: a b\r\n", "*Name:=a"},
      {"quoted value keeps blanks", "*Name: \"a b\"\r\n", "*Name:=a b"},
      {"no value", "*Name:\r\n", "*Name:="},
      {"percent escapes in quotes", "*Name: \"50%% %\"x\"\r\n", "*Name:=50% \"x"},
      {"quoted value runs over lines", "*Name: \"one\r\ntwo\"\r\n*B: 1\r\n", "*Name:=one\r\ntwo;*B:=1"},
      {"parenthesised group loses blanks", "*Constraint: LIST( A , B )\r\n", "*Constraint:=LIST(A,B)"},
      {"nested parentheses and braces inside them", "*A: F((a) {b})\r\n", "*A:=F((a){b})"},
      {"brace on the keyword line opens its block", "*Feature: Duplex {\r\n*Option: None\r\n}\r\n",
       "*Feature:=Duplex{*Option:=None}"},
      {"text after a brace is the next line", "*F: a\r\n{ *X: 1\r\n}\r\n", "*F:=a{*X:=1}"},
      {"empty block", "*A: 1\r\n{\r\n}\r\n", "*A:=1{}"},
      {"comments", "*% note\r\n// note\r\n*A: 1 // trailing\r\n*B: \"x // y *%% z\"\r\n",
       "*A:=1;*B:=x // y *% z"},
      {"comment lines in a row with LF ends", "// one\n// two\n*A: 1\n", "*A:=1"},
      {"LF ends: a trailing comment takes the next line with it", "*A: 1 // c\n*B: 2\n", "*A:=1"},
      {"a star or slash that starts no comment", "*A: a/b*c\r\n", "*A:=a/b*c"},
      {"fourth token ignored", "*A: 1 2 3 4\r\n", "*A:=1"},
      {"brace after three tokens ignored", "*A: 1 2 3 {\r\n*B: 2\r\n", "*A:=1;*B:=2"},
      {"quote inside a bare token starts the next token", "*A: ab\"c d\"\r\n", "*A:=ab"},
      {"NUL bytes add nothing", std::string("*A: a\0b\r\n", 9), "*A:=ab"},
      {"last line without a line end", "*A: 1", "*A:=1"},
      {"a line that is not an entry is ignored", "junk here\r\nA: 1\r\n", "A:=1"},
      {"defines expand whole dotted parts of values",
       "#DEFINE X A4\r\n*DefaultOption: X\r\n*Y: X.Z\r\n*Z: XX.X\r\n#define X B5\r\n*W: X\r\n*X: 1\r\n",
       "*DefaultOption:=A4;*Y:=A4.Z;*Z:=XX.A4;*W:=A4;*X:=1"},
      {"keywords are compared with case", "*feature: A\r\n*Feature: A\r\n", "*feature:=A;*Feature:=A"},
      {"a repeated plain keyword keeps the last value", "*Name: a\r\n*Name: b\r\n", "*Name:=b"},
      {"a repeated feature adds to its block",
       "*Feature: F {\r\n*A: 1\r\n}\r\n*Feature: F {\r\n*B: 2\r\n*A: 3\r\n}\r\n", "*Feature:=F{*A:=3;*B:=2}"},
      {"a repeated tab replaces its block; another tab is added",
       "*Tab: T {\r\n*A: 1\r\n}\r\n*Tab: T {\r\n*B: 2\r\n}\r\n*Tab: U\r\n", "*Tab:=T{*B:=2};*Tab:=U"},
      {"a plain keyword with a block and another value is a second node",
       "*Group: 1 {\r\n*A: 1\r\n}\r\n*Group: 2\r\n", "*Group:=1{*A:=1};*Group:=2"},
      {"a close brace at the top level", "}\r\n", "error: too many close braces"},
      {"a close brace pushed back at the end of the file", "*A: 1 }", "error: too many close braces"},
      {"end of file inside a block", "*F: a\r\n{\r\n*A: 1\r\n", "error: lack of close brace"},
      {"a quote open at the end of the file", "*A: 1\r\n*Name: \"no end\r\n*B: 2\r\n",
       "error: unterminated quoted value"},
      {"a quote closed by the last byte of the file", "*Name: \"end\"", "*Name:=end"},
      {"an escaped quote does not close", "*Name: \"end%\"", "error: unterminated quoted value"},
      {"a repeated keyword is found looking back from the entry last found",
       "*A: 1\r\n*F: x {\r\n*B: 1\r\n}\r\n*A: 2\r\n*F: x {\r\n}\r\n*A: 3\r\n*F: y\r\n", "*A:=3;*F:=x{};*F:=y"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.tree) << c.what;
}

TEST_F(DxdTreeTest, ErrorsNameTheFileAndLine) {
  const std::u16string path = WriteDxdFile(u"C:\\dxd\\t.dxd", "*A: 1\r\n*B: 2\r\n}\r\n*C: 3\r\n");
  try {
    CDxdTree tree(path.c_str());
    FAIL();
  } catch (const CDxdSyntaxError& e) {
    EXPECT_STREQ(e.what(), "too many close braces");
    EXPECT_EQ(e.File(), path);
    EXPECT_EQ(e.Line(), 3);
  }
}

TEST_F(DxdTreeTest, AnUnterminatedQuoteNamesTheLineWhereItOpened) {
  const std::u16string path = WriteDxdFile(u"C:\\dxd\\q.dxd", "*A: 1\r\n*Name: \"open\r\n*B: 2\r\n");
  try {
    CDxdTree tree(path.c_str());
    FAIL();
  } catch (const CDxdSyntaxError& e) {
    EXPECT_STREQ(e.what(), "unterminated quoted value");
    EXPECT_EQ(e.Line(), 2);
  }
}

TEST_F(DxdTreeTest, IncludesAndMissingFiles) {
  WriteDxdFile(u"C:\\dxd\\sub\\inner.dxd", "*Inner: 1\r\n");
  WriteDxdFile(u"C:\\dxd\\sub.dxd", "*Sub: 1\r\n#Include sub\\inner.dxd\r\n");
  const std::u16string top =
      WriteDxdFile(u"C:\\dxd\\top.dxd", "*Top: 1\r\n*include: sub.dxd\r\n*Feature: F {\r\n*Option: A\r\n}\r\n");
  CDxdTree tree(top.c_str());
  EXPECT_EQ(DumpTree(tree), "*Top:=1;*Sub:=1;*Inner:=1;*Feature:=F{*Option:=A}");

  const std::u16string missing = WriteDxdFile(u"C:\\dxd\\missing.dxd", "*A: 1\r\n*Include: nothere.dxd\r\n");
  try {
    tree.AddFile(missing.c_str());
    FAIL();
  } catch (const CDxdSyntaxError& e) {
    EXPECT_STREQ(e.what(), "C:\\dxd\\nothere.dxd is not found");
    EXPECT_EQ(e.File(), missing);
    EXPECT_EQ(e.Line(), 2);
    EXPECT_EQ(e.Subject(), u"C:\\dxd\\nothere.dxd");
    EXPECT_EQ(e.Reason(), "is not found");
  }
  EXPECT_THROW(CDxdTree(u"C:\\dxd\\absent.dxd"), std::invalid_argument);
}

TEST_F(DxdTreeTest, IncludeInsideABlockLacksItsCloseBrace) {
  const std::u16string inner = WriteDxdFile(u"C:\\dxd\\inner.dxd", "*A: 1\r\n");
  const std::u16string top = WriteDxdFile(u"C:\\dxd\\top.dxd", "*F: a\r\n{\r\n*Include: inner.dxd\r\n}\r\n");
  const std::u16string ok = WriteDxdFile(u"C:\\dxd\\ok.dxd", "");
  CDxdTree tree(ok.c_str());
  try {
    tree.AddFile(top.c_str());
    FAIL();
  } catch (const CDxdSyntaxError& e) {
    EXPECT_STREQ(e.what(), "lack of close brace");
    EXPECT_EQ(e.File(), inner);
  }
}

TEST_F(DxdTreeTest, IncludeCyclesAreStopped) {
  WriteDxdFile(u"C:\\dxd\\a.dxd", "*A: 1\r\n*Include: B.DXD\r\n");
  WriteDxdFile(u"C:\\dxd\\b.dxd", "*B: 1\r\n*Include: a.dxd\r\n");
  try {
    CDxdTree tree(u"C:\\dxd\\a.dxd");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "C:\\dxd\\a.dxd is included recursively");
  }
  const std::u16string self = WriteDxdFile(u"C:\\dxd\\self.dxd", "*Include: self.dxd\r\n");
  EXPECT_THROW(CDxdTree(self.c_str()), std::invalid_argument);
}

TEST_F(DxdTreeTest, LaterFilesMergeAndDefinitionsEndWithTheirFile) {
  const std::u16string first = WriteDxdFile(
      u"C:\\dxd\\first.dxd",
      "#define PS A4\r\n*Feature: PaperSize {\r\n*DefaultOption: PS\r\n*Option: A4\r\n}\r\n*Tab: Paper {\r\n"
      "*ComboBox: PaperSize\r\n}\r\n*ModelName: \"Old\"\r\n");
  const std::u16string second = WriteDxdFile(
      u"C:\\dxd\\second.dxd",
      "*Feature: PaperSize {\r\n*Option: Letter\r\n*DefaultOption: PS\r\n}\r\n*Tab: Paper {\r\n*ComboBox: Duplex\r\n}"
      "\r\n*ModelName: New\r\n");
  CDxdTree tree(first.c_str());
  tree.AddFile(second.c_str());
  EXPECT_EQ(DumpTree(tree),
            "*Feature:=PaperSize{*DefaultOption:=PS;*Option:=A4;*Option:=Letter};*Tab:=Paper{*ComboBox:=Duplex};"
            "*ModelName:=New");
}

TEST_F(DxdTreeTest, SmallHelpers) {
  const std::u16string ok = WriteDxdFile(u"C:\\dxd\\ok.dxd", "");
  CDxdTree tree(ok.c_str());
  std::vector<std::string> parts;
  tree.SplitDotted("", &parts);
  EXPECT_EQ(parts, std::vector<std::string>{""});
  tree.SplitDotted("a..b.", &parts);
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_TRUE(tree.IsWholePart("x.ab.y", 2, 2));
  EXPECT_FALSE(tree.IsWholePart("x.abc", 2, 2));
  EXPECT_FALSE(tree.IsWholePart("xab", 1, 2));
  EXPECT_EQ(tree.FolderOf(u"C:\\a\\b.dxd"), u"C:\\a\\");
  EXPECT_EQ(tree.FolderOf(u"b.dxd"), u"");
  EXPECT_TRUE(tree.IsInclude("#iNcLuDe"));
  EXPECT_FALSE(tree.IsInclude("*Include"));
  EXPECT_TRUE(tree.IsDefine("#Define"));
  EXPECT_TRUE(tree.IsKeyword(":"));
  EXPECT_FALSE(tree.IsKeyword(""));
  EXPECT_TRUE(tree.TraceTree(tree.GetRoot(), 0));
}

// Blocks nest as deep as a compiled image may hold them, and no deeper: a
// deeper one is refused at its line, before it can cost the stack of
// anything that walks the tree.
TEST_F(DxdTreeTest, NestingHasALimit) {
  const auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "*A: 1\n{\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    return text;
  };
  const std::u16string deepest = WriteDxdFile(u"C:\\dxd\\deepest.dxd", nested(kDxdMaxBlockDepth));
  CDxdTree tree(deepest.c_str());
  EXPECT_EQ(tree.GetDepth(), 0);
  for (int depth : {kDxdMaxBlockDepth + 1, 30000}) {
    const std::u16string path = WriteDxdFile(u"C:\\dxd\\deep.dxd", nested(depth));
    try {
      CDxdTree deep(path.c_str());
      ADD_FAILURE() << depth;
    } catch (const CDxdSyntaxError& e) {
      EXPECT_STREQ(e.what(), "blocks nested too deeply (more than 256 levels)");
      EXPECT_EQ(e.Line(), 2 * kDxdMaxBlockDepth + 2);
    }
  }
}

// Many entries at one level: every entry is found again by its key (the
// last value of a plain keyword wins), and a long level is taken apart
// without recursion.
TEST_F(DxdTreeTest, LongLevelsKeepEveryEntry) {
  std::string text = "*Feature: F\n{\n";
  for (int i = 0; i < 50000; ++i) text += "*Option: O" + std::to_string(i) + "\n";
  text += "}\n";
  for (int i = 0; i < 50000; ++i) text += "*K" + std::to_string(i % 25000) + ": " + std::to_string(i) + "\n";
  text += "*Feature: F\n{\n*Option: O7\n*Option: New\n}\n";
  const std::u16string path = WriteDxdFile(u"C:\\dxd\\long.dxd", text);
  CDxdTree tree(path.c_str());
  int options = 0, keys = 0;
  const CParseNode* feature = tree.GetRoot()->GetNext();
  ASSERT_EQ(feature->GetKey(), "*Feature:");
  for (const CParseNode* n = feature->GetFirstChild()->GetNext(); n; n = n->GetNext()) ++options;
  EXPECT_EQ(options, 50001);
  for (const CParseNode* n = feature->GetNext(); n; n = n->GetNext()) {
    ++keys;
    const int k = std::stoi(n->GetKey().substr(2));
    EXPECT_EQ(n->GetValue(), std::to_string(k + 25000)) << n->GetKey();
  }
  EXPECT_EQ(keys, 25000);
}

}  // namespace
}  // namespace Qvpf
