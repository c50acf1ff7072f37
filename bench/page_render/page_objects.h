// The 10,000-object A4 page at 600 dpi as a script of graphics-library
// calls (velgfx-run's form): 4,000 filled rectangles, 2,000 filled polygons,
// 2,000 stroked polylines, 1,000 stroked rectangles and 1,000 three-word
// text runs in DejaVu Sans at several sizes, each in its own colour, in a
// fixed random order; or the text runs alone. The BMP formatter writes the
// page. The cairo peer (page_cairo.cpp) reads the same script.
#pragma once

#include <string>

namespace page_objects {

enum class Content { kWholePage, kTextOnly, kNothing };

// The script of the page (kNothing: the page with no object, for the
// programs' start-up).
std::string Script(Content content);

}  // namespace page_objects
