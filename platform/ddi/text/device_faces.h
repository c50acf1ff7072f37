#pragma once
// The fonts a printer holds, as its driver reports them to the engine.
//
// A device whose DEVINFO counts cFonts device fonts is asked once for each
// face i = 1..cFonts: DrvQueryFont for its IFIMETRICS (copied) and
// DrvQueryFontTree(QFT_GLYPHSET) for the characters it has and their glyph
// handles (a face without a glyph set has none and draws nothing). The list
// lives until ReleaseDeviceFonts for the device.
//
// A logical font names a device face by its face or family name (case
// ignored, a leading '@' not part of it); of the faces it names, the one
// with the italic asked for, then the nearest weight, then the one the
// name is the face name of. The
// driver leaves out faces that installed fonts carry, so a name that both
// could answer does not arise from it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velwin/export.h"
#include "velwin/winddi.h"

namespace velwin::ddi {

struct VELWIN_EXPORT DeviceFace {
  ULONG index = 0;              // FONTOBJ.iFace: 1-based
  std::vector<uint64_t> ifi;    // the driver's IFIMETRICS, cjThis bytes
  std::u16string face, family;  // from the IFIMETRICS
  std::vector<std::pair<WCHAR, HGLYPH>> glyphs;  // by rising character

  const IFIMETRICS& Ifi() const { return *reinterpret_cast<const IFIMETRICS*>(ifi.data()); }
  // The character's glyph handle; the default character's when the face
  // lacks it; false when it has neither.
  bool Glyph(WCHAR c, HGLYPH* hg) const;
};

using DeviceFaceList = std::vector<std::shared_ptr<const DeviceFace>>;

// The device's faces, asked of its driver on first use (`count` from its
// DEVINFO). Faces the driver does not describe are left out.
VELWIN_EXPORT std::shared_ptr<const DeviceFaceList> DeviceFaces(HDEV hdev, ULONG count);
// The face a logical font names, or null.
VELWIN_EXPORT std::shared_ptr<const DeviceFace> MatchDeviceFace(const DeviceFaceList& faces, const LOGFONTW& logfont);
// Forgets the device's list (with its realisations, ReleaseDeviceFonts).
void ForgetDeviceFaces(HDEV hdev);

}  // namespace velwin::ddi
