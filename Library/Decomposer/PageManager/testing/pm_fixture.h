#pragma once
// A page manager over a real imager memory context, in a system root of its
// own (the raster manager's image file is a temp file there).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "PageManager/clip/pm_clip_manager.h"
#include "PageManager/testing/pm_dl_dump.h"
#include "PageManager/dlist/pm_dl_generator.h"
#include "PageManager/pm_types.h"
#include "Imager/src/memory/img_memory.h"
#include "velwin/testing/temp_root.h"

namespace pm_testing {

class PageTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root() / "c" / "Temp");
    list_.resize(24u << 20);
    render_.resize(1u << 20);
    memory_ = IMG_Memory_Create(list_.data(), render_.data(), static_cast<uint32_t>(list_.size()),
                                static_cast<uint32_t>(render_.size()), 2, "C:\\Temp\\");
    ASSERT_NE(memory_, nullptr);
  }
  void TearDown() override {
    if (pm_) {
      EXPECT_EQ(PM_PageManager_Destroy(pm_), 0);
    }
    IMG_Memory_Destroy(memory_);
  }
  // A page manager for pages up to maxWidth x maxHeight (resolution 1, so
  // one pixel more each way), and a page of the given size started on it.
  void Open(int32_t width, int32_t height, int32_t maxWidth = 400, int32_t maxHeight = 400) {
    pm_ = PM_PageManager_Create(memory_, &renderer_, nullptr, 1, 1, maxWidth, maxHeight, 33);
    ASSERT_NE(pm_, nullptr);
    const int32_t colourMode[4] = {3, 4, 2, 1};
    ASSERT_EQ(PM_PageManager_StartPage(pm_, width, height, 0, colourMode), 0);
    width_ = width;
    height_ = height;
  }
  PM_ClipManager* Clip() const { return pm_->clip; }
  PM_DLGenerator* Generator() const { return static_cast<PM_DLGenerator*>(pm_->generator->state); }
  const PM_DLPage* EndPage() {
    PM_DLPage* page = nullptr;
    EXPECT_EQ(PM_PageManager_EndPage(pm_, &page), 0);
    return page;
  }
  // The current clip as covered pixels.
  Coverage ClipCoverage() const {
    Coverage c(width_, height_);
    const PM_ClipFigure& f = pm_->clip->clip;
    if (f.kind == PM_FIGURE_RECT) {
      for (int32_t y = f.rect.firstRow; y <= f.rect.lastRow; ++y) c.SetSpan(y, f.rect.firstColumn, f.rect.lastColumn);
    }
    if (f.kind == PM_FIGURE_FREE) {
      for (int32_t y = 0; y < height_; ++y)
        for (const PM_Node* n = f.rows[y]; n; n = n->next) c.SetSpan(y, n->first, n->last);
    }
    return c;
  }
  std::vector<uint8_t> list_, render_;
  IMG_MemoryContext* memory_ = nullptr;
  PM_PageManager* pm_ = nullptr;
  int renderer_ = 0;
  int32_t width_ = 0, height_ = 0;
};

}  // namespace pm_testing
