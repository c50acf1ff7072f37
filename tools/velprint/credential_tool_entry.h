#pragma once
// The outside credential tool's prompt, answered by the host from a file
// (never the command line): the user ID, the password and the account ID,
// one a line, or the one line "cancel". A job whose accounting system uses
// the tool gets them through the tool's own prompt.
#include <string>
#include <string_view>
#include <vector>

namespace velprint {

// The file's lines (a CR before a line's end dropped): one to three;
// any other count throws velcli::UsageError, with nothing of the text kept.
std::vector<std::string> ReadCredentialLines(std::string_view text);

// Reads FILE ("-" for standard input) and gives its answer for the job's
// prompt; a file of more than three lines throws velcli::UsageError.
void GiveCredentialToolEntry(const std::string& file);

}  // namespace velprint
