// The page composer and the output state as a job starts them, on a fresh
// machine with a fake plug-in.
#include "module/job/document_objects.h"

#include <gtest/gtest.h>

#include "module/context/work_files.h"
#include "module/graphics/page_composer.h"
#include "module/job/temp_file_registry.h"
#include "module/output/output_state.h"
#include "module/testing/fake_velrender.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/testing/temp_root.h"

namespace {

class DocumentObjects : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    devdata_.output.state.reset(new OutputState());
  }
  FakeVelrender plugin_;
  DEVDATA devdata_;
};

TEST_F(DocumentObjects, PageComposer) {
  plugin_.SetValue(8205, 0x03000100);
  ASSERT_EQ(CreatePageComposer(&devdata_, 7), 0);
  const PageComposer* composer = devdata_.output.composer.get();
  ASSERT_NE(composer, nullptr);
  EXPECT_EQ(composer->output, devdata_.output.state.get());
  EXPECT_EQ(composer->fontStream, 7);
  EXPECT_EQ(composer->state, 1);
  EXPECT_EQ(composer->cache.valid, 1);
  EXPECT_TRUE(composer->cache.rasterPattern.bytes.empty());
  EXPECT_EQ(composer->systemGeneration, 3);
  EXPECT_EQ(composer->fontOptions, 0x03000100);
  // No font stream: no composer, and the document start fails with it.
  EXPECT_EQ(CreatePageComposer(&devdata_, 0), -1);
  EXPECT_EQ(devdata_.output.composer, nullptr);
  EXPECT_EQ(CreatePageComposer(nullptr, 7), -1);
}

TEST_F(DocumentObjects, OutputForJob) {
  const HANDLE printer = reinterpret_cast<HANDLE>(0x42);
  EXPECT_EQ(InitOutputForJob(&devdata_, nullptr), -1);
  DEVDATA noOutput;
  EXPECT_EQ(InitOutputForJob(&noOutput, printer), -1);

  // A file a crashed job left is gone once the next job starts.
  SetTempFileRegistryBase(u"Software\\Corvus Test\\Driver Data\\");
  WCHAR stale[MAX_PATH] = {};
  ASSERT_EQ(CreateTempFileName(stale), 1);
  ASSERT_EQ(RegisterTempFile(stale), 0);
  devdata_.jobPage.pageStoreState = 0x8001;
  devdata_.output.state->storedPageCount = 3;
  ASSERT_EQ(InitOutputForJob(&devdata_, printer), 0);
  EXPECT_EQ(GetFileAttributesW(stale), INVALID_FILE_ATTRIBUTES);
  const OutputState& state = *devdata_.output.state;
  EXPECT_EQ(state.printer, printer);
  EXPECT_EQ(state.mode, kOutputDirect);
  EXPECT_EQ(state.storedPageCount, 0);
  EXPECT_EQ(state.spool.file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(devdata_.jobPage.pageStoreState, 0u);
  // A machine with no earlier job has nothing to clean; the job goes on.
  SetTempFileRegistryBase(u"Software\\Nobody\\");
  devdata_.output.state->mode = kOutputNone;
  EXPECT_EQ(InitOutputForJob(&devdata_, printer), 0);
}

}  // namespace
