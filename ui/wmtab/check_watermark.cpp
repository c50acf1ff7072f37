/*
 * Compares the current wmName with the watermark list and ends in one of three ways: a listed name
 * is at most asked about, an unlisted one is saved under its own name, or the selection is
 * emptied. The name rules are tested only while the list has room, and a failed save ends like a
 * refused name.
 */
#include "check_watermark.h"

#include <algorithm>
#include <cstdlib>

#include "constraint/message/numbered.h"
#include "constraint/message/numbered_more.h"
#include "watermark/watermark_list.h"
#include "watermark/watermark_userdef.h"

namespace Qvpf {

bool IsAcceptableWatermarkName(IDataMgr* data, const std::u16string& name) {
  if (!IsValidWatermarkKeyName(name)) return false;
  if (std::any_of(name.begin(), name.end(), [](char16_t c) { return c < 0x20 || c == 0x7f; })) return false;
  std::vector<std::string> limit;
  if (data->GetFeatureAttribute("wmName", "MaxLength", &limit) == S_OK && !limit.empty()) {
    // A limit that is zero, negative or not a number sets no bound; with "32", a name of 33 UTF-16
    // units is refused.
    const long most = std::strtol(limit.front().c_str(), nullptr, 10);
    if (most > 0 && name.size() > size_t(most)) return false;
  }
  return true;
}

void CheckSelectedWatermark(IDataMgr* data, HWND owner) {
  if (!data) return;
  std::u16string name;
  if (data->GetOptionW("wmName", &name) != S_OK || name.empty()) return;
  CWaterMarkList* list = CWaterMarkList::GetInstance(data);
  std::u16string strings;
  data->GetDefaultResourceDlls("String", &strings);
  if (!list->Contains(name)) {
    // A name the store cannot hold is dropped as a full list drops it.
    if (list->Count() < list->Capacity(data) && IsAcceptableWatermarkName(data, name)) {
      CCstMessage_32(data, strings, owner).ShowWith(kTextWatermarkAddedTitle, kTextWatermarkAdded);
      if (list->SaveAs(data, name) == S_OK) return;
    } else {
      CCstMessage_32(data, strings, owner).ShowWith(kTextWatermarkDroppedTitle, kTextWatermarkDropped);
    }
    list->Select(data, std::u16string());
    return;
  }
  if (list->IsCurrentChanged(data)) {
    const int answer = CCstMessage_31(data, strings, owner).Show();
    list->KeepOrRevertCurrent(data, answer != IDOK);
  }
}

}  // namespace Qvpf
