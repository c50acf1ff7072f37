#pragma once
// The secure-print dialog of a job's document properties, answered by the
// host: the job's user ID and the passcode go to the UI plug-in's document
// events, which put them into the job's settings at the document's start
// as the dialog's entry would be, and the job information carries them to
// the render side.
#include <algorithm>
#include <string>

#include "printer_session.h"

namespace velprint {

// Wipes a secret's bytes when the scope ends.
class WipedOnExit {
 public:
  explicit WipedOnExit(std::string& secret) : secret_(secret) {}
  ~WipedOnExit() { std::fill(secret_.begin(), secret_.end(), '\0'); }
  WipedOnExit(const WipedOnExit&) = delete;
  WipedOnExit& operator=(const WipedOnExit&) = delete;

 private:
  std::string& secret_;
};

// Gives the entry (the session's "SecurePrintUserID" and `passcode`, which
// may be empty) for the next job. A passcode the feature's limits or text
// check refuse, or a passcode or secure-print job that no UI plug-in could
// carry to the job, throws velcli::Failure before anything is printed.
void GiveSecurePrintEntry(velctl::PrinterSession& session, const std::string& passcode);

}  // namespace velprint
