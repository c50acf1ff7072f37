#pragma once
// The device context and page layout records that the job flow's callers
// include together.
#include <cstdint>
#include <string>

#include "context/devdata.h"
#include "placement/page_layout_record.h"

