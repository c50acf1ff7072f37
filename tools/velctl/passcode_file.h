#pragma once
// A passcode is read from a file, or standard input for "-": never from the
// command line, which every user of the machine can see.
#include <string>

namespace velctl {

// One line; a final line end is not part of it. Throws velcli::UsageError
// for a file of more than one line, velcli::Failure when it cannot be read.
std::string ReadPasscodeFile(const std::string& path);

}  // namespace velctl
