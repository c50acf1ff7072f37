/*
 * Turns the binding position and the cut method into indexes from 0 to 2 and uses them as row and
 * column of a picture table. The control works the number out afresh at each redraw check and
 * compares it with the last one it kept.
 */
#include "pb_pictures.h"

#include <utility>

#include "description/paper/paper_helpers.h"

namespace Qvpf {
namespace {

// "TopBind" with "CutMinThreeEdges" gives row 1, column 2: picture 28484.
constexpr int kCutMethodPictures[3][3] = {{28469, 28480, 28481}, {28482, 28483, 28484}, {28485, 28486, 28487}};
constexpr int kShiftPictures[3][3] = {{28566, 28567, 28568}, {28569, 28570, 28571}, {28572, 28573, 28574}};

bool InTable(int index) { return index >= 0 && index < 3; }

}  // namespace

int BindingPositionIndex(IDataMgr* data) {
  std::string option;
  if (FAILED(data->GetOption("BindingPosition", &option))) return 0;
  return option == "TopBind" ? 1 : option == "RightBind" ? 2 : 0;
}

int CutMethodIndexOf(const std::string& option) {
  if (option == "FACE" || option == "CutMinForeEdge") return 1;
  if (option == "FULLBLEED" || option == "CutMinThreeEdges") return 2;
  return 0;
}

bool ResolveAutoCutMethod(IDataMgr* data, std::string* option) {
  std::pair<DWORD, DWORD> body, finished;
  IDeviceModelMgr* manager = data->GetDeviceModelMgr();
  // Filled locally and copied out on success alone, so the caller's option survives a failure.
  std::string resolved;
  if (!GetPaperDimension(manager, "BodyPaperSize", &body) || !GetPaperDimension(manager, "FinishingSize", &finished) ||
      !GetPrintAreaMode(body, finished, &resolved))
    return false;
  *option = resolved;
  return true;
}

int GetCutMethodIndex(IDataMgr* data) {
  std::string option;
  if (FAILED(data->GetOption("CutMethod", &option))) return 0;
  // The result can be ignored: on failure the option is still "Auto", which maps to index 0.
  if (option == "Auto") ResolveAutoCutMethod(data, &option);
  return CutMethodIndexOf(option);
}

int CutMethodPictureId(int binding, int cut) {
  return InTable(binding) && InTable(cut) ? kCutMethodPictures[binding][cut] : kCutMethodPictures[0][0];
}

int FinishingSizeShiftPictureId(int binding, int cut) {
  return InTable(binding) && InTable(cut) ? kShiftPictures[binding][cut] : kShiftPictures[0][0];
}

bool CBitmapCtrl_PerfectBinding::NeedsRedraw(unsigned flags, bool moved) {
  const int id = GetBitmapId();
  const bool changed = id != shownId_;
  // Stored before the base is asked, which happens just when the number is unchanged. The starting
  // -1 matches no picture in the tables, so the first check reports a change.
  shownId_ = id;
  return changed || CBitmapCtrl::NeedsRedraw(flags, moved);
}

int CBitmapCtrl_PerfectBinding::GetBitmapId() { return PictureIdOf(BindingPositionIndex(data_), GetCutMethodIndex(data_)); }

}  // namespace Qvpf
