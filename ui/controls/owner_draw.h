#pragma once
// The shared steps of owner-drawn option rows (list and combo boxes): the
// text colour and background of a row by its state, and row heights from
// the font.
#include "velwin/controls.h"
#include "velwin/gdi.h"

namespace Qvpf {

// Greyed for a disabled row, highlight text for a selected one; the colour
// it replaced in *previous.
void SetRowTextColor(DRAWITEMSTRUCT* item, COLORREF* previous);
// The highlight (face colour when also disabled) behind a selected row,
// else the context's background; the background colour in *previous.
void FillRowBackground(DRAWITEMSTRUCT* item, COLORREF* previous);
// MulDiv(tmHeight - reduce, LOGPIXELSY, 96) of the context's font; 0
// without a context.
int RowHeightFromFont(HDC dc, int reduce);

}  // namespace Qvpf
