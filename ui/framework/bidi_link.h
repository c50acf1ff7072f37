#pragma once
// The sheet's link with the printer's status program: whether the sheet may
// talk with the printer at all, and the program's start once its settings
// are stored. The sheet start, the paper menus and the basic tabs ask it.
#include "interface/data_mgr_interface.h"

namespace Qvpf {

// Whether the sheet may talk with the printer: never in a protected
// browser process; else when the feature set's device-information feature
// is "On".
bool IsBidiCommunicationOn(IDataMgr* data);

// Starts the printer's status program once its settings are stored.
class CBidiADCInitializer {
 public:
  explicit CBidiADCInitializer(IDataMgr* data) : data_(data) {}
  void Run();

 private:
  IDataMgr* data_;
};

}  // namespace Qvpf
