// velgfx with the recording stages installed when it is loaded: what the
// host's tests drive until the imager and the edge sink exist.
#include "recording_stages.h"

namespace {

[[maybe_unused]] const bool g_installed = [] {
  velgfx::testing::InstallRecordingStages();
  return true;
}();

}  // namespace
