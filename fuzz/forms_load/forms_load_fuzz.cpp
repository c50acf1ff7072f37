// The driver's forms database loads what other programs and users put in
// the spooler's forms and in the user's registry: any forms are split into
// shown and other forms without loss, and local form keys are read by
// their hexadecimal names, never beyond the most the description allows.
//
// Input: one selector byte, then records. Even: spooler forms, each a flags
// byte, width, length and area (six little-endian 32-bit numbers), a name
// length byte and that many UTF-16 units. Odd: local forms, each a key name
// up to a newline, then length and width (two 32-bit numbers, or fewer
// bytes for a damaged key).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "description/forms/form.h"
#include "description/text/string_convert.h"
#include "fuzz_machine.h"
#include "velwin/last_error.h"
#include "velwin/registry.h"
#include "velwin/win_error.h"

namespace {

constexpr DWORD kMaxForms = 6;
const std::u16string kKeyPath = u"Software\\Vel Fuzz\\CustomForms";

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool Has(size_t n) const { return size - at >= n; }
  uint32_t U32() {
    uint32_t v = 0;
    std::memcpy(&v, data + at, 4);
    at += 4;
    return v;
  }
};

// The spooler's answer: FORM_INFO_1W records, their names behind them, with
// the two-call size protocol.
class FuzzAccess : public Qvpf::CFormDBAccess {
 public:
  explicit FuzzAccess(std::vector<FORM_INFO_1W> forms, std::vector<std::u16string> names)
      : CFormDBAccess(nullptr), forms_(std::move(forms)), names_(std::move(names)) {}
  BOOL EnumFormsW(BYTE* buffer, DWORD size, DWORD* needed, DWORD* returned) override {
    DWORD total = static_cast<DWORD>(forms_.size() * sizeof(FORM_INFO_1W));
    for (const auto& n : names_) total += static_cast<DWORD>((n.size() + 1) * sizeof(WCHAR));
    *needed = total;
    *returned = 0;
    if (!buffer || size < total) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    BYTE* text = buffer + forms_.size() * sizeof(FORM_INFO_1W);
    for (size_t i = 0; i < forms_.size(); ++i) {
      FORM_INFO_1W form = forms_[i];
      form.pName = reinterpret_cast<LPWSTR>(text);
      std::memcpy(text, names_[i].c_str(), (names_[i].size() + 1) * sizeof(WCHAR));
      text += (names_[i].size() + 1) * sizeof(WCHAR);
      std::memcpy(buffer + i * sizeof(FORM_INFO_1W), &form, sizeof form);
    }
    *returned = static_cast<DWORD>(forms_.size());
    return TRUE;
  }

 private:
  std::vector<FORM_INFO_1W> forms_;
  std::vector<std::u16string> names_;
};

void Common(Reader in) {
  std::vector<FORM_INFO_1W> forms;
  std::vector<std::u16string> names;
  while (in.Has(26) && forms.size() < 64) {
    FORM_INFO_1W form{};
    form.Flags = in.data[in.at++] % 4;  // FORM_USER, FORM_BUILTIN, FORM_PRINTER and one more
    form.Size = {static_cast<LONG>(in.U32()), static_cast<LONG>(in.U32())};
    form.ImageableArea = {static_cast<LONG>(in.U32()), static_cast<LONG>(in.U32()), static_cast<LONG>(in.U32()),
                          static_cast<LONG>(in.U32())};
    size_t length = in.data[in.at++];
    std::u16string name;
    while (length-- > 0 && in.Has(2)) {
      char16_t unit = static_cast<char16_t>(in.data[in.at] | in.data[in.at + 1] << 8);
      in.at += 2;
      if (unit) name += unit;
    }
    forms.push_back(form);
    names.push_back(std::move(name));
  }
  Qvpf::CFormCommon set(nullptr, kMaxForms, u",", nullptr, std::make_unique<FuzzAccess>(forms, names));
  if (!set.Load()) {
    velfuzz::Check(forms.empty(), "forms not loaded");
    return;
  }
  const auto& shown = set.GetRecords(false);
  const auto& others = set.GetRecords(true);
  velfuzz::Check(shown.size() <= kMaxForms, "more forms shown than allowed");
  velfuzz::Check(shown.size() + others.size() == forms.size(), "forms lost");
  for (const auto* list : {&shown, &others}) {
    for (const Qvpf::FormEntry& e : *list) {
      velfuzz::Check(e.id >= 1 && e.id <= forms.size(), "an entry of no form");
      const FORM_INFO_1W& form = forms[e.id - 1];
      velfuzz::Check(e.name == names[e.id - 1] && e.width == form.Size.cx && e.length == form.Size.cy &&
                         e.flags == form.Flags && e.keyword == "QVC_" + std::to_string(e.id),
                     "an entry unlike its form");
      if (list == &shown) velfuzz::Check(e.flags != FORM_BUILTIN, "a built-in form shown");
      Qvpf::FormEntry found;
      DWORD flags = 0;
      velfuzz::Check(set.GetFlagsByName(e.name, Qvpf::kFormCommon, &flags), "a form's name not found");
      set.FindByName(e.name, &found);
      set.FindByKey(e.keyword, &found);
      set.CanChange(e, 3);
    }
  }
}

void Local(Reader in) {
  RegDeleteTreeW(HKEY_CURRENT_USER, kKeyPath.c_str());
  size_t keys = 0;
  while (in.at < in.size && keys < 16) {
    const uint8_t* start = in.data + in.at;
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(start, '\n', in.size - in.at));
    if (!end) end = in.data + in.size;
    std::u16string name(start, end);
    in.at = static_cast<size_t>(end - in.data) + (end < in.data + in.size ? 1 : 0);
    HKEY key = nullptr;
    const std::u16string path = kKeyPath + u"\\" + name;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      continue;
    ++keys;
    for (const char16_t* value : {u"FormLength", u"FormWidth"}) {
      if (!in.Has(4)) break;
      const DWORD number = in.U32();
      RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    RegCloseKey(key);
  }
  Qvpf::CFormLocal set(nullptr, kMaxForms, u",", nullptr, kKeyPath);
  set.Load();
  const auto& records = set.GetRecords(false);
  velfuzz::Check(records.size() <= kMaxForms, "more local forms than allowed");
  for (const Qvpf::FormEntry& e : records) {
    velfuzz::Check(e.kind == Qvpf::kFormLocal, "a local form of another kind");
    DWORD flags = 1;
    velfuzz::Check(set.GetFlagsByName(e.name, Qvpf::kFormLocal, &flags) && flags == 0, "a local form not found");
    // The name's key is where the form is saved again.
    velfuzz::Check(Qvpf::Hex4ToWString(Qvpf::WStringToHex4(e.name)) == e.name, "a name that does not save back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("forms-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  const Reader in{data, size, 1};
  if (data[0] % 2 == 0) {
    Common(in);
  } else {
    Local(in);
  }
  return 0;
}
