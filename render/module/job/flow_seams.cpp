#include "job/flow_seams.h"

#include "pagestore/booklet_order.h"
#include "pagestore/page_playback.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

int OutputBookletSide(DEVDATA*, uint32_t, int, int, uint32_t, int32_t, uint16_t, uint16_t, uint16_t) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return -1;
}
int BookletBinding(DEVDATA*) { return 0; }
bool BookletCreepOn(DEVDATA*) { return false; }
