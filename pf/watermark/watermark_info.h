#pragma once
// The fourteen wm* features of a device model gathered into one
// WatermarkSettings record, and such a record written back into them.
#include <string>

#include "model/manager/device_model_mgr.h"
#include "watermark/watermark_settings.h"

namespace Qvpf {

class CWatermarkInfo {
 public:
  // The manager is not owned. A new object's record is all zero.
  explicit CWatermarkInfo(IDeviceModelMgr* manager);
  virtual ~CWatermarkInfo();

  // Reads the features into the record; false at the first step that fails,
  // with the fields read before it kept.
  bool Load();
  // Load, then the whole record into *out; *out is untouched on failure.
  bool GetSettings(WatermarkSettings* out);
  // Makes every write whatever became of the others; true when at least
  // one of them succeeded.
  bool Save();

  WatermarkSettings record{};

 private:
  bool FormatTimeStamp();
  IDeviceModelMgr* manager_;
};

// Copies at most capacity - 1 units of the text and clears the rest of the
// field, so that the field always ends in NUL.
void CopyWmText(std::u16string_view text, WCHAR* field, size_t capacity);

}  // namespace Qvpf
