#pragma once
// The check of the selected watermark that the watermark tabs run each time
// they come to the front: a watermark that arrived with a set of settings
// (a DEVMODE, a favourite) and that this user and model lack is registered
// as a user watermark or dropped; a changed user watermark is kept or put
// back, as the user answers.
#include <string>

#include "model/datamgr/data_mgr.h"

namespace Qvpf {

// Message texts of the check.
enum : UINT {
  kTextWatermarkAddedTitle = 4063,
  kTextWatermarkAdded = 4064,
  kTextWatermarkDroppedTitle = 4065,
  kTextWatermarkDropped = 4066,
};

// Whether a name that came from outside may become a user watermark: not
// empty, no control character, within the feature's "*MaxLength:" and the
// user store's key-name rules.
bool IsAcceptableWatermarkName(IDataMgr* data, const std::u16string& name);

void CheckSelectedWatermark(IDataMgr* data, HWND owner);

}  // namespace Qvpf
