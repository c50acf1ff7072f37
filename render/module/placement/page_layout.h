#pragma once
// Filling PageLayout: the document and output paper from their forms and
// the placement settings, at the first page and at page changes.
#include <cstdint>

#include "module/context/devdata.h"
#include "module/placement/page_layout_record.h"

// A form as the device context keeps it: sizes in 1/18432 inch, the
// printable rectangle from the paper's top-left corner.
struct FormGeometry {
  uint16_t paperCode = 0;   // the form's paper entry
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t printableLeft = 0;
  uint32_t printableTop = 0;
  uint32_t printableRight = 0;
  uint32_t printableBottom = 0;
  int32_t landscape = 0;    // the document form was turned
  int32_t customForm = 0;   // the form is the custom size
};

// Margins the application set through the escapes, 0.1 mm.
struct EscapeMargins {
  int16_t left = 0;
  int16_t right = 0;
  int16_t top = 0;
  int16_t bottom = 0;
};

// The duplex limits of the form's paper entry (kind 10) in the device
// data, for device data of version 0x200 or later.
struct PaperDuplexEntry {
  uint8_t duplex = 0;       // 0 never, 2 within the sizes, else always
  int16_t minWidth = 0;
  int16_t minHeight = 0;
  int16_t maxWidth = 0;
  int16_t maxHeight = 0;
};

// 1/18432 inch to 0.1 mm, rounded.
int16_t FormUnitsToTenthMm(uint32_t value);

// The page paper and orientation of `layout` from the document form;
// `margins` (null: none) applies with the job's custom margins. 0, or -1
// for an invalid orientation setting. *customForm gets the form's flag.
int ReadCurrentPaper(DEVDATA* devdata, const FormGeometry& form, const EscapeMargins* margins, PageLayout* layout,
                     int* customForm);

// A paper record of the output form; `entry` (null: none) decides the
// duplex-allowed word, which otherwise keeps its value.
void ReadPaperRecord(const FormGeometry& form, const PaperDuplexEntry* entry, LayoutPaperRecord* record);

// The rest of `layout` from the settings and devdata->jobSettings (read
// first); 0, or -1 on any invalid value.
int ReadPageLayout(DEVDATA* devdata, PageLayout* layout);
