#pragma once
// The outside credential tool's prompt, answered by the host from a file
// (never the command line: velprint's and velui-run's --credentials): the user ID, the password and the account ID,
// one a line, or the one line "cancel". A job whose accounting system uses
// the tool gets them through the tool's own prompt.
#include <string>
#include <string_view>
#include <vector>

namespace velcli {

// The file's lines (a CR before a line's end dropped): one to three;
// any other count throws UsageError, with nothing of the text kept.
std::vector<std::string> ReadCredentialLines(std::string_view text);

// Reads FILE ("-" for standard input) and gives its answer for the job's
// prompt; a file of more than three lines throws UsageError.
void GiveCredentialToolEntry(const std::string& file);

}  // namespace velcli
