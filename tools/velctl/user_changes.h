#pragma once
// FEATURE=OPTION changes typed on a command line, checked against a
// printer's model and applied as a user applies them, with what they changed
// and the messages a user would see.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/datamgr/cdata_mgr.h"

namespace velctl {

using Changes = std::vector<std::pair<std::string, std::string>>;

// The secure-print passcode: never a change typed on the command line.
inline constexpr const char* kPasscodeFeature = "SecurePrintPasscode";

// Throws velcli::UsageError for a word that is not FEATURE=OPTION, and for
// a passcode.
Changes ParseChanges(const std::vector<std::string>& words);
// Input types of features whose value is typed rather than picked.
inline constexpr DWORD kNumberInput = 2;
inline constexpr DWORD kTextInput = 7;

// Unknown features and options are refused (Failure) before anything changes;
// a text or number feature takes a typed value, checked by the feature's
// text check and limits.
void CheckNames(Qvpf::CDataMgr& data, const Changes& pairs);
// Each feature with its current option.
std::map<std::string, std::string> CurrentOptions(Qvpf::CDataMgr& data);
// A feature's value as the tool shows it: a value the description keeps
// encrypted ("*Security: Encrypt", passcodes and passwords) is never shown;
// the special-pages summary is shown as its entries.
std::string Shown(Qvpf::CDataMgr& data, const std::string& feature, const std::string& value);
// "  NAME: BEFORE -> AFTER" for every option that changed.
void PrintDifferences(Qvpf::CDataMgr& data, const std::map<std::string, std::string>& before,
                      const std::map<std::string, std::string>& after);
// The message boxes shown since the last call, with their answers; forgets them.
void PrintMessages();

class PrinterSession;
// A custom width or length changed while "Custom Size" is the paper, in
// whichever order the changes came: the paper is set again, as the custom
// size dialog's OK does after the size, so that the DEVMODE's paper fields
// carry the size and do not give the old one back when they are read.
void PutCustomSizeOnThePaper(PrinterSession& session);

}  // namespace velctl
