#pragma once
// A job's PIN-encryption material as the render side makes it for each
// header: job key, salt and nonce, the salt's HMAC under the job key, and
// the job key wrapped for the device with RSA-OAEP (SHA-256).
#include <string>

#include "jobheader/jobinfo/job_info_record.h"

namespace velctl {

// Fixed material from a folder of test keys: "device.blob" (the device's
// RSA public key blob), "secret" (32 bytes), "salt" (32) and "iv" (12).
// Throws Failure when a file is missing or of the wrong size.
void StoreTestKeys(Qvpf::JobInfoRecord& job, const std::string& folder);

}  // namespace velctl
