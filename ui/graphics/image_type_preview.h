#pragma once
// The picture that previews the image type: one bitmap chosen by a key
// that the current colour, quality, image-type and correction options add
// up to, looked up in a map filled once when the control is made.
#include <map>
#include <string>

#include "bitmap_ctrl.h"

namespace Qvpf {

class IDataMgr;

// The key map's rows depend on whether the language is PostScript.
std::map<int, unsigned> BuildImageTypeKeyMap(bool postScript);
// Each option keyword's code (one table for all features).
std::map<std::string, int> BuildImageTypeCodes();
// The key of the current options, -1 for a language without pictures.
int ImageTypeKey(IDataMgr* data, const std::map<std::string, int>& codes);

class CBitmapCtrl_ImageTypePreview : public CBitmapCtrl {
 public:
  CBitmapCtrl_ImageTypePreview(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string&);

  // Rebuilt at every refresh: the key follows features other than the
  // control's own.
  bool NeedsRedraw(unsigned, bool) override { return true; }
  int GetBitmapId() override;

 private:
  std::map<int, unsigned> keys_;
  std::map<std::string, int> codes_;
};

}  // namespace Qvpf
