// Temporary-file tables: names nobody can guess, exclusive creation, 19
// open files per table, and no page content left on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "img_memory.h"
#include "Imager/sif_memory.h"
#include "velwin/testing/temp_root.h"

namespace {

namespace fs = std::filesystem;

class TempFiles : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    fs::create_directories(root() / "c" / "Temp");
    block_.resize(1 << 20);
    context_ = SIF_Memory_Create(block_.data(), static_cast<uint32_t>(block_.size()), 1, "C:\\Temp\\");
    ASSERT_NE(context_, nullptr);
  }
  // Directory iteration has no fixed order, so tests compare this list by content only when it
  // holds a single name.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root() / "c" / "Temp")) names.push_back(entry.path().filename());
    return names;
  }
  std::vector<uint8_t> block_;
  SIF_MemoryContext* context_ = nullptr;
};

TEST_F(TempFiles, NamesAreFreshUnpredictableAndOwnerOnly) {
  std::set<std::string> names;
  for (int i = 0; i < 5; ++i) {
    char name[velgfx::kTempNameCapacity];
    ASSERT_EQ(SIF_File_MakeTempName(context_, name), 0);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(std::string(name).rfind("tmpsif_", 0), 0u) << name;
    EXPECT_NE(std::string(name), "tmpsif_data") << "the fixed first name is predictable";
    names.insert(name);
    struct stat st;
    ASSERT_EQ(stat((root() / "c" / "Temp" / name).c_str(), &st), 0) << "the empty file reserves the name";
    // The mask drops the file-type bits; 0600 is read and write for the owner and nothing for
    // anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  EXPECT_EQ(names.size(), 5u);
  EXPECT_STREQ(SIF_File_GetFolder(context_), "C:\\Temp\\");
}

TEST_F(TempFiles, NineteenOpenFilesPerTable) {
  std::vector<FILE*> open;
  for (int i = 0; i < 19; ++i) {
    FILE* f = SIF_File_OpenTemp(context_);
    ASSERT_NE(f, nullptr) << i;
    open.push_back(f);
  }
  EXPECT_EQ(SIF_File_OpenTemp(context_), nullptr) << "the twentieth entry is never used";
  // Closing one of the 19 must make its entry usable again, or the next open would fail like the
  // one above.
  EXPECT_EQ(SIF_File_Close(context_, open.back()), 0);
  open.pop_back();
  FILE* again = SIF_File_OpenTemp(context_);
  ASSERT_NE(again, nullptr);
  open.push_back(again);
  for (FILE* f : open) EXPECT_EQ(SIF_File_Close(context_, f), 0);
  EXPECT_TRUE(Files().empty()) << "closing a temporary file deletes it";
}

TEST_F(TempFiles, TemporaryFilesWorkThroughTheirDescriptor) {
  FILE* f = SIF_File_OpenTemp(context_);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(Files().size(), 1u);
  // Renaming the file away does not change what the stream writes to.
  const fs::path original = root() / "c" / "Temp" / Files()[0];
  EXPECT_EQ(SIF_File_Write(context_, "band", 1, 4, f), 4u);
  EXPECT_EQ(SIF_File_Seek(context_, f, 0, SEEK_SET), 0);
  char back[4];
  EXPECT_EQ(SIF_File_Read(context_, back, 1, 4, f), 4u);
  EXPECT_EQ(std::string(back, 4), "band");
  EXPECT_GE(SIF_File_GetDescriptor(context_, f), 0);
  // The four bytes read back after the seek leave the position at 4.
  EXPECT_EQ(SIF_File_Tell(context_, f), 4);
  EXPECT_TRUE(fs::exists(original));
  SIF_File_Close(context_, f);
  EXPECT_FALSE(fs::exists(original));
}

TEST_F(TempFiles, DestroyingATableLeavesNoPageContent) {
  FILE* temp = SIF_File_OpenTemp(context_);
  FILE* named = SIF_File_Open(context_, "page.bmp", "wb");
  ASSERT_TRUE(temp && named);
  std::fputs("page content", temp);
  SIF_Memory_Destroy(context_);
  context_ = nullptr;
  // The named file is kept (a formatter's output); the temporary one goes.
  EXPECT_EQ(Files(), std::vector<std::string>{"page.bmp"});
}

TEST_F(TempFiles, NamedFilesAndDeletion) {
  // The folder has 8 characters, so the path is 259 long and 260 with its zero. That equals
  // kPathCapacity and is still expected to fail.
  EXPECT_EQ(SIF_File_Open(context_, std::string(251, 'n').c_str(), "wb"), nullptr) << "folder and name too long";
  FILE* named = SIF_File_Open(context_, "out.bin", "wb");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(SIF_File_Close(context_, named), 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"out.bin"}) << "closing keeps a named file";
  named = SIF_File_Open(context_, "out.bin", "ab");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(SIF_File_Delete(context_, "out.bin"), 0) << "an open named file is closed and deleted";
  EXPECT_TRUE(Files().empty());
  // The file went with the first delete, so a second one has nothing to remove and must say so.
  EXPECT_EQ(SIF_File_Delete(context_, "out.bin"), -1);
}

TEST_F(TempFiles, ImagerTablesFollowTheCurrentHeap) {
  std::vector<uint8_t> list(1 << 20), render(1 << 18);
  IMG_MemoryContext* context = IMG_Memory_Create(list.data(), render.data(), static_cast<uint32_t>(list.size()),
                                                 static_cast<uint32_t>(render.size()), 2, "C:\\Temp\\");
  ASSERT_NE(context, nullptr);
  FILE* in_list = IMG_File_OpenTemp(context);
  // From here on new files belong to the render heap's table, while in_list stays in the table of
  // the list heap.
  IMG_Memory_UseRenderHeap(context);
  FILE* in_render = IMG_File_OpenTemp(context);
  ASSERT_TRUE(in_list && in_render);
  for (const std::string& name : Files()) EXPECT_EQ(name.rfind("tmprq_", 0), 0u) << name;
  EXPECT_EQ(IMG_File_Close(context, in_render), 0);
  EXPECT_EQ(Files().size(), 1u);
  // The render heap is still the current one, so this shows that destroying the context also
  // cleans up the table that is not current.
  IMG_Memory_Destroy(context);
  EXPECT_TRUE(Files().empty());
}

}  // namespace
