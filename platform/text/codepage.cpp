#include "text/codepage.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>

#include "velwin/last_error.h"
#include "velwin/sysroot.h"
#include "velwin/text.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin::text {
namespace {

struct PageInfo {
  UINT id;
  const char* iconv_name;
  // Lead-byte range(s) of a double-byte page; empty for single-byte pages.
  BYTE lead1_lo, lead1_hi, lead2_lo, lead2_hi;
  // Lowest trail byte; 0x7F is never a trail byte.
  BYTE trail_lo, trail_hi;
};

constexpr PageInfo kPages[] = {
    {437, "CP437", 0, 0, 0, 0, 0, 0},
    {850, "CP850", 0, 0, 0, 0, 0, 0},
    {874, "CP874", 0, 0, 0, 0, 0, 0},
    {932, "CP932", 0x81, 0x9F, 0xE0, 0xFC, 0x40, 0xFC},
    {936, "CP936", 0x81, 0xFE, 0, 0, 0x40, 0xFE},
    {949, "CP949", 0x81, 0xFE, 0, 0, 0x41, 0xFE},
    {950, "CP950", 0x81, 0xFE, 0, 0, 0x40, 0xFE},
    {1250, "CP1250", 0, 0, 0, 0, 0, 0},
    {1251, "CP1251", 0, 0, 0, 0, 0, 0},
    {1252, "CP1252", 0, 0, 0, 0, 0, 0},
    {1253, "CP1253", 0, 0, 0, 0, 0, 0},
    {1254, "CP1254", 0, 0, 0, 0, 0, 0},
    {1255, "CP1255", 0, 0, 0, 0, 0, 0},
    {1256, "CP1256", 0, 0, 0, 0, 0, 0},
    {1257, "CP1257", 0, 0, 0, 0, 0, 0},
    {1258, "CP1258", 0, 0, 0, 0, 0, 0},
    {20127, "US-ASCII", 0, 0, 0, 0, 0, 0},
};

const PageInfo* FindPage(UINT id) {
  for (const auto& page : kPages)
    if (page.id == id) return &page;
  return nullptr;
}

bool IsKnownPage(UINT id) { return id == CP_UTF8 || FindPage(id) != nullptr; }

bool IsLead(const PageInfo& page, BYTE b) {
  return (page.lead1_hi && b >= page.lead1_lo && b <= page.lead1_hi) ||
         (page.lead2_hi && b >= page.lead2_lo && b <= page.lead2_hi);
}

bool IsTrail(const PageInfo& page, BYTE b) { return b != 0x7F && b >= page.trail_lo && b <= page.trail_hi; }

UINT PageSetting(std::string_view name, UINT fallback) {
  const std::string value = GetMachineSetting(name, "");
  UINT id = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), id);
  if (ec != std::errc() || end != value.data() + value.size() || !IsKnownPage(id)) return fallback;
  return id;
}

// iconv descriptors are not thread-safe and costly to open: each thread keeps
// its own, per page and direction, for its lifetime.
class DescriptorCache {
 public:
  ~DescriptorCache() {
    for (auto& [key, cd] : descriptors_) iconv_close(cd);
  }
  // Ready for a fresh conversion (unless reset is false), or (iconv_t)-1.
  iconv_t Get(const PageInfo& page, bool to_wide, bool reset) {
    const auto key = std::make_pair(page.id, to_wide);
    auto it = descriptors_.find(key);
    if (it == descriptors_.end()) {
      iconv_t cd = to_wide ? iconv_open("UTF-16LE", page.iconv_name) : iconv_open(page.iconv_name, "UTF-16LE");
      if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
      it = descriptors_.emplace(key, cd).first;
    }
    if (reset) iconv(it->second, nullptr, nullptr, nullptr, nullptr);
    return it->second;
  }

 private:
  std::map<std::pair<UINT, bool>, iconv_t> descriptors_;
};

iconv_t Descriptor(const PageInfo& page, bool to_wide, bool reset = true) {
  thread_local DescriptorCache cache;
  return cache.Get(page, to_wide, reset);
}

// Runs iconv over the whole input. On a sequence it cannot convert it flushes
// what the converter holds back, then asks on_bad how many input bytes to
// skip (0: give up).
template <typename OnBad>
bool RunIconv(iconv_t cd, std::string_view in, std::string* out, OnBad on_bad) {
  char* inp = const_cast<char*>(in.data());
  size_t in_left = in.size();
  char buffer[1024];
  auto flush = [&] {
    char* outp = buffer;
    size_t out_left = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outp, &out_left);
    out->append(buffer, outp);
  };
  while (in_left > 0) {
    char* outp = buffer;
    size_t out_left = sizeof buffer;
    const size_t r = iconv(cd, &inp, &in_left, &outp, &out_left);
    out->append(buffer, outp);
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno != EILSEQ && errno != EINVAL) return false;
    flush();
    const size_t skip = std::min(on_bad(std::string_view(inp, in_left)), in_left);
    if (skip == 0) return false;
    inp += skip;
    in_left -= skip;
  }
  flush();
  return true;
}

std::u16string_view AsWide(const std::string& bytes) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
}

// The characters of a single-byte page, byte by byte, read from its
// converter once per thread: text of such a page is decoded through the
// table instead of a converter call per string. Only for pages whose
// converter keeps nothing from one byte to the next (1255 and 1258 join
// base letters and marks) and gives one UTF-16 unit a byte; null otherwise.
struct ByteTable {
  char16_t chars[256];
  bool valid[256];  // false: the page does not define the byte
};

const ByteTable* TableOf(const PageInfo& page) {
  if (page.lead1_hi || page.id == 1255 || page.id == 1258) return nullptr;
  struct Entry {
    bool made = false;
    std::unique_ptr<ByteTable> table;
  };
  thread_local Entry entries[std::size(kPages)];
  Entry& entry = entries[&page - kPages];
  if (!entry.made) {
    entry.made = true;
    auto table = std::make_unique<ByteTable>();
    for (int b = 0; b < 256; ++b) {
      iconv_t cd = Descriptor(page, true);
      if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
      const char byte = static_cast<char>(b);
      std::string wide;
      bool undefined = false;
      table->valid[b] = RunIconv(cd, std::string_view(&byte, 1), &wide, [&](std::string_view) {
        undefined = true;
        return size_t(0);
      });
      table->chars[b] = u'?';
      if (!table->valid[b] && !undefined) return nullptr;  // the converter failed otherwise
      if (!table->valid[b]) continue;
      if (wide.size() != 2) return nullptr;
      std::memcpy(&table->chars[b], wide.data(), 2);
    }
    entry.table = std::move(table);
  }
  return entry.table.get();
}

}  // namespace

UINT ResolveCodePage(UINT code_page) {
  switch (code_page) {
    case CP_ACP:
    case CP_THREAD_ACP:
      return GetACP();
    case CP_OEMCP:
      return GetOEMCP();
    default:
      break;
  }
  if (code_page == CP_UTF8) return code_page;
  // A page counts only when this system's iconv has its converter.
  const PageInfo* page = FindPage(code_page);
  return (page && Descriptor(*page, true, false) != reinterpret_cast<iconv_t>(-1)) ? code_page : 0;
}

bool IsLeadByte(UINT code_page, BYTE b) {
  const PageInfo* page = FindPage(code_page);
  return page && IsLead(*page, b);
}

bool Decode(UINT code_page, std::string_view in, bool strict, std::u16string* out) {
  if (code_page == CP_UTF8) {
    if (strict) return ToUtf16Strict(in, out);
    *out = ToUtf16(in);
    return true;
  }
  const PageInfo* page = FindPage(code_page);
  if (!page) return false;
  if (const ByteTable* table = TableOf(*page)) {
    // As the converter gives it: an undefined byte fails when strict, else
    // is the default character.
    std::u16string wide(in.size(), u'\0');
    for (size_t i = 0; i < in.size(); ++i) {
      const auto b = static_cast<uint8_t>(in[i]);
      if (!table->valid[b] && strict) return false;
      wide[i] = table->chars[b];
    }
    *out = std::move(wide);
    return true;
  }
  iconv_t cd = Descriptor(*page, true);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string bytes;
  const bool ok = RunIconv(cd, in, &bytes, [&](std::string_view rest) -> size_t {
    if (strict) return 0;
    bytes.append("?\0", 2);
    // An unmapped double-byte pair is one character; a lead byte without a
    // trail byte stands alone and the next byte is read afresh.
    const auto* b = reinterpret_cast<const BYTE*>(rest.data());
    return (rest.size() >= 2 && IsLead(*page, b[0]) && IsTrail(*page, b[1])) ? 2 : 1;
  });
  if (!ok) return false;
  *out = AsWide(bytes);
  return true;
}

bool Encode(UINT code_page, std::u16string_view in, bool strict, std::string_view default_char, bool* used_default,
            std::string* out) {
  if (code_page == CP_UTF8) {
    if (strict) return ToUtf8Strict(in, out);
    *out = ToUtf8(in);
    return true;
  }
  const PageInfo* page = FindPage(code_page);
  if (!page) return false;
  iconv_t cd = Descriptor(*page, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  if (default_char.empty()) default_char = "?";
  std::string bytes;
  const std::string_view raw(reinterpret_cast<const char*>(in.data()), in.size() * 2);
  const bool ok = RunIconv(cd, raw, &bytes, [&](std::string_view) -> size_t {
    if (strict) return 0;
    bytes.append(default_char);
    *used_default = true;
    return 2;  // one UTF-16 unit: a pair the page lacks gives two defaults
  });
  if (!ok) return false;
  *out = std::move(bytes);
  return true;
}

}  // namespace velwin::text

using namespace velwin;

namespace {

// The caller's input as a view: length -1 means zero-terminated, terminator
// included.
template <typename Char>
bool InputView(const Char* text, int length, std::basic_string_view<Char>* view) {
  if (!text || length == 0 || length < -1) return false;
  if (length == -1) {
    size_t n = 0;
    while (text[n]) ++n;
    if (n >= static_cast<size_t>(INT_MAX)) return false;
    *view = std::basic_string_view<Char>(text, n + 1);
  } else {
    *view = std::basic_string_view<Char>(text, static_cast<size_t>(length));
  }
  return true;
}

// Size protocol shared by both directions: 0 capacity asks for the size.
template <typename Char>
int Deliver(std::basic_string_view<Char> result, Char* out, int capacity) {
  if (result.size() > static_cast<size_t>(INT_MAX)) return Fail(ERROR_INVALID_PARAMETER, 0);
  const int size = static_cast<int>(result.size());
  if (capacity == 0) return size;
  if (size > capacity) return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
  std::copy(result.begin(), result.end(), out);
  return size;
}

}  // namespace

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  std::string_view in;
  if (cchWideChar < 0 || (!lpWideCharStr && cchWideChar != 0) ||
      static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr) ||
      !InputView(lpMultiByteStr, cbMultiByte, &in))
    return Fail(ERROR_INVALID_PARAMETER, 0);
  const UINT page = text::ResolveCodePage(CodePage);
  if (!page) return Fail(ERROR_INVALID_PARAMETER, 0);
  const DWORD allowed = page == CP_UTF8 ? MB_ERR_INVALID_CHARS : (MB_ERR_INVALID_CHARS | MB_PRECOMPOSED);
  if (dwFlags & ~allowed) return Fail(ERROR_INVALID_FLAGS, 0);

  std::u16string wide;
  if (!text::Decode(page, in, (dwFlags & MB_ERR_INVALID_CHARS) != 0, &wide))
    return Fail(ERROR_NO_UNICODE_TRANSLATION, 0);
  return Deliver<char16_t>(wide, lpWideCharStr, cchWideChar);
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                               LPBOOL lpUsedDefaultChar) {
  std::u16string_view in;
  if (cbMultiByte < 0 || (!lpMultiByteStr && cbMultiByte != 0) ||
      static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr) ||
      !InputView(lpWideCharStr, cchWideChar, &in))
    return Fail(ERROR_INVALID_PARAMETER, 0);
  const UINT page = text::ResolveCodePage(CodePage);
  if (!page) return Fail(ERROR_INVALID_PARAMETER, 0);
  if (page == CP_UTF8) {
    if (dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) return Fail(ERROR_INVALID_FLAGS, 0);
    if (lpDefaultChar || lpUsedDefaultChar) return Fail(ERROR_INVALID_PARAMETER, 0);
  } else if (dwFlags & ~static_cast<DWORD>(WC_NO_BEST_FIT_CHARS)) {
    return Fail(ERROR_INVALID_FLAGS, 0);
  }

  // The default character is one character of the page: two bytes when it
  // starts with a lead byte.
  std::string_view default_char;
  if (lpDefaultChar) {
    const bool pair = text::IsLeadByte(page, static_cast<BYTE>(lpDefaultChar[0])) && lpDefaultChar[1] != 0;
    default_char = std::string_view(lpDefaultChar, pair ? 2 : 1);
  }
  bool used_default = false;
  std::string bytes;
  if (!text::Encode(page, in, (dwFlags & WC_ERR_INVALID_CHARS) != 0, default_char, &used_default, &bytes))
    return Fail(ERROR_NO_UNICODE_TRANSLATION, 0);
  if (lpUsedDefaultChar) *lpUsedDefaultChar = used_default ? TRUE : FALSE;
  return Deliver<char>(bytes, lpMultiByteStr, cbMultiByte);
}

UINT WINAPI GetACP() { return text::PageSetting("text.acp", 1252); }

UINT WINAPI GetOEMCP() { return text::PageSetting("text.oemcp", 437); }

BOOL WINAPI IsValidCodePage(UINT CodePage) {
  // The aliases are arguments, not pages.
  if (CodePage == CP_ACP || CodePage == CP_OEMCP || CodePage == CP_MACCP || CodePage == CP_THREAD_ACP) return FALSE;
  return text::ResolveCodePage(CodePage) != 0 ? TRUE : FALSE;
}

BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  const UINT page = text::ResolveCodePage(CodePage);
  if (!page) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  return text::IsLeadByte(page, TestChar) ? TRUE : FALSE;
}

BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) { return IsDBCSLeadByteEx(CP_ACP, TestChar); }
