/*
 * Writes the first held page of a form job into a form file. OpenFormFileForOutput resolves the
 * path, makes the folder and points the output state at the file; FinishFormJob then sends the job
 * start, the stored page and the job end through that same state, and closes the file.
 */
#include "pclxl/forms/form_job.h"

#include <string>

#include "pclxl/forms/form_paths.h"
#include "pclxl/job/held/held_pages.h"
#include "pclxl/job/start/job_start.h"
#include "module/output/output_state.h"
#include "module/settings/setting_helpers.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr uint32_t kFormFileSwitchedOff = 0x1;  // DQZESC_DISABLEFORMFILE with 1

// A missing setting gives an empty name, for which ResolveFormPath finds no path, so opening fails
// with -1.
std::u16string FormName(XlDevData* dev) {
  const WCHAR* text = nullptr;
  return ReadSettingString(dev, SettingId::kFormStoreName, &text) && text != nullptr ? std::u16string(text) : std::u16string();
}

// Every level of the form's folder exists afterwards, or the answer is false.
bool MakeFormFolder(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  if (slash == std::u16string::npos) return false;
  const std::u16string folder = path.substr(0, slash);
  const int made = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  return made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS;
}

}  // namespace

int OpenFormFileForOutput(XlDevData* dev) {
  OutputState* state = XlOutputState(dev);
  if (state == nullptr) return -1;
  const std::u16string path = ResolveFormPath(FormName(dev), dev);
  if (path.empty() || !MakeFormFolder(path)) return -1;
  state->dumpFailureMessageId = kFormWriteFailureString;
  // Only direct output is redirected. A caller with a dump file of its own open must close it
  // first, or the form goes there.
  if (state->mode != kOutputDirect) return 0;
  return OpenDumpFile(state, path.c_str());
}

int FinishFormJob(XlDevData* dev) {
  OutputState* state = XlOutputState(dev);
  if (dev == nullptr || state == nullptr || !dev->xlJob.formJob) return -1;
  if (dev->jobSettings.formFileSwitch & kFormFileSwitchedOff) return 0;
  if (OpenFormFileForOutput(dev) != 0) return -1;
  int result = XlBeginJobOutput(dev, 0);
  // The page-begin records write the form comments with each page's own
  // colour kind; no BeginPage, EndPage or transform is written.
  if (result == 0) result = ReplayStoredPage(dev, 0, kXlReplayPageBegins, 0, kXlIdentityMatrix, -1);
  if (result == 0) result = XlEndJobOutput(dev);
  // Flushed even after a failure: the buffered bytes belong to the form file and must leave before
  // it is closed.
  if (FlushOutputBuffer(state) != 0) result = -1;
  if (state->mode == kOutputDump && CloseDumpFile(state) != 0) result = -1;
  return result != 0 ? -1 : 0;
}
