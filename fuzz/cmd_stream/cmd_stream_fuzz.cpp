// Device command streams come back from files a person hands the checker:
// read them in every shape, and walk what it answers.
#include <cstdint>

#include "sif/validate/sif_cmd_validator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using sif_validate::Shape;
  volatile size_t sink = 0;
  for (Shape shape : {Shape::kProduction, Shape::kPlanes, Shape::kLines, Shape::kRecords, Shape::kAny}) {
    const sif_validate::Job job = sif_validate::Parse({data, size}, shape);
    for (const auto& page : job.pages) {
      for (const auto& record : page.records)
        if (!record.data.empty()) sink = sink + record.data.front() + record.data.back();
      for (const auto& stream : page.streams)
        if (!stream.empty()) sink = sink + stream.front() + stream.back();
    }
  }
  return 0;
}
