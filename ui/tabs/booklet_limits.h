#pragma once
// The device's limit on saddle-stitched booklets: at most the number of
// sheets the model's "MaxBookletNumber" names. The booklet, poster and
// folding dialogs test a proposed change against it.
#include <string>

namespace Qvpf {

class IDataMgr;

// The number after the last "_" of the "MaxBookletNumber" option (the whole
// keyword without one), read up to the first non-digit and saturated at
// INT_MAX; 0 when the option cannot be read.
int GetMaxBookletSheets(IDataMgr* data);
// The sheets per subset exceed that maximum (an unreadable count is 0).
bool IsOverBookletLimit(IDataMgr* data);

bool IsDivideOverBookletLimit(IDataMgr* data, const std::string& feature, const std::string& option);
bool IsBookletFinishingOverLimit(IDataMgr* data, const std::string& feature, const std::string& option);
bool IsFoldOverBookletLimit(IDataMgr* data, const std::string& feature, const std::string& option);
// The current settings: booklet, custom subsets, fold and staple, over the
// limit.
bool IsSubsetOverSaddleStitchLimit(IDataMgr* data);

}  // namespace Qvpf
