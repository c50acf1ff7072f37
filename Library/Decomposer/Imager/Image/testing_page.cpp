/*
 * Every callback is a lambda without captures that finds its RecordingPage through the interface's
 * reserved pointer, copies what it was handed and appends a line to calls. The image starts also
 * answer, giving the caller a block or a temporary file to write into. Imager memory lies over two
 * vectors owned by the page, so it has to be destroyed before they go.
 */
#include "testing_page.h"

#include <cstring>

namespace velgfx::testing {
namespace {

RecordingPage* Self(IMG_PageInterface* pi) { return static_cast<RecordingPage*>(pi->reserved); }

}  // namespace

RecordingPage::RecordingPage() : list_(1 << 22), render_(1 << 20) {
  context_.memory = IMG_Memory_Create(list_.data(), render_.data(), uint32_t(list_.size()), uint32_t(render_.size()), 2,
                                      "/tmp/");
  pi_.reserved = this;
  pi_.context = &context_;
  pi_.setPattern = [](IMG_PageInterface* pi, const IMG_PatternDescriptor* d) {
    RecordingPage* p = Self(pi);
    p->pattern = *d;
    // The descriptor copy is shallow, so the bytes are copied apart and can be checked after the
    // caller's buffer is gone.
    p->patternData.assign(d->data, d->data + d->dataSize);
    p->calls.push_back("setPattern");
    return 0;
  };
  pi_.bitmap = [](IMG_PageInterface* pi, IMG_BitmapRecord* b, int32_t addX, int32_t addY) {
    RecordingPage* p = Self(pi);
    p->bitmap = *b;
    p->bitmapData.assign(b->data, b->data + b->size);
    p->calls.push_back("bitmap " + std::to_string(addX) + " " + std::to_string(addY));
    return 0;
  };
  pi_.oneBitBitmap = [](IMG_PageInterface* pi, IMG_OneBitBitmap* b) {
    Self(pi)->glyph = *b;
    Self(pi)->calls.push_back("oneBitBitmap");
    return 0;
  };
  pi_.startImage = [](IMG_PageInterface* pi, IMG_ImageDescriptor* d, int32_t, int32_t) {
    RecordingPage* p = Self(pi);
    p->calls.push_back("startImage");
    // The call is logged before the refusal, so a test sees the attempt while image and imageBlock
    // keep their earlier contents.
    if (p->failStart) return -1;
    const size_t bytesPerPixel = d->format == 0 ? 3 : 1;
    const size_t table = d->format == 0 ? 0 : 768;
    // Format 1 packs eight pixels to a byte and rounds each row up: 10 by 4 pixels take 2 * 4 = 8
    // bytes, after the 768 of the table.
    const size_t pixels =
        d->format == 1 ? size_t((d->sourceWidth + 7) / 8) * size_t(d->sourceHeight) : bytesPerPixel * size_t(d->sourceWidth) * size_t(d->sourceHeight);
    // With a file the block holds just the table, which for format 0 leaves it empty and the
    // buffer null. Bytes the caller never writes stay 0xCD.
    p->imageBlock.assign(p->answerWithFile ? table : table + pixels, 0xCD);
    d->buffer = p->imageBlock.empty() ? nullptr : p->imageBlock.data();
    if (p->answerWithFile) {
      p->imageFile = std::tmpfile();
      d->file = p->imageFile;
    }
    d->done = p->answerWithFile ? 0 : 1;
    // Copied last, so that image also shows the buffer, file and done values given as the answer.
    p->image = *d;
    return 0;
  };
  // Image masks: one coverage byte a pixel, no colour table.
  pi_.startImageMask = [](IMG_PageInterface* pi, IMG_ImageDescriptor* d, int32_t, int32_t) {
    RecordingPage* p = Self(pi);
    p->calls.push_back("startImageMask");
    if (p->failStart) return -1;
    p->imageBlock.assign(p->answerWithFile ? 0 : size_t(d->sourceWidth) * size_t(d->sourceHeight), 0xCD);
    d->buffer = p->imageBlock.empty() ? nullptr : p->imageBlock.data();
    if (p->answerWithFile) {
      p->imageFile = std::tmpfile();
      d->file = p->imageFile;
    }
    // Unlike startImage, a mask reports done as 1 even when it answers with a file.
    d->done = 1;
    p->image = *d;
    return 0;
  };
  pi_.endImageMask = [](IMG_PageInterface* pi) {
    Self(pi)->calls.push_back("endImageMask");
    return 0;
  };
  pi_.endImage = [](IMG_PageInterface* pi) {
    Self(pi)->calls.push_back("endImage");
    return 0;
  };
  pi_.setPaint = [](IMG_PageInterface* pi, int32_t kind) {
    Self(pi)->calls.push_back("setPaint " + std::to_string(kind));
    return 0;
  };
  pi_.endObject = [](IMG_PageInterface* pi) {
    Self(pi)->calls.push_back("endObject");
    return 0;
  };
  filter_ = IMG_TagFilter{&context_, &pi_, nullptr,
                          [](IMG_TagFilter*, const IMG_ObjectDescriptor* d, int32_t* tag) {
                            *tag = d->kind;
                            return 0;
                          },
                          0, 0, 0, 0, 0};
}

RecordingPage::~RecordingPage() {
  if (imageFile) std::fclose(imageFile);
  // The destructor body runs before the members are destroyed, so list_ and render_ still back
  // this memory here.
  IMG_Memory_Destroy(context_.memory);
}

}  // namespace velgfx::testing
