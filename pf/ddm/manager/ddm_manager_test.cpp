#include "ddm/manager/ddm_manager.h"

#include <gtest/gtest.h>
