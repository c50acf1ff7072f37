#pragma once
// The document paper and the output paper of a device context, settled at
// enable time from the plug-in's paper answers, the device data's
// paper-size records, the spooler's forms and the DEVMODE, in a fixed order
// of fallbacks.
#include <cstdint>

#include "module/context/devdata.h"

struct DeviceDataFile;

// Document paper, then output paper; then a landscape document paper is
// turned. 1, or 0 when no fallback gave a paper.
int InitPaperRecords(DEVDATA* devdata);

// The first paper-size record (walked by number from 1) whose ID is `id`:
// 0, or the reader's failure (2: no such record).
int FindPaperSizeRecord(DeviceDataFile* main, DeviceDataFile* companion, uint16_t id, DeviceDataRecord** record);

// The margins of the record (leading: left and top, trailing: right and
// bottom, 0.1 mm); both zero for edge to edge. 1, or 0 without a record.
int GetFormMargins(const DeviceDataRecord* record, bool edgeToEdge, uint16_t leading[2], uint16_t trailing[2]);

// Whether a size (1/18432 inch) lies inside the record's size range.
bool PaperSizeFitsRecord(const DeviceDataRecord* record, uint32_t width, uint32_t height);

// The printable area of a user size (0.1 mm) from the custom paper record
// and the user paper unit; 1, or 0 when it cannot be computed.
int ComputeUserPaperArea(DEVDATA* devdata, PaperRecord* paper, uint32_t width, uint32_t height);

// Turns the document paper for a landscape page.
void TurnPaperRecord(PaperRecord* paper);

// Frees the paper-size record the paper holds.
void ReleasePaperRecord(PaperRecord* paper);
