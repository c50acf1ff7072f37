#pragma once
// The job-information extension: finishing values that the trailer's job
// information may carry, read at job start when the description's option
// "pfsst_PJLJobInfoCommentExtention" is "On".
#include <cstdint>

struct XlDevData;

struct XlJobInfoExtension {
  int32_t on = 0;
  int32_t shortEdge = 0;               // setting 7 is 2
  int32_t biFoldMultipleStaple = 0;    // folding type "BiFoldAndStapleMultiple"
  int32_t finishingPosition = 0;       // setting 326, or the position the options give
  int32_t value445 = 0;                // setting 445 (one byte)
  int32_t secondFolding = 0;           // setting 344, or the position the options give
  int32_t mixedSizePattern = 0;        // 1 off, 2 on, 3 on with the second pattern fitted
};

// Reads it; all zero when the option is not "On".
XlJobInfoExtension ReadJobInfoExtension(XlDevData* dev);
