#include "coredriver/core_options.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>

namespace velwin::coredriver {
namespace {

constexpr DWORD kSignature = 0x52444356;  // "VCDR"
// Header: signature at 0, check at 4, feature count at 12, and the part's
// 16-bit size where the real core keeps it (plug-ins read it there).
constexpr DWORD kCountOffset = 12;
constexpr DWORD kCustomSize = 5 * sizeof(LONG);

DWORD Fnv(DWORD h, std::string_view s) {
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return (h ^ 0xFF) * 16777619u;
}

template <typename T>
T Load(const BYTE* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void Store(BYTE* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

bool ParseLong(std::string_view& s, LONG* out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  if (ec != std::errc() || end == s.data()) return false;
  s.remove_prefix(static_cast<size_t>(end - s.data()));
  return true;
}

}  // namespace

bool DevmodeUsable(const DEVMODEW* dm, DWORD cb) {
  if (!dm) return true;
  if (cb < offsetof(DEVMODEW, dmFields) + sizeof(DWORD)) return false;
  if (dm->dmSize < offsetof(DEVMODEW, dmFields) + sizeof(DWORD)) return false;
  return DWORD{dm->dmSize} + dm->dmDriverExtra <= cb;
}

CoreOptions::CoreOptions(std::vector<CoreFeature> features, DWORD size_offset)
    : features_(std::move(features)), size_offset_(size_offset) {
  header_size_ = std::max<DWORD>(16, (size_offset_ + 2 + 3) & ~3u);
  // A keyword defined twice (a PPD with a repeated OpenUI block) is one
  // feature: the first definition holds, as lookups by keyword find it, and
  // a second one tied to the same public field cannot overwrite its value.
  std::vector<CoreFeature> unique;
  for (CoreFeature& f : features_)
    if (std::none_of(unique.begin(), unique.end(), [&](const CoreFeature& u) { return u.keyword == f.keyword; }))
      unique.push_back(std::move(f));
  features_ = std::move(unique);
  DWORD h = 2166136261u;
  for (const CoreFeature& f : features_) {
    feature_list_.push_back(f.keyword.c_str());
    std::vector<PCSTR> options;
    for (const std::string& o : f.options) options.push_back(o.c_str());
    option_lists_.push_back(std::move(options));
    h = Fnv(h, f.keyword);
    for (const std::string& o : f.options) h = Fnv(h, o);
  }
  check_ = h;
  current_ = Defaults();
}

const CoreFeature* CoreOptions::Find(std::string_view keyword) const {
  for (const CoreFeature& f : features_) {
    if (f.keyword == keyword) return &f;
  }
  return nullptr;
}

DWORD CoreOptions::ExtraSize() const {
  DWORD indexes = static_cast<DWORD>(features_.size()) * sizeof(WORD);
  return header_size_ + ((indexes + 3) & ~3u) + kCustomSize;
}

CoreOptions::Settings CoreOptions::Defaults() const {
  Settings s;
  for (const CoreFeature& f : features_) s.index.push_back(static_cast<WORD>(f.default_index));
  return s;
}

bool CoreOptions::HasPrivatePart(const DEVMODEW* dm) const {
  if (dm->dmDriverExtra < ExtraSize()) return false;
  const BYTE* p = reinterpret_cast<const BYTE*>(dm) + dm->dmSize;
  if (Load<WORD>(p + size_offset_) != ExtraSize() || Load<DWORD>(p) != kSignature || Load<DWORD>(p + 4) != check_ ||
      Load<DWORD>(p + kCountOffset) != features_.size())
    return false;
  for (size_t i = 0; i < features_.size(); ++i) {
    WORD index = Load<WORD>(p + header_size_ + 2 * i);
    if (!features_[i].custom_size && index >= features_[i].options.size()) return false;
  }
  return true;
}

void CoreOptions::Read(const DEVMODEW* dm, Settings* s) const {
  if (!dm) {
    *s = current_;
    return;
  }
  *s = Defaults();
  const BYTE* base = reinterpret_cast<const BYTE*>(dm);
  if (HasPrivatePart(dm)) {
    const BYTE* p = base + dm->dmSize;
    for (size_t i = 0; i < features_.size(); ++i) s->index[i] = Load<WORD>(p + header_size_ + 2 * i);
    const BYTE* c = p + ExtraSize() - kCustomSize;
    for (size_t i = 0; i < s->custom.size(); ++i) s->custom[i] = Load<LONG>(c + i * sizeof(LONG));
  }
  // The public fields win where the DEVMODE marks them, as an application
  // may have changed them without the core.
  for (size_t i = 0; i < features_.size(); ++i) {
    const CoreFeature& f = features_[i];
    if (!f.tie.offset || f.tie.offset + 2 > dm->dmSize || !(dm->dmFields & f.tie.field_bit)) continue;
    short value = Load<short>(base + f.tie.offset);
    for (size_t o = 0; o < f.public_values.size(); ++o) {
      if (f.public_values[o] == value) {
        if (f.public_values[s->index[i]] != value) s->index[i] = static_cast<WORD>(o);
        break;
      }
    }
  }
}

void CoreOptions::Write(PDEVMODEW dm, const Settings& s) const {
  BYTE* base = reinterpret_cast<BYTE*>(dm);
  BYTE* p = base + dm->dmSize;
  std::memset(p, 0, ExtraSize());
  Store<DWORD>(p, kSignature);
  Store<DWORD>(p + 4, check_);
  Store<DWORD>(p + kCountOffset, static_cast<DWORD>(features_.size()));
  Store<WORD>(p + size_offset_, static_cast<WORD>(ExtraSize()));
  for (size_t i = 0; i < features_.size(); ++i) Store<WORD>(p + header_size_ + 2 * i, s.index[i]);
  BYTE* c = p + ExtraSize() - kCustomSize;
  for (size_t i = 0; i < s.custom.size(); ++i) Store<LONG>(c + i * sizeof(LONG), s.custom[i]);
  for (size_t i = 0; i < features_.size(); ++i) {
    const CoreFeature& f = features_[i];
    if (!f.tie.offset || f.tie.offset + 2 > dm->dmSize || f.custom_size) continue;
    const std::optional<short> value = f.public_values[s.index[i]];
    if (!value) {
      // The field cannot say this option: it must not override it later.
      dm->dmFields &= ~f.tie.field_bit;
      continue;
    }
    Store<short>(base + f.tie.offset, *value);
    dm->dmFields |= f.tie.field_bit;
  }
}

HRESULT CoreOptions::Apply(Settings* s, const PRINT_FEATURE_OPTION& pair) const {
  if (!pair.pszFeature || !pair.pszOption) return E_INVALIDARG;
  for (size_t i = 0; i < features_.size(); ++i) {
    const CoreFeature& f = features_[i];
    if (f.keyword != pair.pszFeature) continue;
    if (f.custom_size) {
      // "width length width-offset length-offset ShortEdge|LongEdge", in points.
      std::string_view text = pair.pszOption;
      std::array<LONG, 5> v{};
      for (size_t k = 0; k < 4; ++k) {
        if (!ParseLong(text, &v[k]) || v[k] < 0 || v[k] > f.custom_max[k]) return E_INVALIDARG;
      }
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      if (text == "ShortEdge") {
        v[4] = 0;
      } else if (text == "LongEdge") {
        v[4] = 1;
      } else {
        return E_INVALIDARG;
      }
      if (v[0] == 0 || v[1] == 0) return E_INVALIDARG;
      s->custom = v;
      return S_OK;
    }
    for (size_t o = 0; o < f.options.size(); ++o) {
      if (f.options[o] == pair.pszOption) {
        s->index[i] = static_cast<WORD>(o);
        return S_OK;
      }
    }
    return E_INVALIDARG;
  }
  return E_INVALIDARG;
}

HRESULT CoreOptions::BindCurrent(PDEVMODEW dm, DWORD cb) {
  if (!dm) {
    bound_ = nullptr;
    bound_size_ = 0;
    return S_OK;
  }
  if (!DevmodeUsable(dm, cb) || !HasPrivatePart(dm)) return E_INVALIDARG;
  bound_ = dm;
  bound_size_ = cb;
  return S_OK;
}

void CoreOptions::UnbindCurrent(const DEVMODEW* dm) {
  if (dm && dm == bound_) {
    bound_ = nullptr;
    bound_size_ = 0;
  }
}

HRESULT CoreOptions::GetOption(const DEVMODEW* dm, DWORD cb, PCSTR feature, PCSTR* option) {
  if (!dm && bound_) {
    dm = bound_;
    cb = bound_size_;
  }
  if (!feature || !option || !DevmodeUsable(dm, cb)) return E_INVALIDARG;
  const CoreFeature* f = Find(feature);
  if (!f) return E_INVALIDARG;
  Settings s;
  Read(dm, &s);
  size_t i = static_cast<size_t>(f - features_.data());
  if (f->custom_size) {
    custom_text_ = std::to_string(s.custom[0]) + " " + std::to_string(s.custom[1]) + " " +
                   std::to_string(s.custom[2]) + " " + std::to_string(s.custom[3]) +
                   (s.custom[4] ? " LongEdge" : " ShortEdge");
    *option = custom_text_.c_str();
    return S_OK;
  }
  *option = f->options[s.index[i]].c_str();
  return S_OK;
}

HRESULT CoreOptions::SetOptions(PDEVMODEW dm, DWORD cb, const PRINT_FEATURE_OPTION* pairs, DWORD count,
                                PDWORD written, PDWORD result) {
  if (written) *written = 0;
  if (!dm && bound_) {
    dm = bound_;
    cb = bound_size_;
  }
  if (!pairs || count == 0 || !DevmodeUsable(dm, cb)) return E_INVALIDARG;
  // The core writes only a DEVMODE whose private part it made; any other
  // bytes behind the public part belong to someone else.
  if (dm && !HasPrivatePart(dm)) return E_INVALIDARG;
  Settings s;
  Read(dm, &s);
  // Pairs apply in order; the first bad pair stops the call, and what was
  // set before it is kept and counted.
  HRESULT hr = S_OK;
  DWORD done = 0;
  for (; done < count; ++done) {
    hr = Apply(&s, pairs[done]);
    if (FAILED(hr)) break;
  }
  if (done > 0) {
    if (dm) {
      Write(dm, s);
    } else {
      current_ = s;
    }
  }
  if (written) *written = done;
  if (result) *result = SETOPTIONS_RESULT_NO_CONFLICT;
  return hr;
}

HRESULT CoreOptions::EnumFeatures(PCSTR** list, DWORD* count) {
  if (!list || !count) return E_POINTER;
  *list = feature_list_.data();
  *count = static_cast<DWORD>(feature_list_.size());
  return S_OK;
}

HRESULT CoreOptions::EnumOptions(PCSTR feature, PCSTR** list, DWORD* count) {
  if (!feature || !list || !count) return E_INVALIDARG;
  const CoreFeature* f = Find(feature);
  if (!f) return E_INVALIDARG;
  // A value feature has no list to give.
  if (f->custom_size) return E_NOTIMPL;
  std::vector<PCSTR>& options = option_lists_[static_cast<size_t>(f - features_.data())];
  *list = options.data();
  *count = static_cast<DWORD>(options.size());
  return S_OK;
}

HRESULT CoreOptions::WriteDefaultDevmode(PDEVMODEW dm, DWORD cb) {
  if (!dm || cb < sizeof(DEVMODEW) + ExtraSize()) return E_INVALIDARG;
  std::memset(dm, 0, sizeof(DEVMODEW) + ExtraSize());
  dm->dmSpecVersion = 0x0401;
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = static_cast<WORD>(ExtraSize());
  dm->dmCopies = 1;
  // TrueType text in the printer's own fonts where they stand in for it.
  dm->dmTTOption = DMTT_SUBDEV;
  dm->dmFields = DM_COPIES | DM_TTOPTION;
  Write(dm, Defaults());
  return S_OK;
}

}  // namespace velwin::coredriver
