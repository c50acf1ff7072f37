#pragma once
// The resource compiler: turns a resource script into a compiled resource
// table (layout in platform/resource/resource_format.h) and that table into
// a C++ source that exports it.
//
// Script, one statement per line ("//" or "#" starts a comment line):
//   LANGUAGE <id>                  language of what follows (default 0, neutral)
//   FOLDER <folder>                the files of the statements that follow are
//                                    read from this folder (relative to the
//                                    script's own, which is the first)
//   STRINGTABLE                    the lines that follow, up to the next
//   <id> "text" ["more text" ...]    statement, are strings; C escapes, \xHHHH
//                                    and \uHHHH give UTF-16 units, \UHHHHHHHH
//                                    a code point; the script is UTF-8
//   RCDATA <name> <file>           raw data from a file
//   BITMAP <name> <file.bmp>       a bitmap without its file header
//   ICON <name> <file.ico>         an icon group and its pictures (RT_ICON
//                                    numbered from 1 in script order)
//   RESOURCE <type> <name> <file>  raw data of any other type
//   <name> DIALOGEX ...            a dialog template (see rc_dialog.h)
//   <name> VERSIONINFO ...         a version resource (see rc_version.h)
// Names and types are numbers (decimal or 0x hex, up to 65535) or words;
// files are relative to the script's folder, quoted when they hold blanks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velrc {

struct Output {
  std::vector<uint8_t> table;
  std::vector<std::filesystem::path> inputs;  // files the script read
};

// False with "line N: what" in *error.
bool Compile(std::string_view script, const std::filesystem::path& folder, Output* out, std::string* error);

// A C++ source that defines the exported table.
std::string EmitSource(const std::vector<uint8_t>& table, std::string_view script_name);

}  // namespace velrc
