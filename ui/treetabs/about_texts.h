#pragma once
// The texts of the about dialog: the model name, the version line, the
// customised variant's comment and the legal texts, from the description's
// strings and keywords and from the version resources of the plug-in and
// of the driver's configuration module.
#include <cstdint>
#include <span>
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;
class CSystemUIInfo;

struct VersionResource {
  DWORD versionMS = 0;
  DWORD versionLS = 0;
  std::u16string productVersion;  // the "ProductVersion" string
  std::u16string copyright;       // "LegalCopyRight"
};

// The values of a version block (VS_VERSIONINFO) of that many bytes, its
// first translation's strings; false and empty values when the block does
// not hold together (a length past its end, no fixed part).
bool ParseVersionBlock(std::span<const uint8_t> block, VersionResource* out);
// The plug-in's own version resource (id 1); version 0.0.0.0 and empty
// texts without one.
VersionResource ReadVersionResource();

// "*ModelName:", cut before " PCL" or " PS" by the printer language.
std::u16string GetAboutModelName(IDataMgr* data);
// String 8307, a line break, string 8303 filled with the four parts of the
// product version, string 8308 and the sheet's kind, a blank and string
// 8305; for a customised driver a blank and string 26305.
std::u16string GetAboutVersionText(IDataMgr* data, CSystemUIInfo* context, const VersionResource& version);
// For a customised driver string 26306 and "*AdditionalVersionComment:",
// its ampersands doubled; else empty.
std::u16string GetAboutCommentText(IDataMgr* data);
// The plug-in's copyright (not on "Tunmo" devices); for PostScript a line
// break and the driver module's version text, else two line breaks before.
std::u16string GetAboutLegalText(IDataMgr* data, const VersionResource& version);
// String 8309, the configuration module's product version, a line break
// and its copyright; empty when the module has no version information.
std::u16string GetDriverModuleVersionText(IDataMgr* data);
std::u16string EscapeAmpersands(std::u16string_view text);

}  // namespace Qvpf
