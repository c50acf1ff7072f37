#pragma once
// An owned BSTR and the texts the helpers pass around.
#include <string>
#include <string_view>
#include <utility>

#include "velwin/oleauto.h"

namespace velui::printschema {

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text)
      : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(b_); }

  BSTR* Put() {
    SysFreeString(std::exchange(b_, nullptr));
    return &b_;
  }
  BSTR Get() const { return b_; }
  BSTR Detach() { return std::exchange(b_, nullptr); }
  std::u16string_view View() const { return {b_ ? b_ : u"", SysStringLen(b_)}; }
  // Allocation failed where a text was asked for.
  bool Missing() const { return b_ == nullptr; }

 private:
  BSTR b_ = nullptr;
};

// A BSTR of the text for an out parameter.
inline HRESULT OutText(std::u16string_view text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace velui::printschema
