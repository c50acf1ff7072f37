#pragma once
// The output bin a job needs, chosen before it is printed: the finisher,
// the output method, stapling, punching, folding, booklet and poster
// layout, cover and separator trays, offset stacking and perfect binding
// decide which tray of the device receives the sheets. The handler's option
// change ignores the pair it is given and proposes the bin instead.
#include <memory>
#include <string>
#include <vector>

#include "constraint/lock/cst_handler_override.h"
#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;

// The finishing settings as numbers, from the committed options.
struct FinishingState {
  BYTE finisher = 0;      // 0 none, 1 light, 2-7 the B/C/D finishers, 10 the A finisher, 15 unknown
  BYTE stacker = 0;       // high-capacity stacker installed
  BYTE outputMethod = 0;  // 0 none, 1 large stack, 2 face up, 3-12 mail bins 1-10, 13 face down, 14 top, 18 stacker
  DWORD offsetCatchTray = 0;
  BYTE offsetStacking = 0;
  BYTE stapleCode = 0;      // staple code of the sheet; 11 fold and staple
  BYTE pageLayout = 0;      // 0 none, 1 poster, 2 booklet and the like
  DWORD foldAndStaple = 0;  // booklet finished by folding and stapling
  BYTE punchCode = 0;
  BYTE foldCode = 0;
  DWORD innerOutputTray = 0;
  DWORD interposer = 0;  // a cover or separator comes from the interposer
  DWORD coilPunch = 0;
  DWORD perfectBinding = 0;
};

class CCstHandler_OutputBin : public CCstHandler_Override {
 public:
  CCstHandler_OutputBin(ICstHandler* inner, IDeviceModelMgr* manager)
      : CCstHandler_Override(inner), manager_(manager) {}

  // Sets "OutputBin" in the final solutions when the bin the finishing
  // needs differs from the current one; feature and option are not used.
  // Always true.
  bool ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                    CFinalSolutionsInfo* final) override;

  FinishingState ReadFinishingState();
  std::string ChooseOutputBin(const FinishingState& state);

 private:
  std::string Read(const char* feature);
  bool Holds(const char* feature, const char* option) { return Read(feature) == option; }
  void ChooseByFinisher(const FinishingState& state, std::string* bin);
  std::string ChooseAFinisherBin();

  IDeviceModelMgr* manager_;  // not owned
};

// Makes the handler that print preparation asks for the bin (by default an
// output-bin handler); tests put one of their own in its place.
using OutputBinHandlerMaker = std::unique_ptr<ICstHandler> (*)(ICstHandler* inner, IDeviceModelMgr* manager);
OutputBinHandlerMaker& GetOutputBinHandlerMaker();

}  // namespace Qvpf
