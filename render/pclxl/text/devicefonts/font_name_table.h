#pragma once
// The module's table of resident-font names: for each long name (as the
// device data name a font) the face and family names the engine is told.
#include "module/entry/common_exports.h"

// Rows in the plug-in's layout, ended by a row of empty fields; looked up
// with CwrapperGetFontNameConvItem.
FontNameConvEntry* XlFontNameConvTable();
