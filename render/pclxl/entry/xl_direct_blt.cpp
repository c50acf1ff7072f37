#include "pclxl/entry/xl_direct_blt.h"

#include "pclxl/context/xl_devdata.h"
#include "module/drawing/images/escape_image_record.h"
#include "pclxl/image/direct/direct_image.h"
#include "module/job/job_flow.h"
#include "pclxl/job/start/xl_document.h"

namespace {

constexpr uint32_t kSourceCopy = 0xCC0020;

}  // namespace

int XlEscapeDirectBlt(const EscapeCall& call) {
  if (auto answer = PrivateEntry(call, kFunctionDirectBlt)) return *answer;
  auto* dev = static_cast<XlDevData*>(call.devdata);
  EscapeImageRecord record;
  if (ReadEscapeImageRecord(EscapeInput(call.in, call.inSize), &record) != 0) return -4;
  if (record.rop != kSourceCopy) return -1;
  // Two-colour printing maps every colour itself: a JPEG would pass it by.
  if (dev->xlJob.dualColour) return 0;
  if (XlPrepareDrawing(dev) != 0) return -1;
  const int number = TakeTransferNumber(dev->escape, record.totalLength, EscapeLong(record.header + 12),
                                        record.chunkLength, EscapeWord(record.header + 20));
  if (number == 0) {
    // A call of another transfer ended this one: its image goes with it.
    if (dev->escape.currentTransfer == 0) DropPendingDirectImage(dev);
    return -4;
  }
  FlushImageQueue(dev, false);
  if (const int sent = DirectImageTransfer(dev, call.in, call.inSize); sent != 0) {
    // A failed call ends its transfer, so that the next image can begin.
    DropPendingDirectImage(dev);
    return sent;
  }
  return number;
}
