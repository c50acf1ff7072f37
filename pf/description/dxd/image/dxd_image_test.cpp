#include "description/dxd/image/dxd_image.h"
#include <gtest/gtest.h>
TEST(DxdImage, Placeholder) {}
