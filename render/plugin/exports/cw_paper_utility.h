#pragma once
// Paper questions of the render modules, answered from a device context's
// settings model: paper IDs, option names, sizes and margins.
#include <string>

#include "common_exports.h"
#include "settings_model.h"

namespace Qvpf {

inline constexpr WORD kPaperIdUserDefined = 256;
inline constexpr WORD kPaperIdInitial = 267;
inline constexpr WORD kPaperIdA4 = 9;

class CCWPaperUtility {
 public:
  explicit CCWPaperUtility(SettingsModel* model) : model_(model) {}
  virtual ~CCWPaperUtility() = default;

  WORD GetInputPaperId();
  WORD GetOutputPaperId();
  WORD GetPaperIdFromSize(int width, int height);
  bool GetMarginInfo(SHORT paperCode, SHORT paperId, const std::string& option, MarginRecord* record);
  bool GetInputMarginInfo(MarginRecord* record);
  bool ReadMarginEntry(const std::string& prefix, SHORT paperCode, SHORT paperId, MarginRecord* record);
  std::u16string GetPaperFormName(const std::string& option);
  bool GetPaperDimension(const std::string& feature, const std::string& option, int* width, int* height);
  bool GetOutputPaperDimension(const std::string& option, int* width, int* height);
  // The first value of an option's attribute under a feature.
  bool FirstAttribute(const std::string& feature, const std::string& option, const std::string& attribute,
                      std::string* out);

 private:
  WORD PaperIdOf(const std::string& option);
  SettingsModel* model_;
};

}  // namespace Qvpf
