#pragma once
// The device context and page layout records that the job flow's callers
// include together.
#include <cstdint>
#include <string>

#include "module/context/devdata.h"
#include "module/placement/page_layout_record.h"

