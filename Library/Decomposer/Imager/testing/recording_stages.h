#pragma once
// Recording stand-ins for the stages the device context and the handle
// drive (the edge-sink set and the imager job), for tests only: each call
// is logged, and the edge-sink set writes a small known page through the
// output writer and the plane streams at every page end, as the real sink
// writes its encoded planes.
#include <string>
#include <vector>

#include "Imager/gfx_stages.h"

namespace velgfx::testing {

// The calls so far, one line each ("es.StartPage useA=0 size=52 codes=0,0,0,0").
std::vector<std::string>& StageLog();

// Controls of the doubles.
struct StageFaults {
  bool failEdgeSinkCreate = false;
  bool failImagerCreate = false;
  bool failImagerStartPage = false;
};
StageFaults& Faults();

// The bytes the edge-sink double writes for a page: through the writer
// ("page N\n") without plane files, else into each plane i
// ("page N plane i\n"), moved out as a set.
std::string PageBytes(int page);
std::string PlaneBytes(int page, int plane);

GfxStages RecordingStages();
// Installs the doubles and clears the log and the faults.
void InstallRecordingStages();

}  // namespace velgfx::testing
