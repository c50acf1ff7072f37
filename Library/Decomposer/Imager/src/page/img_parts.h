#pragma once
// The library's own page services and drawing objects: the page manager,
// the renderer, the imager path, shapes and brushes that are part of the
// library. They are the tables' defaults; tests may put doubles in their
// place through SetPageServices and SetDrawingObjects.
#include "Imager/src/img_objects.h"
#include "Imager/src/img_services.h"

namespace velgfx::imager {

IMG_PageServices LibraryPageServices();
IMG_DrawingObjects LibraryDrawingObjects();

}  // namespace velgfx::imager
