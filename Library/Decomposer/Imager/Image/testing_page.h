#pragma once
// A page interface that records what brushes and bitmap shapes hand it,
// over a real imager heap, for the tests of this folder.
#include <cstdio>
#include <string>
#include <vector>

#include "Imager/img_protocol.h"
#include "Imager/src/memory/img_memory.h"

namespace velgfx::testing {

inline constexpr IMG_Matrix kIdentity{1, 0, 0, 1, 0, 0};

class RecordingPage {
 public:
  RecordingPage();
  ~RecordingPage();
  RecordingPage(const RecordingPage&) = delete;
  RecordingPage& operator=(const RecordingPage&) = delete;

  IMG_Context* context() { return &context_; }
  IMG_PageInterface* pi() { return &pi_; }
  IMG_TagFilter* filter() { return &filter_; }
  int32_t Opened() const { return filter_.beginCount; }
  int32_t Closed() const { return filter_.endCount; }

  // What arrived.
  IMG_PatternDescriptor pattern{};
  std::vector<uint8_t> patternData;
  IMG_BitmapRecord bitmap{};
  std::vector<uint8_t> bitmapData;
  IMG_OneBitBitmap glyph{};
  IMG_ImageDescriptor image{};
  std::vector<uint8_t> imageBlock;  // the answer block: table and pixels
  std::vector<std::string> calls;
  // Answers: a file instead of a block; a failing start.
  bool answerWithFile = false;
  bool failStart = false;
  FILE* imageFile = nullptr;

 private:
  std::vector<uint8_t> list_, render_;
  IMG_Context context_{};
  IMG_PageInterface pi_{};
  IMG_TagFilter filter_{};
};

}  // namespace velgfx::testing
