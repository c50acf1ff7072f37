// Device fonts for the engine: asked of the driver once per device,
// checked before use, matched against logical fonts by name.
#include "ddi/text/device_faces.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "ddi/engine.h"
#include "velwin/gdi.h"

namespace velwin::ddi {
namespace {

// Beyond these a driver's answer is taken as broken.
constexpr ULONG kMaxIfiBytes = 1u << 20;
constexpr ULONG kMaxGlyphSetBytes = 1u << 24;

// The lock guards the map only. A list is const once stored, so callers read it through their
// shared_ptr without the lock.
struct FaceRegistry {
  std::mutex lock;
  std::map<HDEV, std::shared_ptr<const DeviceFaceList>> lists;
};

FaceRegistry& Faces() {
  static FaceRegistry registry;
  return registry;
}

// A name inside the IFIMETRICS, ended by a zero before cjThis.
bool NameAt(const std::vector<uint64_t>& block, ULONG size, PTRDIFF at, std::u16string* name) {
  // Offset 0 means no name: it succeeds and leaves the string as it was. AskFace then demands that
  // at least one of the two names is not empty.
  if (at == 0) return true;
  // The text must start past the fixed record, inside the block and on an even byte, since it is
  // read as 16-bit units.
  if (at < PTRDIFF(sizeof(IFIMETRICS)) || at >= PTRDIFF(size) || at % 2 != 0) return false;
  const auto* text = reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(block.data()) + at);
  // Whole 16-bit units left in the block. The search stops there, and getting that far means the
  // name has no terminator.
  const size_t limit = (size - static_cast<size_t>(at)) / 2;
  const size_t n = std::find(text, text + limit, u'\0') - text;
  if (n == limit) return false;
  name->assign(text, n);
  return true;
}

// The characters and handles of a glyph set, runs in rising order.
bool ReadGlyphSet(const FD_GLYPHSET* set, std::vector<std::pair<WCHAR, HGLYPH>>* glyphs) {
  // The minimum size is tested first so that the subtraction cannot wrap, and dividing the
  // remainder by sizeof(WCRUN) avoids a product that could overflow.
  if (set->cjThis < offsetof(FD_GLYPHSET, awcrun) || set->cjThis > kMaxGlyphSetBytes ||
      set->cRuns > (set->cjThis - offsetof(FD_GLYPHSET, awcrun)) / sizeof(WCRUN))
    return false;
  const auto* runs = reinterpret_cast<const WCRUN*>(reinterpret_cast<const BYTE*>(set) + offsetof(FD_GLYPHSET, awcrun));
  unsigned next = 0;
  for (ULONG r = 0; r < set->cRuns; ++r) {
    const WCRUN& run = runs[r];
    // A run may not start before the end of the last one, nor pass 0xFFFF: 0xFFF0 with 16
    // characters ends at exactly 0x10000 and is accepted, with 17 it is not. The binary search in
    // Glyph relies on this order. Earlier runs are already in glyphs when this fails, so the
    // caller has to clear them.
    if (run.wcLow < next || unsigned(run.wcLow) + run.cGlyphs > 0x10000u) return false;
    for (USHORT i = 0; i < run.cGlyphs; ++i)
      glyphs->emplace_back(WCHAR(run.wcLow + i), run.phg != nullptr ? run.phg[i] : HGLYPH(run.wcLow + i));
    next = unsigned(run.wcLow) + run.cGlyphs;
  }
  return true;
}

// Copies what it needs, so the face keeps no pointer into the driver's memory. Null leaves the
// face out of the list; a missing or rejected glyph set only leaves glyphs empty.
std::shared_ptr<const DeviceFace> AskFace(const Device& device, ULONG index) {
  auto queryFont = reinterpret_cast<PFN_DrvQueryFont>(device.Function(INDEX_DrvQueryFont));
  if (!queryFont) return nullptr;
  ULONG_PTR id = 0;
  const IFIMETRICS* ifi = queryFont(device.dhpdev, 0, index, &id);
  if (!ifi || ifi->cjThis < sizeof(IFIMETRICS) || ifi->cjThis > kMaxIfiBytes) return nullptr;
  auto face = std::make_shared<DeviceFace>();
  face->index = index;
  // Whole 64-bit words give the copy the alignment that the cast in Ifi() needs; 100 bytes round
  // up to 13 words.
  face->ifi.assign((ifi->cjThis + 7) / 8, 0);
  std::memcpy(face->ifi.data(), ifi, ifi->cjThis);
  const IFIMETRICS& copy = face->Ifi();
  if (copy.fwdUnitsPerEm <= 0 || !NameAt(face->ifi, ifi->cjThis, copy.dpwszFaceName, &face->face) ||
      !NameAt(face->ifi, ifi->cjThis, copy.dpwszFamilyName, &face->family) || (face->face.empty() && face->family.empty()))
    return nullptr;
  if (auto queryTree = reinterpret_cast<PFN_DrvQueryFontTree>(device.Function(INDEX_DrvQueryFontTree))) {
    const auto* set = static_cast<const FD_GLYPHSET*>(queryTree(device.dhpdev, 0, index, QFT_GLYPHSET, &id));
    if (set && !ReadGlyphSet(set, &face->glyphs)) face->glyphs.clear();
  }
  return face;
}

// Folds A to Z only; other letters must match exactly. An empty name matches nothing, so a face
// lacking one of its names is not picked through it.
bool SameName(const std::u16string& a, const std::u16string& b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
  return !a.empty() && a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

}  // namespace

bool DeviceFace::Glyph(WCHAR c, HGLYPH* hg) const {
  for (const WCHAR want : {c, Ifi().wcDefaultChar}) {
    // Compares characters only; the zero handle in the key plays no part.
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), std::make_pair(want, HGLYPH(0)),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    if (it != glyphs.end() && it->first == want) {
      *hg = it->second;
      return true;
    }
  }
  return false;
}

// The first call for a device fixes its list; later calls get that list whatever count they pass,
// until ForgetDeviceFaces. dhpdev must be set before the first call, since without it no driver is
// asked and an empty list is stored.
std::shared_ptr<const DeviceFaceList> DeviceFaces(HDEV hdev, ULONG count) {
  FaceRegistry& reg = Faces();
  {
    std::lock_guard<std::mutex> guard(reg.lock);
    if (auto it = reg.lists.find(hdev); it != reg.lists.end()) return it->second;
  }
  auto list = std::make_shared<DeviceFaceList>();
  // The driver is asked without the lock held: it may call the engine.
  if (auto device = FindDevice(hdev); device && device->dhpdev)
    for (ULONG i = 1; i <= count; ++i)
      if (auto face = AskFace(*device, i)) list->push_back(std::move(face));
  // If another thread stored a list meanwhile, emplace keeps that one and drops this, so both
  // callers share one list.
  std::lock_guard<std::mutex> guard(reg.lock);
  return reg.lists.emplace(hdev, std::move(list)).first->second;
}

std::shared_ptr<const DeviceFace> MatchDeviceFace(const DeviceFaceList& faces, const LOGFONTW& logfont) {
  // The search is bounded by LF_FACESIZE, so a name that fills the array without a terminator is
  // taken whole.
  std::u16string name(logfont.lfFaceName, std::find(logfont.lfFaceName, logfont.lfFaceName + LF_FACESIZE, u'\0'));
  if (!name.empty() && name[0] == u'@') name.erase(0, 1);
  if (name.empty()) return nullptr;
  // Every face the name gives, by face or family name: the italic asked
  // for, then the nearest weight, then the one it is the face name of.
  std::shared_ptr<const DeviceFace> best;
  long bestScore = 0;
  const long weight = logfont.lfWeight == 0 ? FW_NORMAL : logfont.lfWeight;
  for (const auto& face : faces) {
    const bool byFace = SameName(face->face, name);
    if (!byFace && !SameName(face->family, name)) continue;
    const bool italic = (face->Ifi().fsSelection & FM_SEL_ITALIC) != 0;
    // Lower is better. Asked for a family at weight 700, a regular 400 face that also bears the
    // name scores 300 * 4 = 1200, while a 700 member known by family only scores 1 and wins. The
    // wrong slant costs as much as a weight gap of 2000.
    const long score = std::labs(long(face->Ifi().usWinWeight) - weight) * 4 +
                       (italic != (logfont.lfItalic != 0)) * 8000 + (byFace ? 0 : 1);
    // The strict comparison keeps the earlier face on a tie.
    if (!best || score < bestScore) {
      best = face;
      bestScore = score;
    }
  }
  return best;
}

// Drops the registry's reference only; lists and faces already handed out live on while their
// holders keep them.
void ForgetDeviceFaces(HDEV hdev) {
  FaceRegistry& reg = Faces();
  std::lock_guard<std::mutex> guard(reg.lock);
  reg.lists.erase(hdev);
}

}  // namespace velwin::ddi
