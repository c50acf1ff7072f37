#pragma once
// What both stand-in cores share: the features and options of the data
// file, the current settings, and the core's private DEVMODE part in which
// a DEVMODE carries them.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/coredriver.h"

namespace velwin::coredriver {

// Where each core's private part keeps its 16-bit size.
inline constexpr DWORD kUniCoreSizeOffset = 8;
inline constexpr DWORD kPsCoreSizeOffset = 114;

// A public DEVMODE field the core keeps equal to one of its features.
struct PublicTie {
  size_t offset = 0;   // of a 16-bit field; 0: none
  DWORD field_bit = 0; // its dmFields bit
};

struct CoreFeature {
  std::string keyword;
  std::vector<std::string> options;
  size_t default_index = 0;
  PublicTie tie;
  // Per option; none where the field has no value for it. 0 is a value:
  // DMCOLLATE_FALSE.
  std::vector<std::optional<short>> public_values;
  // A value feature ("%CustomPageSize"): no option list; its value is five
  // numbers kept in the private part, checked against these limits (points).
  bool custom_size = false;
  std::array<LONG, 4> custom_max{};
};

// A standard option name of a description and the public DEVMODE value it
// stands for.
struct StandardName {
  const char* name;
  short value;
};

// Ties `f` to the public DEVMODE field at `offset` (`bit` its dmFields bit):
// each option takes the value of its standard name, none for any other.
template <size_t N>
void TiePublicField(CoreFeature* f, size_t offset, DWORD bit, const StandardName (&names)[N]) {
  f->tie = {offset, bit};
  for (const std::string& o : f->options) {
    std::optional<short> value;
    for (const StandardName& n : names) {
      if (o == n.name) value = n.value;
    }
    f->public_values.push_back(value);
  }
}

class CoreOptions {
 public:
  // `size_offset`: where the core's part keeps its 16-bit size (8 for the
  // Unidrv core, 114 for the PostScript core).
  CoreOptions(std::vector<CoreFeature> features, DWORD size_offset);

  const CoreFeature* Find(std::string_view keyword) const;
  DWORD ExtraSize() const;

  HRESULT GetOption(const DEVMODEW* dm, DWORD cb, PCSTR feature, PCSTR* option);
  HRESULT SetOptions(PDEVMODEW dm, DWORD cb, const PRINT_FEATURE_OPTION* pairs, DWORD count, PDWORD written,
                     PDWORD result);
  HRESULT EnumFeatures(PCSTR** list, DWORD* count);
  HRESULT EnumOptions(PCSTR feature, PCSTR** list, DWORD* count);
  HRESULT WriteDefaultDevmode(PDEVMODEW dm, DWORD cb);

  // Binds the DEVMODE of the current context (`cb` bytes at `dm`): calls
  // with a null DEVMODE read and write it, as the core's own calls do. With
  // none bound they keep a record of their own.
  HRESULT BindCurrent(PDEVMODEW dm, DWORD cb);
  // Unbinds `dm` if it is the one bound; another binding stays.
  void UnbindCurrent(const DEVMODEW* dm);

 private:
  struct Settings {
    std::vector<WORD> index;       // per feature
    std::array<LONG, 5> custom{};  // width, length, two offsets, edge (0 short, 1 long)
  };

  Settings Defaults() const;
  // Reads the settings a DEVMODE carries: its private part when it is ours
  // (otherwise the defaults), then the tied public fields it marks as set.
  void Read(const DEVMODEW* dm, Settings* s) const;
  bool HasPrivatePart(const DEVMODEW* dm) const;
  void Write(PDEVMODEW dm, const Settings& s) const;
  HRESULT Apply(Settings* s, const PRINT_FEATURE_OPTION& pair) const;

  std::vector<CoreFeature> features_;
  DWORD size_offset_;
  DWORD header_size_;
  std::vector<PCSTR> feature_list_;
  std::vector<std::vector<PCSTR>> option_lists_;
  DWORD check_ = 0;
  Settings current_;
  PDEVMODEW bound_ = nullptr;
  DWORD bound_size_ = 0;
  std::string custom_text_;  // the last "%CustomPageSize" answer
};

// A DEVMODE the core may read: sizes consistent, the public part reaching
// dmFields. Null is the helper's own settings.
bool DevmodeUsable(const DEVMODEW* dm, DWORD cb);

}  // namespace velwin::coredriver
