#pragma once
// The fax cover's texts on a page the graphics library draws at once: the
// library is given the texts themselves, in the device font's face, where
// a recording output takes them as ready-made records.
#include <cstdint>
#include <vector>

#include "module/context/devdata.h"
#include "module/job/fax/fax_cover_items.h"

// Draws the items through the library of the job's session: the records'
// graphics state, then each text at its position with its advances. 0, or
// -1 when a font cannot be read or a library call fails.
int DrawCoverTextsInLibrary(DEVDATA* devdata, const FaxCoverTextItem* items, int count);

// Writes ready-made records where the output records (on mode 4's commands
// channel); nothing where the library alone draws. 0 or -1.
int WriteCoverRecords(DEVDATA* devdata, const std::vector<uint8_t>& records);

// Sends ready-made command records by the output mode: written as records
// where the output records, played into the library where it draws. 0 or -1.
int OutputCoverRecords(DEVDATA* devdata, const std::vector<uint8_t>& records);
