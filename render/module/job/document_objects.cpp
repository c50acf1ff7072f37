/*
 * Builds what a job needs before its first page: a page composer and an output state attached to
 * the printer. Both live in devdata->output, and the composer points into the output state, so
 * that state has to exist first and outlive the composer's use of it.
 */
#include "module/job/document_objects.h"

#include <memory>

#include "module/graphics/page_composer.h"
#include "module/job/temp_file_registry.h"
#include "module/output/output_state.h"
#include "module/settings/setting_helpers.h"
#include "velwin/sysinfo.h"
#include "module/settings/setting_numbers.h"

int32_t SystemGeneration() {
  OSVERSIONINFOW os{};
  os.dwOSVersionInfoSize = sizeof os;
  if (!GetVersionExW(&os)) return 0;
  if (os.dwMajorVersion > 5 || (os.dwMajorVersion == 5 && os.dwMinorVersion >= 1)) return 3;
  return os.dwMajorVersion == 5 ? 2 : 1;
}

int CreatePageComposer(DEVDATA* devdata, int fontStream) {
  if (devdata == nullptr) return -1;
  // The old composer goes before the checks, so a failure leaves none behind instead of a stale
  // one.
  devdata->output.composer.reset();
  const int32_t generation = SystemGeneration();
  if (fontStream == 0 || generation == 0) return -1;
  auto composer = std::unique_ptr<PageComposer, PageComposerRelease>(new PageComposer());
  // A borrowed pointer: the output state stays owned by devdata.
  composer->output = devdata->output.state.get();
  composer->state = 1;
  composer->fontStream = fontStream;
  composer->systemGeneration = generation;
  // Stays 0 if the read stores nothing; its result is not checked, so a missing setting does not
  // stop the job.
  int64_t fontOptions = 0;
  ReadSettingNumberAs(devdata, SettingId::kFontOptions, 5, 4, &fontOptions);
  composer->fontOptions = static_cast<int32_t>(fontOptions);
  devdata->output.composer = std::move(composer);
  return 0;
}

int InitOutputForJob(DEVDATA* devdata, HANDLE printer) {
  if (devdata == nullptr || printer == nullptr || !devdata->output.state) return -1;
  OutputState* state = devdata->output.state.get();
  devdata->jobPage.pageStoreState = 0;
  state->firstStoredPage = 0;
  state->storedPageCount = 0;
  // A machine without earlier jobs has no key yet; the job goes on either way.
  CleanStaleTempFiles();
  CleanStaleLibraryFiles();
  InitSpoolFile(&state->spool, state->resourceLibrary, 0);
  state->printer = printer;
  return SetOutputMode(state, kOutputDirect) == 0 ? 0 : -1;
}
