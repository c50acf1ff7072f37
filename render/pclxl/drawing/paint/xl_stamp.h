#pragma once
// Stamps whose colour is laid down in two passes: the second pass runs
// while a stamp is being drawn and the job has a second stamp value.
struct XlDevData;

// The job's second stamp value (setting 1287) while the stamp mode is on
// with a stamp kind of the job, else 0.
int GetStampValue(XlDevData* dev);
// The stamp test of the core and the second stamp value together.
bool WantsSecondStampPass(XlDevData* dev);
