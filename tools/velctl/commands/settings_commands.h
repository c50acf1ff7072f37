#pragma once
// velctl's commands and options that keep settings: saving a run's changes
// by operation kind, and the stores of a printer's settings.
#include <string>
#include <vector>

#include "printer_session.h"

namespace velctl {

// "--save preferences|device|favorite NAME": what to save, and where.
struct SaveTarget {
  std::string what;  // empty: nothing is saved
  std::string name;  // the favourite's name
};

// The target named by the values of "--save" (none: nothing is saved);
// throws velcli::UsageError for a target that does not exist.
SaveTarget SaveTargetOf(const std::vector<std::string>& values);
// Saves the session's settings, saying where each feature of `changed` was
// kept; answers those the target does not keep. Throws Failure with the
// reason when the save itself failed.
std::vector<std::string> SaveSettings(PrinterSession& session, const SaveTarget& target,
                                      const std::vector<std::string>& changed = {});
// The settings outside the DEVMODE read as the open printing preferences
// read them: from the user's own copy, which preferences save.
void OpenPreferences(PrinterSession& session);
// Each stored feature with its store, value and where it is kept.
int Stores(const std::string& printer);

}  // namespace velctl
