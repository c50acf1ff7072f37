/*
 * Gathers what the first page needs into the DEVDATA: escape overrides and job owner, then the
 * job-management blocks, the job settings, the resolution, the papers and the layout.
 * FillJobManagement has to run before ScopedTmbMode, which looks at the second block to decide
 * whether to force setting 1339 while the job settings are read. A failed step that is checked
 * turns the result to -1 without stopping the later ones.
 */
#include "module/job/page_setup.h"

#include "module/devicedata/device_data_records.h"
#include "module/entry/common_exports.h"
#include "module/entry/escapes/escape_state.h"
#include "module/job/fax/fax_transmission.h"
#include "module/job/jobsettings/job_settings.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr WORD kJobOwnerSettingId = 850;
constexpr uint16_t kTmbModeSetting = 1339;

}  // namespace

FormGeometry FormOfPaper(const PaperRecord& paper) {
  FormGeometry form;
  form.paperCode = paper.sizeRecord != nullptr ? paper.sizeRecord->id : 0;
  form.width = paper.width;
  form.height = paper.height;
  form.printableLeft = paper.left;
  form.printableTop = paper.top;
  form.printableRight = paper.right;
  form.printableBottom = paper.bottom;
  form.landscape = static_cast<int32_t>(paper.landscape);
  form.customForm = form.paperCode == kCustomPaperId ? 1 : 0;
  return form;
}

void FillJobManagement(DEVDATA* devdata) {
  JobManagementData& data = devdata->jobManagement;
  data.first.clear();
  data.second.clear();
  auto getSizes = CommonExport<PFN_CwrapperGetTMBInfoSize>(kGetTmbInfoSize);
  auto fill = CommonExport<PFN_CwrapperFillTMBInfo>(kFillTmbInfo);
  if (getSizes == nullptr || fill == nullptr) return;
  DWORD firstSize = 0, secondSize = 0;
  // The sizes are asked first so that the buffers exist before the fill. A block sized 100 with 60
  // reported as copied ends 60 long; a report of 200 leaves it at 100.
  getSizes(devdata->pdev, &firstSize, &secondSize);
  data.first.resize(firstSize);
  data.second.resize(secondSize);
  TmbTransferRecord record{};
  record.firstBuffer = data.first.empty() ? nullptr : data.first.data();
  record.secondBuffer = data.second.empty() ? nullptr : data.second.data();
  int values[2] = {};
  fill(devdata->pdev, &record, values);
  // The plug-in reports what it copied; never more than was allocated.
  if (record.firstBuffer != nullptr && record.firstSize < data.first.size()) data.first.resize(record.firstSize);
  if (record.secondBuffer != nullptr && record.secondSize < data.second.size()) data.second.resize(record.secondSize);
  devdata->jobSettings.tmbFilled = values[0];
  devdata->jobSettings.tmbExtra = values[1];
}

ScopedTmbMode::ScopedTmbMode(DEVDATA* devdata) : devdata_(devdata) {
  int64_t saved = 0;
  // The setting is read last, and only when the second block has data. If the read fails nothing
  // is forced, because there would be no value to put back.
  forced_ = devdata != nullptr && !devdata->jobManagement.second.empty() &&
            ReadSettingNumberAs(devdata, kTmbModeSetting, 3, 2, &saved);
  if (!forced_) return;
  saved_ = static_cast<int>(saved);
  const int on = 1;
  SetSettingValue(kTmbModeSetting, devdata, &on);
}

ScopedTmbMode::~ScopedTmbMode() {
  if (forced_) SetSettingValue(kTmbModeSetting, devdata_, &saved_);
}

int ReadPageSetup(DEVDATA* devdata, const PageSetupInputs& inputs) {
  if (devdata == nullptr) return -1;
  bool ok = true;
  ApplyEscapeOverrides(devdata);
  auto setJobInfo = CommonExport<PFN_CwrapperSetValueToJobInfo>(kSetValueToJobInfo);
  // The null tests come first, so the plug-in is not called without an owner block.
  if (inputs.jobOwnerInfo == nullptr || setJobInfo == nullptr ||
      setJobInfo(devdata->pdev, kJobOwnerSettingId, inputs.jobOwnerInfo) == 0)
    ok = false;

  const uint32_t version = GetPdlVersion(devdata);
  FillJobManagement(devdata);

  {
    // The inner scope ends right after the job settings, so setting 1339 has its old value back
    // before the papers and layout are read.
    const ScopedTmbMode tmbMode(devdata);
    if (ReadJobSettings(devdata, version) != 0) ok = false;
  }
  // A fax sent once per destination replays all its pages for each.
  if (inputs.holdRequested || SendsFaxPerDestination(devdata)) devdata->jobSettings.holdPages = 1;

  PageLayout& layout = devdata->pageLayout;
  int64_t resolution = 0;
  ReadSettingNumber(devdata, SettingId::kResolutionX, &resolution);
  // The X resolution serves both axes. A value below 1 becomes 600, and so does a read that leaves
  // the initial 0 in place.
  layout.resolutionX = layout.resolutionY = resolution < 1 ? 600 : static_cast<uint16_t>(resolution);

  if (ReadCurrentPaper(devdata, inputs.documentForm, inputs.escapeMargins, &layout, nullptr) != 0) ok = false;
  ReadPaperRecord(inputs.outputForm, inputs.outputDuplexEntry, &layout.outputPaper);
  // A fax with its own cover paper starts on that paper.
  if (SendsFaxPerDestination(devdata)) layout.outputPaper = devdata->faxRequest.coverPaper;
  // Comes last because it is handed the layout with resolution and papers already in, including a
  // fax's cover paper.
  if (ReadPageLayout(devdata, &layout) != 0) ok = false;
  return ok ? 0 : -1;
}
