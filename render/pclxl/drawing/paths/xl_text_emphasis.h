#pragma once
// Emphasis marks of red text: a shade over the text box or a bar under it,
// as the job's emphasis mode asks (1 light shade, 2 dark shade, 3 bar).
#include <cstdint>

#include "velwin/winddi.h"

struct XlDevData;

// After the text is drawn with the text brush. Text at an angle that is
// not a multiple of 90 degrees gets no mark. TRUE, FALSE when a write
// failed.
BOOL EmphasizeRedText(XlDevData* dev, const uint8_t textBgr[3], const RECTL& textBox, FONTOBJ* font);
