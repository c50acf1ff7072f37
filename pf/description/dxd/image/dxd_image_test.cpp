#include "description/dxd/image/dxd_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "description/dxd/reader/dxd_tree.h"
#include "description/dxd/testing/dxd_test_util.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::DumpTree;
using testing::WriteDxdFile;

using Bytes = std::vector<uint8_t>;

// Little-endian writer for the expected layouts.
struct Layout {
  Bytes b;
  Layout& u16(uint16_t v) { return put(v, 2); }
  Layout& u32(uint32_t v) { return put(v, 4); }
  Layout& text(const char* s) {
    b.insert(b.end(), s, s + std::strlen(s) + 1);
    return *this;
  }
  Layout& magic(const char* m) {
    b.insert(b.end(), m, m + 4);
    return *this;
  }
  Layout& header(uint32_t total, uint32_t nodes, uint16_t strings, uint32_t pool) {
    u16(0).u16(0).magic("BDXD").u32(0).u16(1).u16(44).u32(total).u32(nodes).u16(strings).u16(0).u32(pool);
    return u32(44).u32(44 + 12 * nodes).u32(44 + 12 * nodes + 4 * strings);
  }
  Layout& node(uint16_t key, uint16_t value, uint16_t key_hash, uint16_t value_hash, uint32_t first_child) {
    return u16(key).u16(value).u16(key_hash).u16(value_hash).u32(first_child);
  }
  Layout& end() { return node(0, 0, 0, 0, 0); }
  Layout& put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
};

Bytes Serialize(const DxdImage& image) {
  DWORD size = 0;
  EXPECT_TRUE(SerializeDxdImage(image, nullptr, &size));
  Bytes out(size);
  EXPECT_TRUE(SerializeDxdImage(image, out.data(), &size));
  EXPECT_EQ(size, out.size());
  return out;
}

class DxdImageTest : public velwin::testing::SysRootTest {
 protected:
  Bytes Compile(const std::string& text) {
    const std::u16string path = WriteDxdFile(u"C:\\dxd\\t.dxd", text);
    CDxdTree tree(path.c_str());
    return Serialize(CompileDxdImage(tree));
  }
  // One feature with a block of two options.
  Bytes DuplexImage() { return Compile("*Feature: Duplex {\r\n*Option: None\r\n*Option: Long\r\n}\r\n"); }
};

TEST_F(DxdImageTest, GoldenLayouts) {
  EXPECT_EQ(Compile(""), Layout().header(72, 2, 1, 0).node(0, 0, 0, 0, 2).end().u32(1).b);

  // "*ModelID:" (0x2A...) numbers before "1" (0x31).
  EXPECT_EQ(Compile("*ModelID: 1\r\n"), Layout()
                                            .header(104, 3, 3, 12)
                                            .node(0, 0, 0, 0, 3)
                                            .node(1, 2, 0xB0DA, 0x0031, 0)
                                            .end()
                                            .u32(3).u32(0).u32(10)
                                            .text("*ModelID:").text("1")
                                            .b);

  // Top level: the feature and its terminator; then the feature's run.
  EXPECT_EQ(DuplexImage(), Layout()
                               .header(176, 6, 6, 36)
                               .node(0, 0, 0, 0, 6)
                               .node(1, 3, 0x0C58, 0x4B1A, 3)
                               .end()
                               .node(2, 5, 0x85D5, 0x6880, 0)
                               .node(2, 4, 0x85D5, 0xEFD0, 0)
                               .end()
                               .u32(6).u32(0).u32(10).u32(19).u32(26).u32(31)
                               .text("*Feature:").text("*Option:").text("Duplex").text("Long").text("None")
                               .b);

  // An empty block points at a lone terminator.
  EXPECT_EQ(Compile("*A: 1\r\n{\r\n}\r\n"), Layout()
                                                .header(110, 4, 3, 6)
                                                .node(0, 0, 0, 0, 4)
                                                .node(1, 2, DxdTextHash("*A:"), 0x31, 3)
                                                .end()
                                                .end()
                                                .u32(3).u32(0).u32(4)
                                                .text("*A:").text("1")
                                                .b);
}

TEST(DxdTextHash, BytesCountAsSigned) {
  EXPECT_EQ(DxdTextHash(""), 0);
  EXPECT_EQ(DxdTextHash("1"), 0x31);
  EXPECT_EQ(DxdTextHash("\xE9"), 0xFFE9);
  EXPECT_EQ(DxdTextHash("ab\xC3\xA9"), 0xCDBF);
}

TEST_F(DxdImageTest, LoadsWhatItSerialized) {
  const Bytes bytes = DuplexImage();
  DxdImage image = LoadDxdImageFromMemory(bytes.data(), bytes.size());
  ASSERT_FALSE(image.IsEmpty());
  EXPECT_EQ(Serialize(image), bytes);
  EXPECT_STREQ(image.Text(image.nodes[1].value), "Duplex");

  const std::u16string path = u"C:\\dxd\\t.dxdc";
  WriteDxdFile(path, std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(Serialize(LoadDxdImage(path.c_str())), bytes);
  EXPECT_TRUE(LoadDxdImage(u"C:\\dxd\\none.dxdc").IsEmpty());
}

TEST_F(DxdImageTest, DamagedOrForgedImagesLoadAsTheEmptyImage) {
  const Bytes good = DuplexImage();
  auto set16 = [](Bytes& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  auto set32 = [](Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  const size_t node = 44;  // node n at node + 12 n
  const size_t index = 44 + 72, pool = index + 24;
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  const Case cases[] = {
      {"one byte short", [](Bytes& b) { b.pop_back(); }},
      {"one byte more", [](Bytes& b) { b.push_back(0); }},
      {"header only", [](Bytes& b) { b.resize(44); }},
      {"total size field", [&](Bytes& b) { set32(b, 16, 177); }},
      {"header size", [&](Bytes& b) { set16(b, 14, 40); }},
      {"node offset", [&](Bytes& b) { set32(b, 32, 48); }},
      {"huge node count", [&](Bytes& b) { set32(b, 20, 0x40000000); }},
      {"node 0 does not repeat the count", [&](Bytes& b) { set32(b, node + 8, 5); }},
      {"node 0 has a key", [&](Bytes& b) { set16(b, node, 1); }},
      {"index entry 0", [&](Bytes& b) { set32(b, index, 5); }},
      {"block points back at its owner", [&](Bytes& b) { set32(b, node + 12 + 8, 1); }},
      {"block points into the middle of a run", [&](Bytes& b) { set32(b, node + 12 + 8, 4); }},
      {"block points past the table", [&](Bytes& b) { set32(b, node + 12 + 8, 600); }},
      {"key number out of range", [&](Bytes& b) { set16(b, node + 12, 6); }},
      {"entry without a value", [&](Bytes& b) { set16(b, node + 12 + 2, 0); }},
      {"key hash", [&](Bytes& b) { set16(b, node + 12 + 4, 0x0C59); }},
      {"value hash", [&](Bytes& b) { set16(b, node + 36 + 6, 0); }},
      {"terminator with a block", [&](Bytes& b) { set32(b, node + 24 + 8, 3); }},
      {"last run without its terminator", [&](Bytes& b) { set16(b, node + 60, 2); }},
      {"string offset past the pool", [&](Bytes& b) { set32(b, index + 12, 36); }},
      {"pool without its last NUL", [&](Bytes& b) { b[pool + 35] = 'x'; }},
  };
  for (const auto& c : cases) {
    Bytes bad = good;
    c.damage(bad);
    DxdImage image = LoadDxdImageFromMemory(bad.data(), bad.size());
    EXPECT_TRUE(image.IsEmpty()) << c.what;
    EXPECT_EQ(image.header->key, kDxdEmptyImageKey) << c.what;
    EXPECT_EQ(image.header->total_size, 44u) << c.what;
  }
}

TEST_F(DxdImageTest, NestingBeyondTheLimitIsRejected) {
  auto nested = [&](int blocks) {
    std::string text;
    for (int i = 0; i < blocks; ++i) text += "*A: 1\n{\n";
    for (int i = 0; i < blocks; ++i) text += "}\n";
    return Compile(text);
  };
  const Bytes deepest = nested(kDxdMaxBlockDepth - 1);
  EXPECT_FALSE(LoadDxdImageFromMemory(deepest.data(), deepest.size()).IsEmpty());
  const Bytes deeper = nested(kDxdMaxBlockDepth);
  EXPECT_TRUE(LoadDxdImageFromMemory(deeper.data(), deeper.size()).IsEmpty());
  // The reader refuses deeper text, so no deeper tree reaches the builder.
  EXPECT_THROW(nested(100000), CDxdSyntaxError);
}

TEST_F(DxdImageTest, SerializeStopsAtTheRoomGiven) {
  DxdImage image = LoadDxdImageFromMemory(DuplexImage().data(), DuplexImage().size());
  Bytes small(100, 0xAA);
  DWORD size = 50;
  EXPECT_FALSE(SerializeDxdImage(image, small.data(), &size));
  EXPECT_EQ(size, 50u);
  EXPECT_EQ(small[50], 0xAA);
  EXPECT_FALSE(SerializeDxdImage(image, nullptr, nullptr));
  FreeDxdImage(&image);
  EXPECT_TRUE(image.IsEmpty());
}

TEST_F(DxdImageTest, MergedImagesFollowTheMergeRules) {
  // The same entries as text and as a compiled file between two text
  // files give the same tree.
  const std::string middle =
      "*Feature: Duplex {\r\n*Option: Short\r\n*DefaultOption: Short\r\n}\r\n*Tab: Paper {\r\n*ComboBox: Duplex\r\n}\r\n";
  const std::u16string first = WriteDxdFile(
      u"C:\\dxd\\first.dxd",
      "*Feature: Duplex {\r\n*Option: None\r\n*DefaultOption: None\r\n}\r\n*Tab: Paper {\r\n*ComboBox: Size\r\n}\r\n");
  const std::u16string last = WriteDxdFile(u"C:\\dxd\\last.dxd", "*Feature: Duplex {\r\n*Option: Long\r\n}\r\n");
  const std::u16string text = WriteDxdFile(u"C:\\dxd\\middle.dxd", middle);
  const Bytes compiled = Compile(middle);
  const std::u16string binary = WriteDxdFile(u"C:\\dxd\\middle.dxdb", std::string(compiled.begin(), compiled.end()));

  CDxdTree from_text(first.c_str());
  from_text.AddFile(text.c_str());
  from_text.AddFile(last.c_str());
  CDxdTree from_image(first.c_str());
  from_image.AddFile(binary.c_str());
  from_image.AddFile(last.c_str());
  CDxdTree from_memory(first.c_str());
  from_memory.AddImageFromMemory(compiled.data(), compiled.size());
  from_memory.AddFile(last.c_str());

  const std::string expected =
      "*Feature:=Duplex{*Option:=None;*DefaultOption:=Short;*Option:=Short;*Option:=Long};*Tab:=Paper{*ComboBox:=Duplex}";
  EXPECT_EQ(DumpTree(from_text), expected);
  EXPECT_EQ(DumpTree(from_image), expected);
  EXPECT_EQ(DumpTree(from_memory), expected);

  // Damaged images add nothing.
  Bytes bad = compiled;
  bad.pop_back();
  from_memory.AddImageFromMemory(bad.data(), bad.size());
  from_memory.AddImageFromMemory(nullptr, 10);
  EXPECT_EQ(DumpTree(from_memory), expected);
}

TEST_F(DxdImageTest, CompiledFilesAreToldFromTextByTheirFirstTwoBytes) {
  const std::u16string ok = WriteDxdFile(u"C:\\dxd\\ok.dxd", "");
  CDxdTree tree(ok.c_str());
  WriteDxdFile(u"C:\\dxd\\z.dxd", std::string(45, '\0'));
  WriteDxdFile(u"C:\\dxd\\short.dxd", std::string(44, '\0'));
  WriteDxdFile(u"C:\\dxd\\text.dxd", "\0*" + std::string(60, ' '));
  EXPECT_TRUE(tree.IsCompiledFile(u"C:\\dxd\\z.dxd"));
  EXPECT_FALSE(tree.IsCompiledFile(u"C:\\dxd\\short.dxd"));
  EXPECT_FALSE(tree.IsCompiledFile(u"C:\\dxd\\text.dxd"));
  EXPECT_FALSE(tree.IsCompiledFile(u"C:\\dxd\\none.dxd"));
  // A compiled file that does not validate adds nothing.
  tree.AddFile(u"C:\\dxd\\z.dxd");
  EXPECT_EQ(DumpTree(tree), "");
}

}  // namespace
}  // namespace Qvpf
