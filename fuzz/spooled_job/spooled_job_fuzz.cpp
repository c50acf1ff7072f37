// Spooled jobs from outside: any bytes are split into ticket, header,
// stream and trailer that lie inside the job, or refused.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "job_split.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> job(data, size);
  try {
    const velprint::JobParts parts = velprint::SplitJob(job, "fuzz");
    const bool inside = parts.stream.data() >= data && parts.stream.data() + parts.stream.size() <= data + size &&
                        parts.ticketBytes + parts.stream.size() + parts.trailerBytes <= size &&
                        !parts.language.empty() && !parts.header.empty();
    if (!inside) {
      std::fprintf(stderr, "spooled_job_fuzz: the parts do not lie in the job\n");
      std::abort();
    }
  } catch (const velprint::InputError&) {
  }
  return 0;
}
