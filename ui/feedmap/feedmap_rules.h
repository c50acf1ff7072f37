#pragma once
// The paper navigator's rules over the settings: which values its own
// settings take from the job's paper settings when it opens, how Next and
// Back move its step, and what Finish writes back into the job. The step is
// "FeedmapStatus": "page0" while the navigator is not running, then
// "page1" to "page3".
#include <string>

#include "interface/data_mgr_interface.h"
#include "velwin/user.h"

namespace Qvpf {

// The current option of a feature; empty when it cannot be read.
std::string FeedmapOption(IDataMgr* data, const std::string& feature);

// Fills the navigator's settings from the job's and sets step 1. A paper
// size the model can only print as a fixed size makes the object "Other"
// through the rules, whose messages go to owner.
void OpenFeedmap(IDataMgr* data, HWND owner);

// Next: step 1 goes to 2; step 2 chooses the loading guidance of the paper
// size and goes to 3 through the rules without messages; step 3 stays.
void FeedmapNext(IDataMgr* data);
// Back: step 3 goes to 2, step 2 to 1; step 1 stays.
void FeedmapBack(IDataMgr* data);

// Writes the navigator's paper size, type, tray and feed into the job's
// settings through the rules without messages, and ends the navigator when
// it was on its last step.
void FinishFeedmap(IDataMgr* data);

// Cancel: the navigator ends; its own settings keep what it gave them.
void CancelFeedmap(IDataMgr* data);

// The step as 1 to 3, or 0 for any other value.
int FeedmapStep(IDataMgr* data);

}  // namespace Qvpf
