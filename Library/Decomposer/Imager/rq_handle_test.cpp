// The handle's life and the RQ_* job calls, with recording stages in place
// of the imager job and the edge-sink set.
#include <gtest/gtest.h>

#include "rq_names.h"
#include "testing/rq_job_fixture.h"
#include "velwin/module.h"

namespace velgfx::testing {
namespace {

class Handle : public RqJob {};

TEST_F(Handle, NullHandleFailsEveryCall) {
  RQ_PageInfo info = A4Page();
  RQ_PageSetup setup = A4Setup();
  const auto blob = Blob("x");
  EXPECT_EQ(RQ_Finalize(nullptr), -1);
  EXPECT_EQ(RQ_ErrorFinalize(nullptr), -1);
  EXPECT_EQ(RQ_StartJob(nullptr, 0), -1);
  EXPECT_EQ(RQ_EndJob(nullptr), -1);
  EXPECT_EQ(RQ_StartPage(nullptr, &info, &params_.output, &setup), -1);
  EXPECT_EQ(RQ_ShowPage(nullptr), -1);
  EXPECT_EQ(RQ_EndPage(nullptr, 0), -1);
  EXPECT_EQ(RQ_SendJobHeader(nullptr, AsBlob(blob)), -1);
  EXPECT_EQ(RQ_SendJobTrailer(nullptr, AsBlob(blob)), -1);
  EXPECT_EQ(RQ_SetAxis(nullptr, 1, 0, 0, 1, 0, 0), -1);
  EXPECT_EQ(RQ_SetColorParameter(nullptr, &params_.color), -1);
  EXPECT_TRUE(StageLog().empty()) << "nothing reached a stage";
}

TEST_F(Handle, MemorySizeQueryAndDefaults) {
  int first = 0, second = 0;
  EXPECT_EQ(RQ_GetMemSize(600, 600, &first, &second), 0);
  EXPECT_EQ(first, 0xFF0000);
  EXPECT_EQ(second, 0x500000);

  params_.init.displayListSize = params_.init.deviceHeapSize = params_.init.renderBufferSize = 0;
  RQ_Handle* handle = Initialize();
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(Logged("img.Create out=600x600 in=600x600 dl=25165824 rb=8388608"));
  EXPECT_EQ(handle->device->memory->heap->total,
            static_cast<int32_t>((8388608 - sizeof(SIF_MemoryContext) - sizeof(SIF_Heap)) / 16) - 1);
  EXPECT_EQ(handle->device->job, handle->job);
  EXPECT_EQ(RQ_ErrorFinalize(handle), 0);
}

TEST_F(Handle, PathFieldsAreReadWithinTheirLength) {
  // A field filled to its last byte need not be terminated.
  char field[RQ_PATH_CAPACITY];
  std::memset(field, 'x', sizeof field);
  char copy[RQ_PATH_CAPACITY + 1];
  RQ_CopyField(copy, field);
  EXPECT_EQ(std::strlen(copy), 260u);
  std::memset(params_.init.tempLocation, 'x', sizeof params_.init.tempLocation);
  EXPECT_EQ(Initialize(), nullptr) << "a 260-byte folder is too long for the tables";
  std::memset(params_.output.filePath, 'y', sizeof params_.output.filePath);
  SetField(params_.init.tempLocation, "C:\\Temp\\");
  EXPECT_EQ(Initialize(), nullptr) << "no file of that name can be opened";
}

TEST_F(Handle, TheLibraryExportsEveryFunctionOfTheInterface) {
  HMODULE module = LoadLibraryW(u"velgfx.dll");
  ASSERT_NE(module, nullptr);
  for (std::string_view name : kRqFunctionNames)
    EXPECT_NE(GetProcAddress(module, std::string(name).c_str()), nullptr) << name;
  FreeLibrary(module);
}

// A failure after the output, the plane files or the resource library were
// bound unbinds them all: no descriptor, file or module stays behind.
TEST_F(Handle, FailedInitializationUnbindsEverything) {
  struct Case {
    const char* what;
    void (*change)(RqParams&, StageFaults&);
  } cases[] = {
      {"resource library missing", [](RqParams& p, StageFaults&) { SetField(p.resource.path, "/nonexistent/libres.so"); }},
      {"resource library without RES_*",
       [](RqParams& p, StageFaults&) {
         SetField(p.resource.path, (velwin::testing::BinDir() / "libvelspool.so").string());
       }},
      {"edge-sink set fails", [](RqParams&, StageFaults& f) { f.failEdgeSinkCreate = true; }},
      {"imager job fails", [](RqParams&, StageFaults& f) { f.failImagerCreate = true; }},
      {"output library without SO_WriteSpool",
       [](RqParams& p, StageFaults&) { SetField(p.output.libraryPath, "velres.dll"); }},
      {"output file cannot open", [](RqParams& p, StageFaults&) { SetField(p.output.filePath, "C:\\Missing\\x.bin"); }},
  };
  for (const Case& c : cases) {
    for (bool spool : {false, true}) {
      // In library mode the file path is not used.
      if (spool && std::string(c.what) == "output file cannot open") continue;
      InstallRecordingStages();
      params_ = RenderModuleParams();
      if (spool) SetField(params_.output.libraryPath, "velspool.dll");
      c.change(params_, Faults());
      const int before = OpenDescriptors();
      EXPECT_EQ(Initialize(), nullptr) << c.what;
      EXPECT_EQ(OpenDescriptors(), before) << c.what;
      EXPECT_TRUE(TempFiles().empty()) << c.what;
      EXPECT_EQ(GetModuleHandleA("velspool.dll"), nullptr) << c.what;
      EXPECT_EQ(GetModuleHandleA("velres.dll"), nullptr) << c.what;
      const int made = CountLogged("es.Create") - (Faults().failEdgeSinkCreate ? 1 : 0);
      EXPECT_EQ(CountLogged("es.Destroy"), made) << c.what;
    }
  }
}

TEST_F(Handle, JobHeaderAtOnceTrailerAtTheEnd) {
  RQ_Handle* handle = Initialize();
  ASSERT_NE(handle, nullptr);
  const auto header = Blob("\x1b%-12345X@PJL JOB\r\n");
  const auto first_trailer = Blob("old trailer");
  const auto trailer = Blob("\x1b%-12345X@PJL EOJ\r\n\x1b%-12345X");
  EXPECT_EQ(RQ_SendJobHeader(handle, AsBlob(header)), 0);
  EXPECT_EQ(RQ_SendJobTrailer(handle, AsBlob(first_trailer)), 0);
  EXPECT_EQ(RQ_SendJobTrailer(handle, AsBlob(trailer)), 0) << "a second trailer replaces the first";
  EXPECT_EQ(Read("job.bin"), "\x1b%-12345X@PJL JOB\r\n") << "the header is written at once";
  EXPECT_EQ(RQ_StartJob(handle, 0), 0);
  for (int page = 0; page < 2; ++page) {
    RQ_PageInfo info = A4Page();
    RQ_PageSetup setup = A4Setup();
    ASSERT_EQ(RQ_StartPage(handle, &info, &params_.output, &setup), 0);
    EXPECT_EQ(info.colorFlag, 2) << "the library stores 2 in the caller's record";
    EXPECT_EQ(RQ_SetColorParameter(handle, &params_.color), 0);
    EXPECT_EQ(RQ_ShowPage(handle), 0);
    EXPECT_EQ(RQ_EndPage(handle, 0), 0);
  }
  EXPECT_EQ(RQ_EndJob(handle), 0);
  std::string expected = "\x1b%-12345X@PJL JOB\r\n";
  for (int page = 1; page <= 2; ++page)
    for (int plane = 0; plane < 5; ++plane) expected += PlaneBytes(page, plane);
  expected += "\x1b%-12345X@PJL EOJ\r\n\x1b%-12345X";
  EXPECT_EQ(RQ_Finalize(handle), 0);
  EXPECT_EQ(Read("job.bin"), expected);
  EXPECT_TRUE(TempFiles().empty()) << "the plane files go with the handle";
}

TEST_F(Handle, JobCallsReachBothStagesInOrder) {
  RQ_Handle* handle = Initialize();
  ASSERT_NE(handle, nullptr);
  StageLog().clear();
  EXPECT_EQ(RQ_StartJob(handle, 3), -1) << "the imager refuses pattern mode 3";
  EXPECT_EQ(StageLog(), (std::vector<std::string>{"es.StartJob second=-1", "img.StartJob 3"}))
      << "after the edge-sink set has started its job";
  StageLog().clear();
  EXPECT_EQ(RQ_EndJob(handle), 0) << "no trailer: the imager job's answer";
  EXPECT_EQ(StageLog(), (std::vector<std::string>{"es.EndJob", "img.EndJob"}));
  RQ_Finalize(handle);
}

}  // namespace
}  // namespace velgfx::testing
