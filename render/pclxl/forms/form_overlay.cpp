/*
 * Turns form files into overlay streams or raw output. Each file is read whole, adapted by
 * XlCopyFormBytes and, only when that succeeds with data, defined as a named stream and executed
 * between PushGS and PopGS. FormOverlayBeforePage leaves the form's size in the job record and
 * FormOverlayOnPage decides by it, so the first must run before the second on each page. Single
 * encoder results are mostly not looked at; XlStreamStatus reports a failed write at the end of a
 * sequence.
 */
#include "pclxl/forms/form_overlay.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_operators.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/forms/form_copier.h"
#include "pclxl/forms/form_paths.h"
#include "pclxl/job/pages/page_flow.h"
#include "pclxl/output/stream_writers.h"
#include "velwin/files.h"

namespace {


// Larger files are no page of drawing; reading them whole is refused.
constexpr uint32_t kFormFileLimit = 64u << 20;

bool ReadWholeFile(const WCHAR* path, std::vector<uint8_t>* bytes) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  // GetFileSize returns only the low 32 bits, so a file of 4 GB and 10 bytes would pass as 10
  // bytes if `high` were not checked.
  bool ok = size != INVALID_FILE_SIZE && high == 0 && size <= kFormFileLimit;
  if (ok) {
    bytes->resize(size);
    DWORD read = 0;
    // An empty file succeeds with no bytes, which is why callers also test the copied form for
    // emptiness. A short read fails.
    ok = size == 0 || (ReadFile(file, bytes->data(), size, &read, nullptr) && read == size);
  }
  CloseHandle(file);
  return ok;
}

int WriteStreamName(XlDevData* dev, const char* name = kFormStreamName) {
  return XlWriteAttr(dev, kXlAttrStreamName, [&] {
    // The length leaves out the terminating null, 5 for "MACRO", and must fit 16 bits.
    return XlWriteUByteArrayLong(dev, static_cast<uint16_t>(std::strlen(name)), reinterpret_cast<const BYTE*>(name));
  });
}

// The definition is written whole: the form was checked and adapted
// before its first byte, so the declared length is the length sent.
int DefineStream(XlDevData* dev, const char* name, const std::vector<uint8_t>& bytes) {
  // One size serves both the StreamDataLength attribute and the embedded data, so the two cannot
  // differ.
  const auto size = static_cast<uint32_t>(bytes.size());
  WriteStreamName(dev, name);
  XlWriteOperator(dev, kXlOpBeginStream);
  XlWriteAttr(dev, kXlAttrStreamDataLength, [&] { return XlWriteUInt32(dev, size); });
  XlWriteOperator(dev, kXlOpReadStream);
  XlWriteEmbeddedData(dev, size, bytes.data());
  XlWriteOperator(dev, kXlOpEndStream);
  return XlStreamStatus(dev);
}

int ExecuteStream(XlDevData* dev, const char* name) {
  // The form may move the origin, change the scale or set colours; PopGS undoes that, so the
  // page's own drawing starts from the state it had.
  XlWriteOperator(dev, kXlOpPushGS);
  WriteStreamName(dev, name);
  XlWriteOperator(dev, kXlOpExecStream);
  XlWriteOperator(dev, kXlOpPopGS);
  return XlStreamStatus(dev);
}

int Comment(XlDevData* dev, const char* prefix, int value) {
  // Each prefix has 10 characters and an int at most 11, so with the null 22 bytes are enough. The
  // text also stays under the 32 bytes beyond which the copier ignores a resolution comment.
  char text[32];
  std::snprintf(text, sizeof text, "%s%d", prefix, value);
  return SendPclXlComment(dev, text);
}

}  // namespace

int CopyFormFile(XlDevData* dev, const WCHAR* path, uint32_t* bytes, int32_t* colourMode, int32_t resolutionX,
                 int32_t resolutionY, bool rotate) {
  if (bytes != nullptr) *bytes = 0;
  if (colourMode != nullptr) *colourMode = 0;
  std::vector<uint8_t> form;
  if (path == nullptr || !ReadWholeFile(path, &form)) return 0;
  XlFormAdaptation adaptation;
  adaptation.jobResolutionX = resolutionX;
  adaptation.jobResolutionY = resolutionY;
  adaptation.rotate = rotate;
  const XlFormCopy copy = XlCopyFormBytes(form, adaptation);
  if (copy.status != XlFormCopyStatus::kComplete) return 0;
  if (bytes != nullptr) *bytes = static_cast<uint32_t>(copy.bytes.size());
  if (colourMode != nullptr) *colourMode = copy.colourMode;
  if (dev != nullptr && !copy.bytes.empty() &&
      PutStreamBlock(XlOutputState(dev), static_cast<DWORD>(copy.bytes.size()), copy.bytes.data()) < 0)
    return 0;
  return 1;
}

int DefineFormOverlay(XlDevData* dev, bool mayDefine, uint32_t* formSize, int32_t* colourMode) {
  if (formSize != nullptr) *formSize = 0;
  if (colourMode != nullptr) *colourMode = 0;
  if (dev == nullptr || !FormOverlayOn(dev)) return 0;
  // A name with a drive or folder could point anywhere: it is refused and
  // the overlay is empty, as for a form that cannot be used.
  const std::u16string name = FormOverlayName(dev);
  if (!IsPlainFormName(name)) return 0;
  const std::u16string path = ResolveFormPath(name, dev);
  // A plain name can still yield no path, for instance when the whole path would have 261
  // characters. That is an error, while a missing or malformed form just gives no overlay.
  if (path.empty()) return -1;
  std::vector<uint8_t> form;
  if (!ReadWholeFile(path.c_str(), &form)) return 0;
  XlFormAdaptation adaptation;
  adaptation.jobResolutionX = dev->xlJob.resolutionX;
  adaptation.jobResolutionY = dev->xlJob.resolutionY;
  const XlFormCopy copy = XlCopyFormBytes(form, adaptation);
  if (copy.status != XlFormCopyStatus::kComplete || copy.bytes.empty()) return 0;
  const auto size = static_cast<uint32_t>(copy.bytes.size());
  // Reported before `mayDefine` is looked at: later pages define nothing but still need a size
  // other than 0 to execute the stream. The size also stays set when the definition fails.
  if (formSize != nullptr) *formSize = size;
  if (colourMode != nullptr) *colourMode = copy.colourMode;
  if (!mayDefine) return 0;
  return DefineStream(dev, kFormStreamName, copy.bytes);
}

int ExecuteFormOverlay(XlDevData* dev) {
  if (dev == nullptr) return -1;
  return ExecuteStream(dev, kFormStreamName);
}

int DrawFormFile(XlDevData* dev, const WCHAR* path, const char* streamName) {
  if (dev == nullptr || path == nullptr || streamName == nullptr) return -1;
  std::vector<uint8_t> form;
  if (!ReadWholeFile(path, &form)) return -1;
  XlFormAdaptation adaptation;
  adaptation.jobResolutionX = dev->xlJob.resolutionX;
  adaptation.jobResolutionY = dev->xlJob.resolutionY;
  const XlFormCopy copy = XlCopyFormBytes(form, adaptation);
  if (copy.status != XlFormCopyStatus::kComplete || copy.bytes.empty()) return -1;
  // The result can be dropped because a failed write stays recorded, and ExecuteStream returns
  // that same status.
  DefineStream(dev, streamName, copy.bytes);
  return ExecuteStream(dev, streamName);
}

int WriteFormComments(XlDevData* dev, int colourKind) {
  if (dev == nullptr) return -1;
  const int mode = colourKind == kXlPageMonochrome || colourKind == kXlPageColour ? colourKind : 0;
  Comment(dev, "FormResoX=", dev->xlJob.resolutionX);
  Comment(dev, "FormResoY=", dev->xlJob.resolutionY);
  Comment(dev, "ColorMode=", mode);
  return XlStreamStatus(dev);
}

int FormOverlayBeforePage(XlDevData* dev) {
  if (dev == nullptr) return -1;
  // With the sheet count at 0 the stream is defined; from 1 on the form is read and measured again
  // but not sent a second time.
  const bool mayDefine = !dev->jobSettings.booklet && dev->jobPage.sheetCount == 0;
  return DefineFormOverlay(dev, mayDefine, &dev->xlJob.formSize, &dev->xlJob.formColourMode);
}

int FormOverlayOnPage(XlDevData* dev) {
  if (dev == nullptr) return -1;
  // A size of 0 means no usable form and so no "MACRO" in the stream; executing it would name a
  // stream that was never defined.
  if (dev->xlJob.formSize == 0 || dev->jobSettings.booklet || (dev->jobPage.jobFlags & kJobBlankPage) ||
      !FormOverlayOn(dev))
    return 0;
  return ExecuteFormOverlay(dev);
}
