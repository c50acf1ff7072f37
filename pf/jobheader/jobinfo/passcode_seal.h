#pragma once
// The secure-print passcode (field 19) of a job information record that
// travels through a file: sealed with the string encryption before the
// record is written, opened again by the side that reads the file.
#include <string>

#include "jobheader/jobinfo/job_info_record.h"

namespace Qvpf {

// Replaces a set, non-empty passcode by its encrypted text; false (record
// unchanged) when it cannot be encrypted or stored.
bool SealPasscode(JobInfoRecord& record);
// Replaces an encrypted passcode by its clear text; false, with the
// passcode emptied, when the text does not open.
bool UnsealPasscode(JobInfoRecord& record);

// Seals the passcode for the life of the object and puts the clear text
// back afterwards.
class CSealedPasscode {
 public:
  explicit CSealedPasscode(JobInfoRecord& record);
  ~CSealedPasscode();
  CSealedPasscode(const CSealedPasscode&) = delete;
  CSealedPasscode& operator=(const CSealedPasscode&) = delete;

  // False when the passcode is set but could not be sealed: the record
  // must then not leave the process.
  bool Sealed() const { return sealed_; }

 private:
  JobInfoRecord& record_;
  std::string clear_;
  bool restore_ = false;
  bool sealed_ = true;
};

}  // namespace Qvpf
