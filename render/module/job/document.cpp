#include "job/document.h"

int ResetJobState(DEVDATA* devdata) {
  if (devdata == nullptr) return -1;
  devdata->jobSettings.jobFile = nullptr;
  devdata->jobPage.jobFlags = 0;
  devdata->jobFieldFlags = 0;
  devdata->jobFieldBlock = {};
  devdata->jobPage.pageStoreState = 0;
  return 0;
}

void EndDeviceContextJob(DEVDATA* devdata) { ResetJobState(devdata); }
