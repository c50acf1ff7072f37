// The user-defined watermark store in the current user's registry.
#include "watermark/watermark_userdef.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "description/dxdset/dxd_singleton.h"
#include "description/text/string_convert.h"
#include "description/userreg/current_user_reg.h"
#include "velwin/registry.h"

namespace Qvpf {
namespace {

// Keeps each user watermark as a registry key whose values mirror the wm* features, plus an
// "Order" value with its place in the list. Save copies the current features into a key, and Apply
// reads a key back through ReadStoredWatermark, which accepts the values all together or not at
// all, before it sets the first feature. Enumerate is the base for the other calls: it sorts the
// names by order and renumbers the keys when the orders do not fit together, so Contains, Save,
// Apply and Delete may write to the registry even when they only look a name up. Valid orders run
// from 0 without gaps, which Save and Delete maintain.
constexpr DWORD kMaxKeyName = 255;

// Keyword values must name an option of their enumeration; the others are
// the feature's own choice and are checked by the feature when set.
template <size_t N>
bool IsKeyword(const std::u16string& value, const std::string_view (&table)[N]) {
  // The registry holds UTF-16 and the tables UTF-8. The comparison is exact, so "text" is not the
  // keyword "Text".
  return WmKeywordIndex(table, WStringToUtf8(value)) >= 0;
}

// Takes both spellings of the switch, On/Off and True/False, with exact case.
bool IsRepeatKeyword(const std::u16string& value) {
  return value == u"On" || value == u"Off" || value == u"True" || value == u"False";
}

// The name that IsChanged and SaveOrRevertCurrent use to find the key. Like the readers below, it
// starts from an empty value and does not pass on the result code.
std::u16string CurrentName(IDataMgr* data) {
  std::u16string name;
  data->GetOptionW("wmName", &name);
  return name;
}

std::u16string OptionOf(IDataMgr* data, const char* feature) {
  std::string option;
  data->GetOption(feature, &option);
  return Utf8ToWString(option);
}

std::u16string TextOf(IDataMgr* data, const char* feature) {
  std::u16string text;
  data->GetOptionW(feature, &text);
  return text;
}

// Negative values are kept as their two's complement: -30 is stored as 4294967266, and the cast
// back to int in Apply gives -30 again.
DWORD IntOf(IDataMgr* data, const char* feature) {
  int value = 0;
  data->GetOptionInt(feature, &value);
  return static_cast<DWORD>(value);
}

// The order must match the fields in IntField, which are paired with these names by index. The
// names serve as registry value names too.
constexpr const char* kIntFeatures[] = {"wmColor", "wmAngle", "wmDensity", "wmScale", "wmHorizontal", "wmVertical"};

// The index must be below the number of names in kIntFeatures. The pointer leads into w and lasts
// as long as w does.
DWORD* IntField(StoredWatermark& w, size_t i) {
  DWORD* fields[] = {&w.color, &w.angle, &w.density, &w.scale, &w.horizontal, &w.vertical};
  return fields[i];
}

}  // namespace

// A null character is refused because the name would end there wherever it is passed on as a C
// string, and a different key would be meant.
bool IsValidWatermarkKeyName(const std::u16string& name) {
  return !name.empty() && name.size() <= kMaxKeyName && name.find(u'\\') == std::u16string::npos &&
         name.find(u'\0') == std::u16string::npos;
}

// Collects everything in a local record and moves it to the caller at the end, so after a false
// result *out is unchanged.
bool ReadStoredWatermark(const std::u16string& keyPath, StoredWatermark* out) {
  CCurrentUserRegAccess key(keyPath);
  StoredWatermark w;
  if (!key.GetString(u"wmType", &w.type) || !key.GetString(u"wmText", &w.text) ||
      !key.GetString(u"wmBitmap", &w.bitmap) || !key.GetString(u"wmTimeFormat", &w.timeFormat) ||
      !key.GetString(u"wmPosition", &w.position) || !key.GetString(u"wmRepeatOnWholePage", &w.repeat) ||
      !key.GetString(u"wmBorder", &w.border))
    return false;
  // The record's fields hold 64 and 260 characters.
  if (w.text.size() > 64 || w.bitmap.size() > 260) return false;
  if (!IsKeyword(w.type, kWmTypeKeywords) || !IsKeyword(w.timeFormat, kWmTimeFormatKeywords) ||
      !IsKeyword(w.position, kWmPositionKeywords) || !IsKeyword(w.border, kWmBorderKeywords) ||
      !IsRepeatKeyword(w.repeat))
    return false;
  DWORD size = 0;
  // Asks for the size first, without a buffer, because the value goes straight into a fixed
  // LOGFONTW. The size is checked again after the read, since the value can change between the two
  // calls.
  if (!key.GetBinary(u"wmLogfont", nullptr, &size) || size != sizeof(LOGFONTW)) return false;
  if (!key.GetBinary(u"wmLogfont", reinterpret_cast<BYTE*>(&w.font), &size) || size != sizeof(LOGFONTW)) return false;
  const auto& face = w.font.lfFaceName;
  // A face name without a null in its 32 characters would make later string reads run past the
  // field.
  if (std::find(std::begin(face), std::end(face), u'\0') == std::end(face)) return false;
  for (size_t i = 0; i < std::size(kIntFeatures); ++i) {
    if (!key.GetDword(Utf8ToWString(kIntFeatures[i]), IntField(w, i))) return false;
  }
  *out = std::move(w);
  return true;
}

// The path is the printer's per-user key, a backslash and subKey. Without a data manager, a null
// printer is passed on.
CWaterMarkUserDef::CWaterMarkUserDef(IDataMgr* data, const std::u16string& subKey)
    : store_(CDXDSingleton::GetInstance()->GetUserRegistrySubKey(data ? data->GetPrinter() : nullptr) + u"\\" +
             subKey) {}

CWaterMarkUserDef::CWaterMarkUserDef(std::u16string storePath) : store_(std::move(storePath)) {}

CWaterMarkUserDef::~CWaterMarkUserDef() = default;

HRESULT CWaterMarkUserDef::Enumerate(std::vector<std::u16string>* names) {
  if (!names) return E_FAIL;
  names->clear();
  CCurrentUserRegAccess store(store_);
  std::vector<std::u16string> keys;
  // A store that cannot be listed counts as empty, not as an error: before the first Save there
  // may be no key at all.
  if (!store.EnumSubKeys(&keys)) return S_OK;
  const size_t n = keys.size();
  // A name past the key-name limit is not one this store wrote: the list
  // ends before it.
  const size_t taken = static_cast<size_t>(
      std::find_if(keys.begin(), keys.end(), [](const std::u16string& k) { return k.size() > kMaxKeyName; }) -
      keys.begin());
  // One slot per key, filled by order. Keys from the first over-long name on are not placed, so
  // some slots then stay empty.
  names->assign(n, {});
  std::vector<bool> used(n, false);
  bool consistent = true;
  for (size_t i = 0; i < taken && consistent; ++i) {
    DWORD order = 0;
    // A missing order counts as 0. That is harmless for a single key; with more, it clashes with
    // the real first entry and leads to the renumbering.
    if (!CCurrentUserRegAccess(KeyOf(keys[i])).GetDword(u"Order", &order)) order = 0;
    // The range test must come first, as it protects the index into used. With n keys, n different
    // orders below n fill each place once: orders 1 and 0 for B and C give the list C, B.
    consistent = order < n && !used[order];
    if (consistent) {
      used[order] = true;
      (*names)[order] = keys[i];
    }
  }
  if (!consistent) {
    // Orders missing, doubled or too large: number them as enumerated.
    names->assign(n, {});
    // Writes the new orders back to the registry, so the next call finds them consistent and
    // returns the same list.
    for (size_t i = 0; i < taken; ++i) {
      CCurrentUserRegAccess(KeyOf(keys[i])).SetDword(u"Order", static_cast<DWORD>(i));
      (*names)[i] = keys[i];
    }
  }
  // After E_FAIL the names that were taken are still in the list. Contains goes on with them,
  // while Delete stops.
  return taken == n ? S_OK : E_FAIL;
}

bool CWaterMarkUserDef::Contains(const std::u16string& name) {
  std::vector<std::u16string> names;
  Enumerate(&names);
  // The list can have empty slots, so an empty name could be found there; it must never count as a
  // watermark.
  return std::find(names.begin(), names.end(), name) != names.end() && !name.empty();
}

// Counts the keys as they are, without looking at names or orders.
unsigned CWaterMarkUserDef::Count() {
  std::vector<std::u16string> keys;
  return CCurrentUserRegAccess(store_).EnumSubKeys(&keys) ? static_cast<unsigned>(keys.size()) : 0;
}

unsigned CWaterMarkUserDef::MaxCount(IDataMgr* data) {
  std::vector<std::string> options;
  if (data) data->EnumOptions("Watermark", &options, 0);
  // One option, "None", is not a place for a watermark: nine options allow 8.
  return static_cast<unsigned>(options.size()) - 1u;
}

HRESULT CWaterMarkUserDef::Save(IDataMgr* data, const std::u16string& name) {
  if (!data || !IsValidWatermarkKeyName(name)) return E_FAIL;
  CCurrentUserRegAccess key(KeyOf(name));
  // Only a new name needs a free place and an order. Saving an existing one works in a full store
  // too and leaves its place alone. Contains runs before Count, so damaged orders are already
  // renumbered and the count is the next free place: with keys at 0 and 1, the new one gets 2.
  if (!Contains(name)) {
    const unsigned count = Count();
    if (count >= MaxCount(data)) return E_FAIL;
    if (!key.SetDword(u"Order", count)) return E_FAIL;
  }
  key.SetString(u"wmType", OptionOf(data, "wmType"));
  key.SetString(u"wmText", TextOf(data, "wmText"));
  key.SetString(u"wmBitmap", TextOf(data, "wmBitmap"));
  key.SetString(u"wmTimeFormat", OptionOf(data, "wmTimeFormat"));
  // The value is written with the full size of the record, because ReadStoredWatermark refuses a
  // font of any other size.
  LOGFONTW font{};
  DWORD size = sizeof font;
  data->GetBinaryValue("wmLogfont", reinterpret_cast<BYTE*>(&font), &size);
  key.SetBinary(u"wmLogfont", reinterpret_cast<const BYTE*>(&font), sizeof font);
  key.SetDword(u"wmColor", IntOf(data, "wmColor"));
  key.SetDword(u"wmAngle", IntOf(data, "wmAngle"));
  key.SetDword(u"wmDensity", IntOf(data, "wmDensity"));
  key.SetDword(u"wmScale", IntOf(data, "wmScale"));
  key.SetString(u"wmPosition", OptionOf(data, "wmPosition"));
  key.SetDword(u"wmHorizontal", IntOf(data, "wmHorizontal"));
  key.SetDword(u"wmVertical", IntOf(data, "wmVertical"));
  key.SetString(u"wmRepeatOnWholePage", OptionOf(data, "wmRepeatOnWholePage"));
  key.SetString(u"wmBorder", OptionOf(data, "wmBorder"));
  return S_OK;
}

HRESULT CWaterMarkUserDef::Apply(IDataMgr* data, const std::u16string& name) {
  if (!data || !Contains(name)) return E_FAIL;
  // Another program may have written the key: nothing is applied unless
  // every value is there and within bounds.
  StoredWatermark w;
  if (!ReadStoredWatermark(KeyOf(name), &w)) return E_FAIL;
  // Remembered before the features change, so that the rule at the end can tell whether this call
  // turned the watermark into a bitmap.
  std::string before;
  data->GetOption("wmType", &before);
  SetWmText(data, "wmName", name);
  data->SetOption("wmType", WStringToUtf8(w.type));
  SetWmText(data, "wmText", w.text);
  SetWmText(data, "wmBitmap", w.bitmap);
  data->SetOption("wmTimeFormat", WStringToUtf8(w.timeFormat));
  data->SetBinaryValue("wmLogfont", reinterpret_cast<const BYTE*>(&w.font), sizeof w.font);
  data->SetOptionInt("wmColor", static_cast<int>(w.color));
  data->SetOptionInt("wmAngle", static_cast<int>(w.angle));
  data->SetOptionInt("wmDensity", static_cast<int>(w.density));
  data->SetOptionInt("wmScale", static_cast<int>(w.scale));
  data->SetOption("wmPosition", WStringToUtf8(w.position));
  data->SetOptionInt("wmHorizontal", static_cast<int>(w.horizontal));
  data->SetOptionInt("wmVertical", static_cast<int>(w.vertical));
  data->SetOption("wmRepeatOnWholePage", WStringToUtf8(w.repeat));
  data->SetOption("wmBorder", WStringToUtf8(w.border));
  // A bitmap over a PostScript page cannot be transparent: it goes behind.
  std::string pdl, options, after;
  // Applies only when the type has just become "Bitmap". From "Text" to "Bitmap" on a "PS" driver,
  // "Transparency" turns into "Background"; if the type was "Bitmap" before, the user's option
  // stays.
  if (data->GetOption("PDLKind", &pdl) == S_OK && pdl == "PS" && data->GetOption("WatermarkOptions", &options) == S_OK &&
      options == "Transparency" && data->GetOption("wmType", &after) == S_OK && after != before && after == "Bitmap")
    data->SetOption("WatermarkOptions", "Background");
  return S_OK;
}

bool CWaterMarkUserDef::IsChanged(IDataMgr* data) {
  if (!data) return false;
  // Compares with the key that wmName names at this moment, value by value, and stops at the first
  // difference.
  CCurrentUserRegAccess key(KeyOf(CurrentName(data)));
  auto text = [&](const char16_t* value, const std::u16string& current) {
    std::u16string stored;
    key.GetString(value, &stored);
    return stored != current;
  };
  auto number = [&](const char16_t* value, const char* feature) {
    DWORD stored = 0;
    key.GetDword(value, &stored);
    // Both sides are compared as DWORDs, the form Save stores, so negative numbers match without a
    // conversion.
    return stored != IntOf(data, feature);
  };
  if (text(u"wmType", OptionOf(data, "wmType")) || text(u"wmText", TextOf(data, "wmText")) ||
      text(u"wmBitmap", TextOf(data, "wmBitmap")) || text(u"wmTimeFormat", OptionOf(data, "wmTimeFormat")))
    return true;
  BYTE stored[sizeof(LOGFONTW)] = {};
  DWORD storedSize = sizeof stored;
  if (!key.GetBinary(u"wmLogfont", stored, &storedSize)) storedSize = 0;
  // Read as in Save, into a zeroed record. The comparison is by bytes, so characters left behind
  // the face name's null count as well.
  LOGFONTW font{};
  DWORD size = sizeof font;
  data->GetBinaryValue("wmLogfont", reinterpret_cast<BYTE*>(&font), &size);
  if (std::memcmp(stored, &font, storedSize) != 0) return true;
  return number(u"wmColor", "wmColor") || number(u"wmAngle", "wmAngle") || number(u"wmDensity", "wmDensity") ||
         number(u"wmScale", "wmScale") || text(u"wmPosition", OptionOf(data, "wmPosition")) ||
         number(u"wmHorizontal", "wmHorizontal") || number(u"wmVertical", "wmVertical") ||
         text(u"wmRepeatOnWholePage", OptionOf(data, "wmRepeatOnWholePage")) ||
         text(u"wmBorder", OptionOf(data, "wmBorder"));
}

HRESULT CWaterMarkUserDef::SaveOrRevertCurrent(IDataMgr* data, bool revert) {
  if (!data) return E_FAIL;
  const std::u16string name = CurrentName(data);
  // Both directions use the current name, so an empty wmName fails either way: Apply does not find
  // it and Save refuses it as a key name.
  return revert ? Apply(data, name) : Save(data, name);
}

HRESULT CWaterMarkUserDef::Delete(const std::u16string& name) {
  std::vector<std::u16string> names;
  // Needs the complete list in order: only then are the entries behind the found one exactly those
  // that have to move up.
  if (Enumerate(&names) != S_OK) return E_FAIL;
  const auto found = std::find(names.begin(), names.end(), name);
  if (name.empty() || found == names.end()) return E_FAIL;
  // With A, B, C at 0, 1, 2, deleting A moves B to 0 and C to 1. The key itself goes last; if that
  // fails, two keys share a place and the next Enumerate renumbers them.
  for (auto later = found + 1; later != names.end(); ++later) {
    CCurrentUserRegAccess key(KeyOf(*later));
    DWORD order = 0;
    if (key.GetDword(u"Order", &order)) key.SetDword(u"Order", order - 1);
  }
  return DeleteKey(name);
}

HRESULT CWaterMarkUserDef::DeleteAll() {
  if (Count() == 0) return S_OK;
  // RegDeleteTreeW takes a parent key and the name of the subkey to remove, so the path is split
  // at its last backslash.
  const size_t cut = store_.rfind(u'\\');
  if (cut == std::u16string::npos) return E_FAIL;
  HKEY parent = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, store_.substr(0, cut).c_str(), 0, KEY_ALL_ACCESS, &parent) != ERROR_SUCCESS)
    return E_FAIL;
  const LSTATUS rc = RegDeleteTreeW(parent, store_.substr(cut + 1).c_str());
  // The parent is closed before the result is looked at, so the handle is released on failure too.
  RegCloseKey(parent);
  return rc == ERROR_SUCCESS ? S_OK : E_FAIL;
}

// A plain name is removed from under the store. An empty name means the store's own key, which is
// split into its parent and last part. A name with a backslash is passed on as a path relative to
// the store.
HRESULT CWaterMarkUserDef::DeleteKey(const std::u16string& name) {
  const bool plain = name.find(u'\\') == std::u16string::npos;
  const std::u16string full = !name.empty() && plain ? KeyOf(name) : store_;
  std::u16string parent = store_, child = name;
  if (plain) {
    const size_t cut = full.rfind(u'\\');
    if (cut == std::u16string::npos) return E_FAIL;
    parent = full.substr(0, cut);
    child = full.substr(cut + 1);
  }
  return CCurrentUserRegAccess(parent).DeleteSubKey(child) ? S_OK : E_FAIL;
}

}  // namespace Qvpf
