#pragma once
// What the job flow asks of booklet sides. Until they are built a booklet
// job fails at its first stored page.
#include <cstdint>
#include <string>

#include "context/devdata.h"
#include "placement/page_layout_record.h"

// Booklet half-sides (declared in pagestore/): not built, they fail.
// Booklet binding 0 and no creep.
