// The imager job from the values RQ_Initialize hands on: the display-list
// and render-buffer sizes (small ones fail somewhere inside the job's
// parts), the resolutions and the largest page. The blocks are filled with
// a byte of the input, as blocks from the system hold whatever they held;
// a job is made and destroyed, or refused, and never touches memory it did
// not take.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Imager/rq_types.h"
#include "Imager/src/img_job.h"

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  uint16_t u16() { return uint16_t(byte() << 8 | byte()); }
  uint32_t u32() { return uint32_t(u16()) << 16 | u16(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  // Sizes up to 4 MiB and 8 MiB: enough to hold a job for small pages,
  // and every size below that where one part or another cannot fit.
  const uint32_t listSize = in.u32() % (4u << 20);
  const uint32_t renderSize = in.u32() % (8u << 20) + 1;
  const uint8_t fill = in.byte();
  IMG_JobArgs args{};
  args.displayListSize = listSize;
  args.renderBufferSize = renderSize;
  args.outputResolutionX = in.u16() % 1300;
  args.outputResolutionY = in.u16() % 1300;
  args.inputResolutionX = args.inputResolutionY = in.u16() % 1300;
  args.imageResolutionX = in.u16() % 1300;
  args.imageResolutionY = in.u16() % 1300;
  args.maxPageWidth = in.u16();
  args.maxPageHeight = in.u16();
  std::vector<uint8_t> list(listSize ? listSize : 1, fill), render(renderSize, fill);
  RQ_ColorParam colour{};
  int edgeSinkSet = 0;
  args.displayList = list.data();
  args.renderBuffer = render.data();
  args.tempLocation = "/tmp/";
  args.edgeSinkSet = &edgeSinkSet;
  args.colorParameter = &colour;
  if (IMG_Job* job = IMG_Job_Create(&args)) IMG_Job_Destroy(job);
  return 0;
}
