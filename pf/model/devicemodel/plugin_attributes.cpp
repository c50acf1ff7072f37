// Attribute answers of the plug-in device model: display names with their
// placeholder, resource strings, images, the paper values of "PageSize"
// and the typed global attributes.
#include <cstring>
#include <limits>

#include "description/text/string_convert.h"
#include "model/devicemodel/device_model_plugin.h"
#include "model/name_equal.h"

namespace Qvpf {
namespace {

constexpr char16_t kPlaceholder[] = u"unknown";
constexpr BYTE kTrue = 1;
constexpr BYTE kFalse = 0;

// Turns a null node or a missing value into an empty string, so callers can compare the result or
// build a cache key from it without a null check.
const char* NodeKeyword(CDeviceDescription_PlugIn* d, const DxdNodeRef* node) {
  const char* text = node ? d->GetNodeValue(node) : nullptr;
  return text ? text : "";
}

}  // namespace

// ---- Small helpers ----

std::string CDeviceModel_PlugIn::MakeKeyword(const char* name) {
  // A null name gives an empty keyword, which ValueText then rejects with E_INVALIDARG; "Product"
  // gives "*Product:".
  if (!name) return {};
  return std::string("*") + name + ":";
}

// Joins the parts with a separator that is written even for a null part, so each part keeps its
// position. "PageSize", null and "DisplayName" give *%*PageSize*%**%*DisplayName*%*, which differs
// from the key of the same attribute on a named option. Null and empty parts give the same key.
std::string CDeviceModel_PlugIn::MakeCacheKey(const char* a, const char* b, const char* c) {
  std::string key = "*%*";
  for (const char* part : {a, b, c}) {
    if (part) key += part;
    key += "*%*";
  }
  return key;
}

// Keeps one copy per distinct text, so repeated questions about the same option add nothing to
// interned_. The pointer refers to the stored string, which means entries must stay in place while
// a caller may still hold it. Null counts as empty text.
const char16_t* CDeviceModel_PlugIn::InternWideString(const char* text) {
  const std::u16string wide = Utf8ToWString(text ? text : "");
  for (const auto& s : interned_)
    if (s == wide) return s.c_str();
  interned_.push_back(wide);
  return interned_.back().c_str();
}

// The answer points at a static array, so it needs no buffer and no cache entry. The size is in
// bytes with the terminator: seven characters and a zero make 16.
void CDeviceModel_PlugIn::Placeholder(DWORD* type, const BYTE** data, DWORD* size) {
  *type = kAttrWide;
  *data = reinterpret_cast<const BYTE*>(kPlaceholder);
  *size = sizeof(kPlaceholder);
}

bool CDeviceModel_PlugIn::CachedAnswer(const std::string& key, DWORD* type, const BYTE** data, DWORD* size) {
  return cache_.Lookup(key, type, data, size);
}

// Copies the bytes, gives the copy to the cache and then answers through Lookup, so the first
// caller gets its pointer the same way as later callers do. The source may therefore be a local
// variable or a temporary string of the caller.
void CDeviceModel_PlugIn::StoreAnswer(const std::string& key, DWORD type, const void* bytes, DWORD size,
                                      DWORD* outType, const BYTE** data, DWORD* outSize) {
  // An empty answer gets a one-byte buffer and a stored size of 0. The copy is skipped then, so
  // bytes may be null in that case.
  auto copy = std::make_unique<BYTE[]>(size ? size : 1);
  if (size) std::memcpy(copy.get(), bytes, size);
  cache_.Store(key, type, std::move(copy), size);
  cache_.Lookup(key, outType, data, outSize);
}

// Gives out wide text that is kept alive by handedOut_ rather than by the cache. The size is in
// bytes with the terminator, so "A4" answers 2 * 2 + 2 = 6.
void CDeviceModel_PlugIn::HandOutWide(const std::u16string& text, DWORD* type, const BYTE** data, DWORD* size) {
  auto buffer = std::make_unique<BYTE[]>((text.size() + 1) * sizeof(char16_t));
  std::memcpy(buffer.get(), text.c_str(), (text.size() + 1) * sizeof(char16_t));
  *type = kAttrWide;
  *data = reinterpret_cast<const BYTE*>(buffer.get());
  *size = static_cast<DWORD>(2 * text.size() + 2);
  // Moving the unique_ptr leaves the heap block where it is, so the address already written to
  // data stays valid while handedOut_ keeps the entry.
  handedOut_.push_back(std::move(buffer));
}

// Splits a reference such as RESDLL.StringRes.1234 into a module name and a string id. The middle
// part is an option of the RESDLL feature, and the "*Name:" of that option gives the module. False
// means a null argument, a missing dot, or a feature or option that was not found; a missing name
// still returns true with an empty module.
bool CDeviceModel_PlugIn::ResolveResDllString(const char* text, std::u16string* module, DWORD* id) {
  if (!text || !module || !id) return false;
  const std::string_view s(text);
  const size_t start = s.find("RESDLL.");
  if (start == std::string_view::npos) return false;
  // The 7 is the length of "RESDLL.". In the example start is 0 and this dot is at 16, so the
  // option takes 16 - 0 - 7 = 9 characters, "StringRes", and the digits begin at 17.
  const size_t dot = s.find('.', start + 7);
  if (dot == std::string_view::npos) return false;
  const std::string option(s.substr(start + 7, dot - start - 7));
  const std::string_view digits = s.substr(dot + 1);
  uint64_t value = 0;
  bool ok = !digits.empty();
  // The whole rest after the second dot must be decimal digits. An empty rest, another character
  // or a number too large for a DWORD gives id 0 without ending the method.
  for (char c : digits) {
    if (c < '0' || c > '9') {
      ok = false;
      break;
    }
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Testing after each digit keeps value from wrapping: it is at most 4294967295 before the next
    // step, and ten times that fits in 64 bits.
    if (value > std::numeric_limits<DWORD>::max()) {
      ok = false;
      break;
    }
  }
  *id = ok ? static_cast<DWORD>(value) : 0;
  DxdNodeRef feature, optionNode;
  if (!FeatureNode("RESDLL", &feature) || !OptionNode(&feature, option.c_str(), &optionNode)) return false;
  const char* name = nullptr;
  DWORD size = 0;
  module->clear();
  if (description_->GetNthValue(&optionNode, &name, &size, "*Name:", 0) == S_OK && name)
    *module = Utf8ToWString(name);
  return true;
}

// ---- Values ----

HRESULT CDeviceModel_PlugIn::ValueText(const DxdNodeRef* node, const char* keyword, std::u16string* wide,
                                       const char** narrow, DWORD* narrowSize) {
  // The keyword must not be null here; QueryNodeValue and QueryNodeWideValue turn null away before
  // they call.
  if (!*keyword) return E_INVALIDARG;
  const char* text = nullptr;
  DWORD size = 0;
  const HRESULT hr = description_->GetNthValue(node, &text, &size, keyword, 0);
  if (hr != S_OK) return hr;
  // Plain text is answered directly: narrow points at what GetNthValue returned, with no copy made
  // here, and wide is filled too when the caller passed one. Only text that holds a StringRes
  // reference goes on to load a string.
  if (std::strstr(text, "RESDLL.StringRes.") == nullptr) {
    if (wide) *wide = Utf8ToWString(text);
    *narrow = text;
    *narrowSize = size;
    return S_OK;
  }
  DWORD type = 0;
  const BYTE* cached = nullptr;
  // Loaded strings are cached as UTF-8 under the reference text itself, so nodes that name the
  // same string share one entry. A caller that wants wide text bypasses this entry and loads the
  // string again.
  if (!wide && cache_.Lookup(text, &type, &cached, narrowSize)) {
    *narrow = reinterpret_cast<const char*>(cached);
    return S_OK;
  }
  std::u16string module;
  DWORD id = 0;
  std::u16string loaded;
  if (!ResolveResDllString(text, &module, &id) || !resources_->LoadString(module, id, &loaded)) return E_FAIL;
  // On this path narrow and narrowSize stay unwritten, so a caller that passes wide must take its
  // result from there.
  if (wide) {
    *wide = loaded;
    return S_OK;
  }
  const std::string utf8 = WStringToUtf8(loaded);
  // The stored size counts the terminator, because callers read the answer back as a C string.
  StoreAnswer(text, kAttrText, utf8.c_str(), static_cast<DWORD>(utf8.size() + 1), &type, &cached, narrowSize);
  *narrow = reinterpret_cast<const char*>(cached);
  return S_OK;
}

// Answers the text of a keyword as kAttrText. A null type is allowed, for wrappers that set a type
// of their own. Nothing is written on failure, so a caller can try a second keyword with the same
// outputs.
HRESULT CDeviceModel_PlugIn::QueryNodeValue(const DxdNodeRef* node, const char* keyword, DWORD* type,
                                            const BYTE** data, DWORD* size) {
  if (!keyword || !data || !size) return E_FAIL;
  const char* text = nullptr;
  DWORD textSize = 0;
  const HRESULT hr = ValueText(node, keyword, nullptr, &text, &textSize);
  if (hr != S_OK) return hr;
  if (type) *type = kAttrText;
  *data = reinterpret_cast<const BYTE*>(text);
  *size = textSize;
  return S_OK;
}

// Follows the rules of QueryNodeValue, but each success adds a buffer to handedOut_. The display
// name methods therefore look in the cache before they come here.
HRESULT CDeviceModel_PlugIn::QueryNodeWideValue(const DxdNodeRef* node, const char* keyword, DWORD* type,
                                                const BYTE** data, DWORD* size) {
  if (!keyword || !data || !size) return E_FAIL;
  std::u16string wide;
  const char* text = nullptr;
  DWORD textSize = 0;
  const HRESULT hr = ValueText(node, keyword, &wide, &text, &textSize);
  if (hr != S_OK) return hr;
  DWORD t = 0;
  HandOutWide(wide, &t, data, size);
  if (type) *type = t;
  return S_OK;
}

HRESULT CDeviceModel_PlugIn::GetGlobalText(const char* keyword, const BYTE** data, DWORD* size) {
  if (!keyword || !data || !size) return E_FAIL;
  return QueryNodeValue(nullptr, keyword, nullptr, data, size);
}

HRESULT CDeviceModel_PlugIn::GetNodeKeywordWideText(const DxdNodeRef* node, const char* keyword, const BYTE** data,
                                                    DWORD* size) {
  if (!keyword || !data || !size) return E_FAIL;
  return QueryNodeWideValue(node, keyword, nullptr, data, size);
}

HRESULT CDeviceModel_PlugIn::GetNodeKeywordText(const DxdNodeRef* node, const char* keyword, const BYTE** data,
                                                DWORD* size) {
  if (!keyword || !data || !size) return E_FAIL;
  return QueryNodeValue(node, keyword, nullptr, data, size);
}

// Finds the option below the feature by its "*Option:" value and reads the keyword from that node.
// The code of a failed search is passed on unchanged.
HRESULT CDeviceModel_PlugIn::GetOptionWideText(const DxdNodeRef* featureNode, const char* option,
                                               const char* keyword, const BYTE** data, DWORD* size) {
  DxdNodeRef node;
  if (!option) return E_FAIL;
  const HRESULT hr = description_->FindNode(featureNode, &node, "*Option:", option);
  if (hr != S_OK) return hr;
  return GetNodeKeywordWideText(&node, keyword, data, size);
}

HRESULT CDeviceModel_PlugIn::GetOptionText(const DxdNodeRef* featureNode, const char* option, const char* keyword,
                                           const BYTE** data, DWORD* size) {
  DxdNodeRef node;
  if (!option) return E_FAIL;
  const HRESULT hr = description_->FindNode(featureNode, &node, "*Option:", option);
  if (hr != S_OK) return hr;
  return GetNodeKeywordText(&node, keyword, data, size);
}

// Starts from a feature name instead of a node, which lets ResolveImage follow a reference into
// another feature.
HRESULT CDeviceModel_PlugIn::GetFeatureOptionText(const char* feature, const char* option, const char* keyword,
                                                  const BYTE** data, DWORD* size) {
  DxdNodeRef node;
  if (!FeatureNode(feature, &node)) return E_FAIL;
  return GetOptionText(&node, option, keyword, data, size);
}

HRESULT CDeviceModel_PlugIn::GetBoolAttribute(const DxdNodeRef* node, const char* keyword, DWORD* type,
                                              const BYTE** data, DWORD* size) {
  const BYTE* text = nullptr;
  DWORD textSize = 0;
  const HRESULT hr = QueryNodeValue(node, keyword, nullptr, &text, &textSize);
  if (hr != S_OK) return hr;
  // Text that matches neither spelling counts as true, an empty one included. The answer points at
  // a static byte, so nothing is allocated for it.
  const char* value = reinterpret_cast<const char*>(text);
  *type = kAttrBool;
  *data = NamesEqual(value, "FALSE") || NamesEqual(value, "False") ? &kFalse : &kTrue;
  *size = 1;
  return S_OK;
}

HRESULT CDeviceModel_PlugIn::GetBinaryAttribute(const DxdNodeRef* node, const char* keyword, DWORD* type,
                                                const BYTE** data, DWORD* size) {
  const HRESULT hr = QueryNodeValue(node, keyword, nullptr, data, size);
  if (hr != S_OK) return hr;
  *type = kAttrBinary;
  // Takes the terminator off the byte count: a loaded string "ABC" has size 4 and is answered as
  // 3. The test keeps a size of 0 from wrapping to the largest DWORD.
  if (*size) --*size;
  return S_OK;
}

HRESULT CDeviceModel_PlugIn::GetDefaultOption(const DxdNodeRef* featureNode, DWORD* type, const BYTE** data,
                                              DWORD* size) {
  // Without a readable "*DefaultOption:" the first "*Option:" of the feature is the default, since
  // ValueText reads entry 0.
  if (QueryNodeValue(featureNode, "*DefaultOption:", type, data, size) == S_OK) return S_OK;
  return QueryNodeValue(featureNode, "*Option:", type, data, size);
}

// ---- Names ----

HRESULT CDeviceModel_PlugIn::ReadFeatureName(const DxdNodeRef* featureNode, DWORD* type, const BYTE** data,
                                             DWORD* size) {
  // "*rcNameID:" is preferred. When it is present but its string cannot be loaded, ValueText
  // reports E_FAIL, so "*Name:" gets its turn in that case as well.
  if (GetNodeKeywordWideText(featureNode, "*rcNameID:", data, size) != S_OK &&
      GetNodeKeywordWideText(featureNode, "*Name:", data, size) != S_OK)
    return E_FAIL;
  *type = kAttrWide;
  return S_OK;
}

HRESULT CDeviceModel_PlugIn::ReadOptionName(const DxdNodeRef* featureNode, const char* option, DWORD* type,
                                            const BYTE** data, DWORD* size) {
  // Each try searches for the option anew, so an unknown option fails both and ends as E_FAIL
  // instead of the code of the search.
  if (GetOptionWideText(featureNode, option, "*rcNameID:", data, size) != S_OK &&
      GetOptionWideText(featureNode, option, "*Name:", data, size) != S_OK)
    return E_FAIL;
  *type = kAttrWide;
  return S_OK;
}

HRESULT CDeviceModel_PlugIn::ReadOptionRegisterName(const DxdNodeRef* featureNode, const char* option, DWORD* type,
                                                    const BYTE** data, DWORD* size) {
  // There is no second try with "*Name:"; GetOptionRegisterName answers the placeholder when this
  // fails.
  const HRESULT hr = GetOptionWideText(featureNode, option, "*rcRegisterNameID:", data, size);
  if (hr == S_OK) *type = kAttrWide;
  return hr;
}

// Finishes a cached read. The read is passed as an argument, so it has already run and left its
// answer in type, data and size; these are the source of the copy and are then overwritten with
// the cached answer. A failed read is returned as it is and stores nothing, so the next call tries
// again.
HRESULT CDeviceModel_PlugIn::CachedName(const std::string& key, HRESULT read, DWORD* type, const BYTE** data,
                                        DWORD* size) {
  if (read != S_OK) return read;
  StoreAnswer(key, *type, *data, *size, type, data, size);
  return S_OK;
}

// Returns S_OK on every path, because a feature without a readable name gets the placeholder. The
// placeholder is not cached, so a later call reads the keywords again.
HRESULT CDeviceModel_PlugIn::GetFeatureDisplayName(const DxdNodeRef* featureNode, DWORD* type, const BYTE** data,
                                                   DWORD* size) {
  const std::string key = MakeCacheKey(NodeKeyword(description_, featureNode), nullptr, "DisplayName");
  if (CachedAnswer(key, type, data, size)) return S_OK;
  if (CachedName(key, ReadFeatureName(featureNode, type, data, size), type, data, size) != S_OK)
    Placeholder(type, data, size);
  return S_OK;
}

HRESULT CDeviceModel_PlugIn::GetOptionDisplayName(const DxdNodeRef* featureNode, const char* option, DWORD* type,
                                                  const BYTE** data, DWORD* size) {
  const std::string key = MakeCacheKey(NodeKeyword(description_, featureNode), option, "DisplayName");
  if (CachedAnswer(key, type, data, size)) return S_OK;
  if (CachedName(key, ReadOptionName(featureNode, option, type, data, size), type, data, size) == S_OK) return S_OK;
  const BYTE* inputType = nullptr;
  DWORD inputSize = 0;
  // With no name to be read, an option of an "Integer" feature is shown as its own text: "12"
  // answers wide "12" with size 2 * 2 + 2 = 6. For other input types the placeholder follows.
  if (QueryNodeValue(featureNode, "*InputType:", nullptr, &inputType, &inputSize) == S_OK &&
      NamesEqual(reinterpret_cast<const char*>(inputType), "Integer")) {
    const char16_t* text = InternWideString(option);
    *type = kAttrWide;
    *data = reinterpret_cast<const BYTE*>(text);
    *size = static_cast<DWORD>(2 * std::char_traits<char16_t>::length(text) + 2);
    return S_OK;
  }
  Placeholder(type, data, size);
  return S_OK;
}

// The keyword itself is the last part of the key, which keeps this entry apart from the display
// name of the same option.
HRESULT CDeviceModel_PlugIn::GetOptionRegisterName(const DxdNodeRef* featureNode, const char* option, DWORD* type,
                                                   const BYTE** data, DWORD* size) {
  const std::string key = MakeCacheKey(NodeKeyword(description_, featureNode), option, "*rcRegisterNameID:");
  if (CachedAnswer(key, type, data, size)) return S_OK;
  if (CachedName(key, ReadOptionRegisterName(featureNode, option, type, data, size), type, data, size) != S_OK)
    Placeholder(type, data, size);
  return S_OK;
}

// ---- Images ----

HRESULT CDeviceModel_PlugIn::ResolveImage(const char* raw, DWORD* type, const BYTE** data, DWORD* size) {
  // Turns a three-part reference into "name=rest". For "F.O.12.x" the dots at 1 and 3 give feature
  // "F", option "O" and rest "12.x"; if the "*Name:" of that option is "res.dll", the answer is
  // "res.dll=12.x" with size 13. Later dots belong to the rest, and a text with fewer than two
  // dots fails.
  const std::string_view s(raw);
  const size_t first = s.find('.');
  const size_t second = first == std::string_view::npos ? first : s.find('.', first + 1);
  if (second == std::string_view::npos) return E_FAIL;
  const std::string feature(s.substr(0, first));
  const std::string option(s.substr(first + 1, second - first - 1));
  const BYTE* name = nullptr;
  DWORD nameSize = 0;
  if (GetFeatureOptionText(feature.c_str(), option.c_str(), "*Name:", &name, &nameSize) != S_OK) return E_FAIL;
  const std::string answer = std::string(reinterpret_cast<const char*>(name)) + "=" + std::string(s.substr(second + 1));
  *type = kAttrText;
  // The text needs a buffer that outlives this call, because CachedName copies from data only
  // after the read has returned.
  auto buffer = std::make_unique<BYTE[]>(answer.size() + 1);
  std::memcpy(buffer.get(), answer.c_str(), answer.size() + 1);
  *data = reinterpret_cast<const BYTE*>(buffer.get());
  *size = static_cast<DWORD>(answer.size() + 1);
  handedOut_.push_back(std::move(buffer));
  return S_OK;
}

HRESULT CDeviceModel_PlugIn::ResolveFeatureImage(const DxdNodeRef* node, const char* keyword, DWORD* type,
                                                 const BYTE** data, DWORD* size) {
  const BYTE* raw = nullptr;
  DWORD rawSize = 0;
  if (GetNodeKeywordText(node, keyword, &raw, &rawSize) != S_OK) return E_FAIL;
  return ResolveImage(reinterpret_cast<const char*>(raw), type, data, size);
}

HRESULT CDeviceModel_PlugIn::ResolveOptionImage(const DxdNodeRef* featureNode, const char* option,
                                                const char* keyword, DWORD* type, const BYTE** data, DWORD* size) {
  const BYTE* raw = nullptr;
  DWORD rawSize = 0;
  if (GetOptionText(featureNode, option, keyword, &raw, &rawSize) != S_OK) return E_FAIL;
  return ResolveImage(reinterpret_cast<const char*>(raw), type, data, size);
}

// Images have no placeholder: a missing keyword or a reference that cannot be followed comes back
// as E_FAIL, so the caller can tell that there is no image.
HRESULT CDeviceModel_PlugIn::GetFeatureImage(const DxdNodeRef* featureNode, const char* keyword, DWORD* type,
                                             const BYTE** data, DWORD* size) {
  const std::string key = MakeCacheKey(NodeKeyword(description_, featureNode), nullptr, keyword);
  if (CachedAnswer(key, type, data, size)) return S_OK;
  return CachedName(key, ResolveFeatureImage(featureNode, keyword, type, data, size), type, data, size);
}

// With the keyword in the key, "*Bitmap:", "*Bitmap2:" and "*Icon:" of one option are cached
// separately.
HRESULT CDeviceModel_PlugIn::GetOptionImage(const DxdNodeRef* featureNode, const char* option, const char* keyword,
                                            DWORD* type, const BYTE** data, DWORD* size) {
  const std::string key = MakeCacheKey(NodeKeyword(description_, featureNode), option, keyword);
  if (CachedAnswer(key, type, data, size)) return S_OK;
  return CachedName(key, ResolveOptionImage(featureNode, option, keyword, type, data, size), type, data, size);
}

// ---- Paper values of "PageSize" (thousandths of a millimetre) ----

HRESULT CDeviceModel_PlugIn::PaperAnswer(const char* feature, const char* option, const char* attribute,
                                         DWORD answerType, const void* bytes, DWORD bytesSize, DWORD* type,
                                         const BYTE** data, DWORD* size) {
  // The paper methods below pass the address of a local array or number, so the answer has to be
  // the cached copy. The first question stores it and later ones are answered by key.
  const std::string key = MakeCacheKey(feature, option, attribute);
  if (!CachedAnswer(key, type, data, size)) StoreAnswer(key, answerType, bytes, bytesSize, type, data, size);
  return S_OK;
}

HRESULT CDeviceModel_PlugIn::GetCustomImageableArea(const char* feature, const char* option, DWORD* type,
                                                    const BYTE** data, DWORD* size) {
  // A sheet of 210 by 297 mm placed at 0, 0. Feature and option only shape the cache key; the
  // description is not read and the numbers stay the same.
  const int32_t rect[4] = {0, 0, 210000, 297000};
  return PaperAnswer(feature, option, "ImageableArea", kAttrRect, rect, sizeof(rect), type, data, size);
}

HRESULT CDeviceModel_PlugIn::GetCustomPaperDimension(const char* feature, const char* option, DWORD* type,
                                                     const BYTE** data, DWORD* size) {
  // The same sheet as in GetCustomImageableArea; change both together, or the area and the paper
  // size of CustomPageSize no longer agree.
  const int32_t dims[2] = {210000, 297000};
  return PaperAnswer(feature, option, "PaperDimension", kAttrSize, dims, sizeof(dims), type, data, size);
}

HRESULT CDeviceModel_PlugIn::GetHWMargins(const char* feature, const char* option, DWORD* type, const BYTE** data,
                                          DWORD* size) {
  const int32_t rect[4] = {0, 0, 210000, 297000};
  return PaperAnswer(feature, option, "HWMargins", kAttrRect, rect, sizeof(rect), type, data, size);
}

HRESULT CDeviceModel_PlugIn::GetMaxMediaHeight(const char* feature, const char* option, DWORD* type,
                                               const BYTE** data, DWORD* size) {
  // 1116 mm, whichever option is asked for.
  const DWORD value = 1116000;
  return PaperAnswer(feature, option, "MaxMediaHeight", kAttrDword, &value, sizeof(value), type, data, size);
}

HRESULT CDeviceModel_PlugIn::GetMaxMediaWidth(const char* feature, const char* option, DWORD* type,
                                              const BYTE** data, DWORD* size) {
  // 840 mm, again independent of the option.
  const DWORD value = 840000;
  return PaperAnswer(feature, option, "MaxMediaWidth", kAttrDword, &value, sizeof(value), type, data, size);
}

// ---- Which answer a name gets ----

HRESULT CDeviceModel_PlugIn::GetNodeFeatureAttribute(const DxdNodeRef* node, const char* attribute, DWORD* type,
                                                     const BYTE** data, DWORD* size) {
  // Type is required here, although QueryNodeValue accepts null, because the name and image
  // answers write it without a test.
  if (!attribute || !type || !data || !size) return E_FAIL;
  // The names tested here get an answer of their own. Another attribute is used directly as a
  // keyword, so it has to come in the description's form, such as "*Name:".
  if (NamesEqual(attribute, "DisplayName")) return GetFeatureDisplayName(node, type, data, size);
  if (NamesEqual(attribute, "DefaultOption")) return GetDefaultOption(node, type, data, size);
  if (NamesEqual(attribute, "*Bitmap:") || NamesEqual(attribute, "*Bitmap2:")) return GetFeatureImage(node, attribute, type, data, size);
  return QueryNodeValue(node, attribute, type, data, size);
}

HRESULT CDeviceModel_PlugIn::GetNodeOptionAttribute(const DxdNodeRef* node, const char* option,
                                                    const char* attribute, DWORD* type, const BYTE** data,
                                                    DWORD* size) {
  if (!option || !attribute || !type || !data || !size) return E_FAIL;
  const char* feature = NodeKeyword(description_, node);
  // The watermark list is split off first, so none of the rules below apply to it: its "*Bitmap:"
  // is answered as wide text instead of going through ResolveImage, and "DisplayName" is read as a
  // plain keyword.
  if (NamesEqual(feature, "WaterMarkDefaultList"))
    return GetWatermarkListOptionAttribute(node, option, attribute, type, data, size);
  if (NamesEqual(attribute, "DisplayName")) return GetOptionDisplayName(node, option, type, data, size);
  // The paper values are answered before the option node is looked up, so they do not depend on
  // the option being in the description. What this branch does not match drops to the plain read
  // at the end; that includes "*Bitmap:", which for PageSize does not pass through ResolveImage.
  if (NamesEqual(feature, "PageSize")) {
    if (NamesEqual(option, "CustomPageSize")) {
      if (NamesEqual(attribute, "ImageableArea")) return GetCustomImageableArea(feature, option, type, data, size);
      if (NamesEqual(attribute, "PaperDimension")) return GetCustomPaperDimension(feature, option, type, data, size);
    } else {
      if (NamesEqual(attribute, "HWMargins")) return GetHWMargins(feature, option, type, data, size);
      if (NamesEqual(attribute, "MaxMediaHeight")) return GetMaxMediaHeight(feature, option, type, data, size);
      if (NamesEqual(attribute, "MaxMediaWidth")) return GetMaxMediaWidth(feature, option, type, data, size);
    }
  } else {
    if (NamesEqual(attribute, "*Bitmap:") || NamesEqual(attribute, "*Bitmap2:") || NamesEqual(attribute, "*Icon:"))
      return GetOptionImage(node, option, attribute, type, data, size);
    if (NamesEqual(attribute, "*rcRegisterNameID:")) return GetOptionRegisterName(node, option, type, data, size);
  }
  // Reached by each attribute that no rule above claimed. Here the option must exist, and a failed
  // search returns its own code.
  DxdNodeRef optionNode;
  const HRESULT hr = description_->FindNode(node, &optionNode, "*Option:", option);
  if (hr != S_OK) return hr;
  return QueryNodeValue(&optionNode, attribute, type, data, size);
}

HRESULT CDeviceModel_PlugIn::GetGlobalAttribute(const char* attribute, DWORD* type, const BYTE** data,
                                                DWORD* size) {
  if (!attribute || !type || !data || !size) return E_FAIL;
  // The two bare names are turned into keywords and get a type of their own; another name passes
  // unchanged and must already be a keyword. The temporary string lives until the call has
  // returned, and the answer does not point into it.
  if (NamesEqual(attribute, "ColorDevice")) return GetBoolAttribute(nullptr, MakeKeyword("ColorDevice").c_str(), type, data, size);
  if (NamesEqual(attribute, "Product")) return GetBinaryAttribute(nullptr, MakeKeyword("Product").c_str(), type, data, size);
  return QueryNodeValue(nullptr, attribute, type, data, size);
}

HRESULT CDeviceModel_PlugIn::GetWatermarkListOptionAttribute(const DxdNodeRef* featureNode, const char* option,
                                                             const char* attribute, DWORD* type, const BYTE** data,
                                                             DWORD* size) {
  if (!option || !attribute || !type || !data || !size) return E_FAIL;
  DxdNodeRef optionNode;
  // The search comes before the cache because both branches need the node, so an option that is
  // not found fails here. A missing value is an error as well, with no placeholder.
  const HRESULT hr = description_->FindNode(featureNode, &optionNode, "*Option:", option);
  if (hr != S_OK) return hr;
  // These four are answered as wide text and cached. Other attributes come back as kAttrText.
  if (NamesEqual(attribute, "*Name:") || NamesEqual(attribute, "*Text:") || NamesEqual(attribute, "*Bitmap:") ||
      NamesEqual(attribute, "*FontFaceName:")) {
    const std::string key = MakeCacheKey(NodeKeyword(description_, featureNode), option, attribute);
    if (CachedAnswer(key, type, data, size)) return S_OK;
    return CachedName(key, QueryNodeWideValue(&optionNode, attribute, type, data, size), type, data, size);
  }
  return QueryNodeValue(&optionNode, attribute, type, data, size);
}

// ---- Device fonts ----

HRESULT CDeviceModel_PlugIn::GetDeviceFontWideText(const char* font, const char* keyword, const BYTE** data,
                                                   DWORD* size) {
  // Fonts are searched from the null node, the same one that GetGlobalAttribute reads its values
  // from.
  if (!font) return E_FAIL;
  DxdNodeRef node;
  const HRESULT hr = description_->FindNode(nullptr, &node, "*DeviceFont:", font);
  if (hr != S_OK) return hr;
  return QueryNodeWideValue(&node, keyword, nullptr, data, size);
}

HRESULT CDeviceModel_PlugIn::ReadDeviceFontName(const char* font, DWORD* type, const BYTE** data, DWORD* size) {
  // Keeps the order used for features and options: "*rcNameID:" first, then "*Name:". An unknown
  // font fails both.
  if (GetDeviceFontWideText(font, "*rcNameID:", data, size) != S_OK &&
      GetDeviceFontWideText(font, "*Name:", data, size) != S_OK)
    return E_FAIL;
  *type = kAttrWide;
  return S_OK;
}

// Also copes with a null font: the key gets an empty part, both reads fail and the placeholder is
// the answer.
HRESULT CDeviceModel_PlugIn::GetDeviceFontDisplayName(const char* font, DWORD* type, const BYTE** data,
                                                      DWORD* size) {
  const std::string key = MakeCacheKey(font, nullptr, "DisplayName");
  if (CachedAnswer(key, type, data, size)) return S_OK;
  if (CachedName(key, ReadDeviceFontName(font, type, data, size), type, data, size) != S_OK)
    Placeholder(type, data, size);
  return S_OK;
}

HRESULT CDeviceModel_PlugIn::GetDeviceFontAttribute(const char* font, const char* attribute, DWORD* type,
                                                    const BYTE** data, DWORD* size) {
  if (!font || !attribute || !type || !data || !size) return E_FAIL;
  // The name is settled before the font is searched, so an unknown font gets the placeholder with
  // S_OK, while another attribute of it fails with the code of FindNode.
  if (NamesEqual(attribute, "DisplayName")) return GetDeviceFontDisplayName(font, type, data, size);
  DxdNodeRef node;
  const HRESULT hr = description_->FindNode(nullptr, &node, "*DeviceFont:", font);
  if (hr != S_OK) return hr;
  return QueryNodeValue(&node, attribute, type, data, size);
}

// Resolves the font name to its node and leaves the rest to GetAttributeObject. A font that is not
// found returns the code of the search, and out is not touched here.
HRESULT CDeviceModel_PlugIn::GetDeviceFontAttributeObject(const char* font, const char* keyword,
                                                          CDDAttribute* out) {
  if (!font) return E_FAIL;
  DxdNodeRef node;
  const HRESULT hr = description_->FindNode(nullptr, &node, "*DeviceFont:", font);
  if (hr != S_OK) return hr;
  return GetAttributeObject(&node, keyword, out);
}

}  // namespace Qvpf
