// Output writers, plane file streams and stream sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sif_streams.h"
#include "velwin/testing/temp_root.h"

namespace {

namespace fs = std::filesystem;

// Capture is passed as a plain function pointer and cannot carry state of its own, so what it
// received is kept in these globals. SetUp resets all three before each test.
std::string g_written;
int g_calls = 0;
bool g_fail = false;

// Stands in for the device: non-zero means success, and the count goes back through written. The
// call is counted before the failure check, and a failed call leaves both g_written and the count
// untouched.
int Capture(void*, const char* data, unsigned length, int* written) {
  ++g_calls;
  if (g_fail) return 0;
  g_written.append(data, length);
  *written = static_cast<int>(length);
  return 1;
}

class Streams : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    fs::create_directories(root() / "c" / "Out");
    block_.resize(1 << 20);
    memory_ = SIF_Memory_Create(block_.data(), static_cast<uint32_t>(block_.size()), 1, "C:\\Out\\");
    ASSERT_NE(memory_, nullptr);
    g_written.clear();
    g_calls = 0;
    g_fail = false;
  }
  void TearDown() override { SIF_Memory_Destroy(memory_); }
  std::string Read(const std::string& name) {
    std::ifstream in(root() / "c" / "Out" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A write and a read set over n plane files holding "plane i" n times.
  void MakePlanes(int n, SIF_StreamSet** write, SIF_StreamSet** read, const std::string& stem = "plane") {
    std::vector<SIF_FileStream*> writers, readers;
    for (int i = 0; i < n; ++i) {
      const std::string path = "C:\\Out\\" + stem + std::to_string(i);
      writers.push_back(SIF_WriteFileStream_Create(memory_, path.c_str()));
      readers.push_back(SIF_ReadFileStream_Create(memory_, path.c_str()));
    }
    *write = SIF_StreamSet_Create(memory_, writers.data(), n, false);
    *read = SIF_StreamSet_Create(memory_, readers.data(), n, true);
    // A failed ASSERT in a helper returns from MakePlanes only; the calling test carries on, so
    // later failures may just be the aftermath.
    ASSERT_EQ((*write)->ops->setInUse(*write, n), 0);
    ASSERT_EQ((*read)->ops->setInUse(*read, n), 0);
    ASSERT_EQ((*write)->ops->openAll(*write), 0);
    for (int i = 0; i < n; ++i) {
      // Written once per file; for i = 1 the text is "plane 1;", 8 bytes, which the size checks
      // rely on.
      std::string bytes = "plane " + std::to_string(i) + ";";
      ASSERT_EQ((*write)->ops->transferOne(*write, i, bytes.data(), static_cast<int32_t>(bytes.size())), 0);
    }
    // The files are closed so that their contents are complete before anyone reads them; the read
    // set is left unopened.
    ASSERT_EQ((*write)->ops->closeAll(*write), 0);
  }
  std::vector<uint8_t> block_;
  SIF_MemoryContext* memory_ = nullptr;
};

TEST_F(Streams, DirectWriterCopiesPlanesInChunks) {
  SIF_OutputWriter* writer = SIF_DirectWriter_Create(memory_, Capture, 7, 2);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->ops->getCallback(writer), &Capture);
  EXPECT_EQ(writer->ops->getHandle(writer), 7u);
  SIF_StreamSet *write, *read;
  MakePlanes(2, &write, &read);
  // A plane larger than one chunk goes out in pieces of at most 65536.
  SIF_FileStream* big = write->ops->stream(write, 1);
  // Opening the stream again starts its file afresh, so the text MakePlanes wrote is gone from the
  // output expected below.
  ASSERT_EQ(big->ops->open(big), 0);
  std::string large(65536 + 100, 'x');
  ASSERT_EQ(big->ops->transfer(big, large.data(), static_cast<int32_t>(large.size())), static_cast<int32_t>(large.size()));
  EXPECT_EQ(big->ops->size(big), static_cast<int32_t>(large.size()));
  big->ops->close(big);
  EXPECT_EQ(writer->ops->outputSet(writer, read), 0);
  EXPECT_EQ(g_written, "plane 0;" + large);
  // One call for the 8 bytes of plane 0, then two for the 65636 bytes of plane 1: 65536 and 100.
  EXPECT_EQ(g_calls, 3);

  SIF_WriteRecord record{"header", 6};
  EXPECT_EQ(writer->ops->control(writer, SIF_WRITER_WRITE, &record), 0);
  EXPECT_EQ(writer->ops->control(writer, 9, &record), -1);
  g_fail = true;
  EXPECT_EQ(writer->ops->control(writer, SIF_WRITER_WRITE, &record), -1) << "a failed write is not retried";
  EXPECT_EQ(writer->ops->outputSet(writer, read), -1);
  writer->ops->destroy(writer);
}

TEST_F(Streams, PageWriterMovesPlaneFilesToTheirNames) {
  SIF_OutputWriter* writer = SIF_PageWriter_Create(memory_, Capture, ~0ull, 3, "C:\\Out\\job-1");
  ASSERT_NE(writer, nullptr);
  SIF_StreamSet *write, *read;
  MakePlanes(3, &write, &read);
  // A final name is prefix, part, a dot and extension: C:\Out\job-1 with _k and bin gives
  // job-1_k.bin. A null part adds nothing, so plane 2 becomes job-1.raw.
  const char* parts[] = {"_k", "_c", nullptr};
  const char* extensions[] = {"bin", "bin", "raw"};
  SIF_NameRecord names{parts, extensions};
  ASSERT_EQ(writer->ops->control(writer, SIF_WRITER_SET_NAMES, &names), 0);
  ASSERT_EQ(writer->ops->outputSet(writer, read), 0);
  EXPECT_EQ(Read("job-1_k.bin"), "plane 0;");
  EXPECT_EQ(Read("job-1_c.bin"), "plane 1;");
  EXPECT_EQ(Read("job-1.raw"), "plane 2;");
  EXPECT_FALSE(fs::exists(root() / "c" / "Out" / "plane0"));

  // A taken target is replaced; without names the file is prefix + ".".
  MakePlanes(1, &write, &read, "again");
  ASSERT_EQ(writer->ops->control(writer, SIF_WRITER_SET_PREFIX, const_cast<char*>("C:\\Out\\job-1_k")), 0);
  SIF_NameRecord none{nullptr, nullptr};
  writer->ops->control(writer, SIF_WRITER_SET_NAMES, &none);
  {
    // The temporary stream is destroyed at the end of the statement, so the old file is closed
    // before outputSet replaces it.
    std::ofstream(root() / "c" / "Out" / "job-1_k.") << "old";
  }
  ASSERT_EQ(writer->ops->outputSet(writer, read), 0);
  EXPECT_EQ(Read("job-1_k."), "plane 0;");

  // A final name that does not fit the writer's buffer fails.
  MakePlanes(1, &write, &read, "long");
  // The prefix has 7 + 255 = 262 characters even before the dot is added; the case depends on
  // RQ_PATH_CAPACITY being too small for that.
  const std::string prefix = "C:\\Out\\" + std::string(255, 'p');
  ASSERT_EQ(writer->ops->control(writer, SIF_WRITER_SET_PREFIX, const_cast<char*>(prefix.c_str())), 0);
  EXPECT_EQ(writer->ops->outputSet(writer, read), -1);
  EXPECT_TRUE(fs::exists(root() / "c" / "Out" / "long0")) << "the plane file stays where it was";
  writer->ops->destroy(writer);
}

TEST_F(Streams, SetsCheckTheirIndexesAndStreamsDeleteTheirFiles) {
  SIF_StreamSet *write, *read;
  MakePlanes(2, &write, &read);
  EXPECT_EQ(write->ops->count(write), 2);
  EXPECT_EQ(write->ops->setInUse(write, 3), -1);
  EXPECT_EQ(write->ops->inUse(write), 2) << "a refused count changes nothing";
  EXPECT_EQ(write->ops->stream(write, 2), nullptr);
  EXPECT_EQ(write->ops->transferOne(write, 5, nullptr, 0), -1);
  int32_t sizes[2];
  // The write set was closed in MakePlanes and still reports 8 bytes for plane 0, so a size can be
  // asked for after closing.
  EXPECT_EQ(write->ops->sizes(write, sizes), 0);
  EXPECT_EQ(sizes[0], 8);
  ASSERT_EQ(read->ops->openAll(read), 0);
  EXPECT_EQ(read->ops->sizes(read, sizes), 0);
  EXPECT_EQ(sizes[1], 8) << "a read stream measures its file when opened";
  const char* path = nullptr;
  SIF_FileStream* reader = read->ops->stream(read, 0);
  EXPECT_EQ(reader->ops->query(reader, 0, &path), 0);
  EXPECT_STREQ(path, "C:\\Out\\plane0");
  EXPECT_EQ(reader->ops->query(reader, 1, &path), -1);
  read->ops->closeAll(read);
  // The reader goes first so that its effect on the file is seen before the writer's destroy
  // removes it. The sets are destroyed after the loop because the streams are looked up through
  // them.
  for (int i = 0; i < 2; ++i) {
    read->ops->stream(read, i)->ops->destroy(read->ops->stream(read, i));
    EXPECT_TRUE(fs::exists(root() / "c" / "Out" / ("plane" + std::to_string(i)))) << "read streams keep files";
    write->ops->stream(write, i)->ops->destroy(write->ops->stream(write, i));
    EXPECT_FALSE(fs::exists(root() / "c" / "Out" / ("plane" + std::to_string(i))));
  }
  write->ops->destroy(write);
  read->ops->destroy(read);
}

TEST_F(Streams, WriteStreamsDoNotFollowAPlantedLink) {
  SIF_FileStream* stream = SIF_WriteFileStream_Create(memory_, "C:\\Out\\plane");
  fs::create_directories(root() / "c" / "Secret");
  const fs::path target = root() / "c" / "Secret" / "file";
  { std::ofstream(target) << "keep"; }
  // The link appears after the stream was created and before it is opened, so it is open that has
  // to deal with it.
  fs::create_symlink(target, root() / "c" / "Out" / "plane");
  ASSERT_EQ(stream->ops->open(stream), 0) << "the link is removed, a fresh file made";
  std::string bytes = "page";
  stream->ops->transfer(stream, bytes.data(), 4);
  stream->ops->close(stream);
  // Read by its own path: had the write gone through the link, the four bytes would now be "page"
  // instead of "keep".
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  EXPECT_EQ(stream->ops->destroy(stream), 0);
}

}  // namespace
