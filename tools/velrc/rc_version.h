#pragma once
// VERSIONINFO statements of resource scripts, compiled into RT_VERSION
// resources in the Windows layout: the VS_VERSIONINFO block holding the
// VS_FIXEDFILEINFO, then its child blocks, each block
//   WORD length, WORD value length, WORD type (1 text, 0 binary),
//   the key (UTF-16, terminated), padding to 32 bits, the value, padding,
//   the children;
// a text value's length counts characters with the terminator, a binary
// one's bytes.
//
//   <name> VERSIONINFO
//   FILEVERSION a, b, c, d          (each up to 65535)
//   PRODUCTVERSION a, b, c, d
//   FILEFLAGSMASK n | FILEFLAGS n | FILEOS n | FILETYPE n | FILESUBTYPE n
//   BEGIN
//     BLOCK "key"
//     BEGIN ... END                 blocks and values nest
//     VALUE "key", "text"["more" ...]
//     VALUE "key", n[, n ...]       16-bit numbers; nL is 32 bits
//   END
#include <cstdint>
#include <string_view>
#include <vector>

namespace velrc {

// The resource of one VERSIONINFO: lines[0] is its header line, the last
// its END. On a fault, throws Failure and sets *failed_line to the index of
// the line at fault.
std::vector<uint8_t> CompileVersionInfo(const std::vector<std::string_view>& lines, size_t* failed_line);

}  // namespace velrc
