/*
 * Runs a small sample description through the whole route, from text file to parse tree to
 * compiled image to bytes and back, and then queries the reloaded copy. The fixture repeats that
 * route before each of its tests, so a fault in compiling or loading shows up here as well as one
 * in lookup. The tests pin down results that callers depend on: which error code each kind of miss
 * gives, who frees a returned array, and what null arguments do. The last test needs no
 * description and exercises the keyed buffer cache alone.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/lookup/device_description.h"
#include "description/dxd/lookup/dxd_access.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/dxd/testing/dxd_test_util.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

// "*Acf:" and "*HaA:" share their 16-bit hash.
constexpr char kModel[] =
    "*ModelName: \"Sample\"\r\n"
    "*Feature: Duplex {\r\n"
    "  *Option: None {\r\n    *Name: \"Off\"\r\n  }\r\n"
    "  *Option: Long\r\n"
    "  *DefaultOption: None\r\n"
    "  *CapSupport_A: 1\r\n  *CapSupport_B: 2\r\n  *Cap: 3\r\n"
    "}\r\n"
    "*Feature: PaperSize {\r\n  *Option: A4\r\n}\r\n"
    "*Acf: one\r\n*HaA: two\r\n"
    "*Empty: \"\"\r\n"
    "*Block: 1\r\n{\r\n}\r\n";

class LookupTest : public velwin::testing::SysRootTest {
 protected:
  // A fatal assertion in here keeps the test body from running, so the tests may use desc_ and
  // duplex_ without checking them first.
  void SetUp() override {
    const std::u16string path = testing::WriteDxdFile(u"C:\\drv\\model.dxd", kModel);
    CDxdTree tree(path.c_str());
    const DxdImage built = CompileDxdImage(tree);
    DWORD size = 0;
    // The call without a buffer only asks for the size; the second call fills a buffer of that
    // size.
    SerializeDxdImage(built, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    SerializeDxdImage(built, bytes.data(), &size);
    DxdImage loaded = LoadDxdImageFromMemory(bytes.data(), bytes.size());
    ASSERT_FALSE(loaded.IsEmpty());
    desc_ = std::make_unique<CDeviceDescription_PlugIn_bin>(std::move(loaded));
    ASSERT_EQ(desc_->FindNode(nullptr, &duplex_, "*Feature:", "Duplex"), S_OK);
  }

  // A null value becomes visible text, because building a std::string from a null pointer is
  // undefined.
  std::string Value(const DxdNodeRef& node) {
    const char* text = desc_->GetNodeValue(&node);
    return text ? text : "<none>";
  }

  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  DxdNodeRef duplex_;
};

TEST_F(LookupTest, ValueArraysAreCachedPerRunAndKeyword) {
  const char* const* first = nullptr;
  const char* const* second = nullptr;
  DWORD count = 0;
  ASSERT_EQ(desc_->GetValueArrayCached(nullptr, &first, &count, "*Feature:", false), S_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(first[0], "Duplex");
  EXPECT_STREQ(first[1], "PaperSize");
  // The array holds one null pointer after its last value, so it can be walked without the count.
  EXPECT_EQ(first[2], nullptr);
  ASSERT_EQ(desc_->GetValueArrayCached(nullptr, &second, nullptr, "*Feature:", false), S_OK);
  // Equal pointers, not just equal strings, show that the second call got the stored array. It
  // also passes a null count, which is allowed.
  EXPECT_EQ(first, second);

  // With the prefix flag on, "*CapSupport_" takes in the _A and _B entries, but not "*Cap:", which
  // is shorter than the prefix.
  ASSERT_EQ(desc_->GetValueArrayCached(&duplex_, &first, &count, "*CapSupport_", true), S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_STREQ(first[1], "2");
  // A keyword with no entries is a success with count 0 and an array holding just the closing
  // null; a null keyword is the failure.
  ASSERT_EQ(desc_->GetValueArrayCached(&duplex_, &first, &count, "*Missing:", false), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(first[0], nullptr);
  EXPECT_EQ(desc_->GetValueArrayCached(nullptr, &first, &count, nullptr, false), E_FAIL);

  const char** own = nullptr;
  // Unlike the cached form, this array belongs to the caller, who frees the array but not the
  // strings in it.
  EXPECT_EQ(desc_->GetValueArray(&duplex_, &own, "*Option:", false), 2u);
  EXPECT_STREQ(own[0], "None");
  EXPECT_EQ(own[2], nullptr);
  delete[] own;
}

TEST_F(LookupTest, FindNode) {
  DxdNodeRef node;
  // Features are found from any parent.
  ASSERT_EQ(desc_->FindNode(&duplex_, &node, "*Feature:", "PaperSize"), S_OK);
  EXPECT_EQ(Value(node), "PaperSize");
  // The two misses differ: an unknown feature gives E_FAIL, while an unknown option gives
  // E_INVALIDARG.
  EXPECT_EQ(desc_->FindNode(nullptr, &node, "*Feature:", "Staple"), E_FAIL);
  ASSERT_EQ(desc_->FindNode(&duplex_, &node, "*Option:", "Long"), S_OK);
  EXPECT_EQ(Value(node), "Long");
  EXPECT_EQ(desc_->FindNode(&duplex_, &node, "*Option:", "Short"), E_INVALIDARG);
  // Options are not found from every parent as features are: "Long" sits under Duplex, so a
  // top-level search misses it.
  EXPECT_EQ(desc_->FindNode(nullptr, &node, "*Option:", "Long"), E_INVALIDARG);
  EXPECT_EQ(desc_->FindNode(nullptr, nullptr, "*Option:", "Long"), E_FAIL);
  EXPECT_EQ(desc_->FindNode(nullptr, &node, "", "Long"), E_INVALIDARG);
}

TEST_F(LookupTest, NthNodesAndValues) {
  DxdNodeRef node;
  ASSERT_EQ(desc_->FindNthNode(&duplex_, &node, "*Option:", 1), S_OK);
  EXPECT_EQ(Value(node), "Long");
  // Positions count from 0, so with two options 1 is the last valid one.
  EXPECT_EQ(desc_->FindNthNode(&duplex_, &node, "*Option:", 2), E_INVALIDARG);
  EXPECT_EQ(desc_->FindNthNode(&duplex_, nullptr, "*Option:", 0), E_FAIL);
  EXPECT_EQ(desc_->FindNthNode(&duplex_, &node, nullptr, 0), E_FAIL);
  EXPECT_EQ(desc_->FindNthNode(&duplex_, &node, "", 0), E_INVALIDARG);

  const char* text = nullptr;
  DWORD size = 0;
  ASSERT_EQ(desc_->GetNthValue(nullptr, &text, &size, "*ModelName:", 0), S_OK);
  EXPECT_STREQ(text, "Sample");
  // The size counts the closing null: six letters and one make 7, and an empty value has size 1.
  EXPECT_EQ(size, 7u);
  ASSERT_EQ(desc_->GetNthValue(nullptr, &text, &size, "*Empty:", 0), S_OK);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(desc_->GetNthValue(nullptr, nullptr, &size, "*Empty:", 0), E_INVALIDARG);
  EXPECT_EQ(desc_->GetNthValue(nullptr, &text, &size, "*Empty:", 1), E_INVALIDARG);

  // Equal hashes, different keys.
  ASSERT_EQ(DxdTextHash("*Acf:"), DxdTextHash("*HaA:"));
  ASSERT_EQ(desc_->GetNthValue(nullptr, &text, nullptr, "*HaA:", 0), S_OK);
  EXPECT_STREQ(text, "two");
  ASSERT_EQ(desc_->GetNthValue(nullptr, &text, nullptr, "*Acf:", 0), S_OK);
  EXPECT_STREQ(text, "one");
}

TEST_F(LookupTest, ChildrenAndHandles) {
  DxdNodeRef node;
  // Node 0 is no entry, so the top level starts at node 1, and an index of 0 means that there are
  // no children.
  EXPECT_EQ(desc_->GetFirstChildIndex(nullptr), 1u);
  const DxdNodeRef zero{0, 0};
  EXPECT_EQ(desc_->GetFirstChildIndex(&zero), 0u);
  ASSERT_TRUE(desc_->GetFirstChild(&duplex_, &node));
  EXPECT_EQ(Value(node), "None");
  EXPECT_TRUE(desc_->GetFirstChild(nullptr, &node));
  EXPECT_EQ(node.node, 1u);
  EXPECT_EQ(Value(node), "Sample");
  ASSERT_EQ(desc_->FindNthNode(nullptr, &node, "*ModelName:", 0), S_OK);
  // The same handle serves as parent and result here and in the empty block check below.
  EXPECT_FALSE(desc_->GetFirstChild(&node, &node));
  EXPECT_FALSE(desc_->GetFirstChild(&zero, &node));
  ASSERT_EQ(desc_->FindNthNode(nullptr, &node, "*Block:", 0), S_OK);
  // The index is nonzero because the block exists, yet GetFirstChild finds no entry in it.
  EXPECT_NE(desc_->GetFirstChildIndex(&node), 0u);  // an empty block
  EXPECT_FALSE(desc_->GetFirstChild(&node, &node));

  std::vector<DxdNodeRef> all;
  ASSERT_EQ(desc_->FindAllNodes(&duplex_, "*Option:", &all), S_OK);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].reserved, 0u);

  // Handles that name no entry answer nothing instead of reading wild.
  // Node 0, the top-level terminator, past the table.
  for (uint32_t bad : {0u, 8u, 100000u}) {
    // The top level has seven entries, nodes 1 to 7, which makes 8 the node that ends it. Adding a
    // top-level entry to kModel moves that number.
    const DxdNodeRef handle{0, bad};
    all.clear();
    EXPECT_EQ(desc_->FindAllNodes(&handle, "*Option:", &all), S_OK);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(desc_->GetNodeValue(&handle), nullptr);
    EXPECT_EQ(desc_->GetNodeValueAndSize(&handle, nullptr, nullptr), E_INVALIDARG);
  }
  // A null handle is accepted where a handle to no entry is refused.
  EXPECT_EQ(desc_->GetNodeValueAndSize(nullptr, nullptr, nullptr), S_OK);
}

TEST_F(LookupTest, AccessWrapper) {
  CDXDAccess access(desc_.get());
  std::vector<DxdNodeRef> nodes;
  EXPECT_EQ(access.FindNodes(&duplex_, "*Option:", &nodes), 2);
  std::string text;
  ASSERT_TRUE(access.GetNodeText(nodes[1], &text));
  EXPECT_EQ(text, "Long");
  std::list<std::string> values;
  ASSERT_TRUE(access.GetValues(nullptr, "*Feature:", &values));
  EXPECT_EQ(values, (std::list<std::string>{"Duplex", "PaperSize"}));
  DxdNodeRef none;
  ASSERT_TRUE(access.FindNodeByValue(&duplex_, "*Option:", "None", &none));
  ASSERT_TRUE(access.GetNthText(&none, "*Name:", 0, &text));
  EXPECT_EQ(text, "Off");
  EXPECT_FALSE(access.GetNthText(&none, "*Name:", 1, &text));
  EXPECT_FALSE(access.FindNth(&duplex_, "*Option:", 5, &none));
  EXPECT_FALSE(access.GetValues(nullptr, nullptr, &values));
}

TEST_F(LookupTest, KeyFolderAndLists) {
  desc_->SetKey(0x1234);
  EXPECT_EQ(desc_->GetKey(), 0x1234u);
  desc_->SetFolder(u"C:\\drv\\model.dxd");
  EXPECT_EQ(desc_->GetFolder(), u"C:\\drv\\");
  desc_->SetFolder(u"model.dxd");
  // A name without a folder leaves the earlier folder in place.
  EXPECT_EQ(desc_->GetFolder(), u"C:\\drv\\");

  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  // Commas and parentheses both separate items, and blanks and line ends around an item are
  // dropped. Empty text is a valid list of no items; only null is refused.
  const Case cases[] = {
      {"BYTE(1, 2)", {"BYTE", "1", "2"}},
      {"STR", {"STR"}},
      {" a ,\nb \n", {"a", "b"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> items;
    EXPECT_TRUE(desc_->SplitList(c.text, &items));
    EXPECT_EQ(items, c.items) << c.text;
  }
  std::vector<std::string> items;
  EXPECT_FALSE(desc_->SplitList(nullptr, &items));
}

TEST(DataCache, StoresOwnedBuffers) {
  CDataCache cache;
  EXPECT_FALSE(cache.Lookup("a", nullptr, nullptr, nullptr));
  // The null buffer wins over the stated size of 4: the key stays absent.
  cache.Store("a", 4, nullptr, 4);
  EXPECT_FALSE(cache.Lookup("a", nullptr, nullptr, nullptr));
  auto buffer = std::make_unique<BYTE[]>(4);
  buffer[0] = 7;
  cache.Store("a", 4, std::move(buffer), 4);
  cache.Store("a", 5, std::make_unique<BYTE[]>(2), 2);  // replaces, freeing the first
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  ASSERT_TRUE(cache.Lookup("a", &type, &data, &size));
  EXPECT_EQ(type, 5u);
  EXPECT_EQ(size, 2u);
  EXPECT_NE(data, nullptr);
}

}  // namespace
}  // namespace Qvpf
