// The PostScript core's helper over a PPD file, read through libcups.
#include <atomic>
#include <cstring>
#include <map>
#include <memory>

#include "coredriver/core_helper_base.h"
#include "velwin/utf.h"

// The PPD interface is what we test against; its deprecation is cups' own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace velwin::coredriver {
namespace {

struct PpdCloser {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using PpdPtr = std::unique_ptr<ppd_file_t, PpdCloser>;

// cups names the custom choice of "PageSize" "Custom"; the core calls it so.
constexpr char kCustomOption[] = "CustomPageSize";

// The standard option names by which the PostScript core ties a PPD
// feature to its public DEVMODE field.
constexpr StandardName kPpdPageSize[] = {{"Letter", 1}, {"Legal", 5}, {"Executive", 7}, {"A4", 9},
                                         {"A5", 11},    {"B5", 13},   {"Env10", 20}, {kCustomOption, 0x7FFF}};
constexpr StandardName kPpdDuplex[] = {{"None", 1}, {"DuplexNoTumble", 2}, {"DuplexTumble", 3}};
constexpr StandardName kPpdOrientation[] = {{"Portrait", 1}, {"Landscape", 2}, {"RotatedLandscape", 2}};

std::string CoreOptionName(const ppd_option_t& o, const char* choice) {
  if (std::strcmp(o.keyword, "PageSize") == 0 && std::strcmp(choice, "Custom") == 0) return kCustomOption;
  return choice;
}

// PPD features in file order (PageRegion follows PageSize and is not shown),
// then the core's own "%" features.
std::vector<const ppd_option_t*> PpdOptions(ppd_file_t* ppd) {
  std::vector<const ppd_option_t*> out;
  auto add_group = [&](auto& self, const ppd_group_t& g) -> void {
    for (int i = 0; i < g.num_options; ++i) {
      if (std::strcmp(g.options[i].keyword, "PageRegion") != 0) out.push_back(&g.options[i]);
    }
    for (int i = 0; i < g.num_subgroups; ++i) self(self, g.subgroups[i]);
  };
  for (int i = 0; i < ppd->num_groups; ++i) add_group(add_group, ppd->groups[i]);
  return out;
}

CoreFeature Synthetic(std::string keyword, std::vector<std::string> options, size_t def) {
  CoreFeature f;
  f.keyword = std::move(keyword);
  f.options = std::move(options);
  f.default_index = def;
  return f;
}

std::vector<CoreFeature> FeaturesOf(ppd_file_t* ppd) {
  std::vector<CoreFeature> features;
  for (const ppd_option_t* o : PpdOptions(ppd)) {
    CoreFeature f;
    f.keyword = o->keyword;
    for (int i = 0; i < o->num_choices; ++i) {
      f.options.push_back(CoreOptionName(*o, o->choices[i].choice));
      if (std::strcmp(o->choices[i].choice, o->defchoice) == 0) f.default_index = static_cast<size_t>(i);
    }
    if (f.options.empty()) continue;
    if (f.keyword == "PageSize") TiePublicField(&f, offsetof(DEVMODEW, dmPaperSize), 0x2, kPpdPageSize);
    if (f.keyword == "Duplex") TiePublicField(&f, offsetof(DEVMODEW, dmDuplex), 0x1000, kPpdDuplex);
    features.push_back(std::move(f));
  }
  CoreFeature orientation = Synthetic("%Orientation", {"Portrait", "Landscape", "RotatedLandscape"}, 0);
  TiePublicField(&orientation, offsetof(DEVMODEW, dmOrientation), 0x1, kPpdOrientation);
  features.push_back(std::move(orientation));
  features.push_back(Synthetic("%MetafileSpooling", {"True", "False"}, 0));
  features.push_back(Synthetic("%PagePerSheet", {"1", "2", "4", "6", "9", "16", "Booklet"}, 0));
  if (ppd->variable_sizes) {
    CoreFeature custom;
    custom.keyword = "%CustomPageSize";
    custom.custom_size = true;
    custom.custom_max = {static_cast<LONG>(ppd->custom_max[0]), static_cast<LONG>(ppd->custom_max[1]),
                         static_cast<LONG>(ppd->custom_max[0]), static_cast<LONG>(ppd->custom_max[1])};
    features.push_back(std::move(custom));
  }
  return features;
}

// Points to thousandths of a millimetre, rounded.
LONG Microns(float points) { return static_cast<LONG>(points * 25400.0f / 72.0f + (points < 0 ? -0.5f : 0.5f)); }

class PsHelper final : public CoreHelperBase<IPrintCoreHelperPS> {
 public:
  explicit PsHelper(PpdPtr ppd) : CoreHelperBase(FeaturesOf(ppd.get()), IID_IPrintCoreHelperPS, kPsCoreSizeOffset), ppd_(std::move(ppd)) {
    for (int i = 0; i < ppd_->num_fonts; ++i) fonts_.push_back(ToUtf16(ppd_->fonts[i]));
  }

  // A TrueType font without an entry is not substituted: S_OK with null.
  STDMETHODIMP GetFontSubstitution(PCWSTR truetype, PCWSTR* device) override {
    if (!truetype || !device) return E_INVALIDARG;
    auto it = substitutions_.find(std::u16string(WideView(truetype)));
    *device = it == substitutions_.end() ? nullptr : it->second.c_str();
    return S_OK;
  }
  // Only the printer's own fonts can stand in; null removes the entry.
  STDMETHODIMP SetFontSubstitution(PCWSTR truetype, PCWSTR device) override {
    if (!truetype || !*truetype) return E_INVALIDARG;
    std::u16string name(WideView(truetype));
    if (!device) {
      substitutions_.erase(name);
      return S_OK;
    }
    std::u16string_view dev = WideView(device);
    for (const std::u16string& f : fonts_) {
      if (f == dev) {
        substitutions_[name] = f;
        return S_OK;
      }
    }
    return E_INVALIDARG;
  }

  // "ColorDevice" (BOOL), "LanguageLevel" and "FreeVM" (DWORD); any other
  // main keyword of the PPD gives its value as narrow text.
  STDMETHODIMP GetGlobalAttribute(PCSTR attribute, PDWORD type, PBYTE* data, PDWORD size) override {
    if (!attribute || !type || !data || !size) return E_INVALIDARG;
    std::string key = std::string("\x01") + attribute;
    if (std::strcmp(attribute, "ColorDevice") == 0) return AnswerDword(key, kADT_BOOL, ppd_->color_device ? 1 : 0, type, data, size);
    if (std::strcmp(attribute, "LanguageLevel") == 0)
      return AnswerDword(key, kADT_DWORD, static_cast<DWORD>(ppd_->language_level), type, data, size);
    ppd_attr_t* attr = ppdFindAttr(ppd_.get(), attribute, nullptr);
    if (!attr || !attr->value) return E_INVALIDARG;
    if (std::strcmp(attribute, "FreeVM") == 0)
      return AnswerDword(key, kADT_DWORD, static_cast<DWORD>(std::strtoul(attr->value, nullptr, 10)), type, data, size);
    return AnswerText(key, attr->value, type, data, size);
  }

  // "DisplayName" (UTF-16), "DefaultOption" (narrow), "OpenGroupType"
  // (narrow, only for features of the "InstallableOptions" group).
  STDMETHODIMP GetFeatureAttribute(PCSTR feature, PCSTR attribute, PDWORD type, PBYTE* data, PDWORD size) override {
    if (!feature || !attribute || !type || !data || !size) return E_INVALIDARG;
    const CoreFeature* f = options_.Find(feature);
    if (!f) return E_INVALIDARG;
    std::string key = std::string("\x02") + feature + '\x1f' + attribute;
    ppd_option_t* o = feature[0] == '%' ? nullptr : ppdFindOption(ppd_.get(), feature);
    if (std::strcmp(attribute, "DisplayName") == 0)
      return AnswerWide(key, o && o->text[0] ? o->text : feature, type, data, size);
    if (std::strcmp(attribute, "DefaultOption") == 0) {
      if (f->custom_size) return E_INVALIDARG;
      return AnswerText(key, f->options[f->default_index], type, data, size);
    }
    if (std::strcmp(attribute, "OpenGroupType") == 0 && o) {
      for (int g = 0; g < ppd_->num_groups; ++g) {
        const ppd_group_t& group = ppd_->groups[g];
        if (std::strcmp(group.name, "InstallableOptions") != 0) continue;
        for (int i = 0; i < group.num_options; ++i) {
          if (&group.options[i] == o) return AnswerText(key, "InstallableOptions", type, data, size);
        }
      }
    }
    return E_INVALIDARG;
  }

  // "DisplayName" (UTF-16); for "PageSize" also "PaperDimension" (SIZE) and
  // "ImageableArea" (RECT left, top, right, bottom with the origin at the
  // lower left, as PostScript measures), in thousandths of a millimetre.
  STDMETHODIMP GetOptionAttribute(PCSTR feature, PCSTR option, PCSTR attribute, PDWORD type, PBYTE* data,
                                  PDWORD size) override {
    if (!feature || !option || !attribute || !type || !data || !size) return E_INVALIDARG;
    const CoreFeature* f = options_.Find(feature);
    if (!f) return E_INVALIDARG;
    bool known = false;
    for (const std::string& name : f->options) known = known || name == option;
    if (!known) return E_INVALIDARG;
    std::string key = std::string("\x03") + feature + '\x1f' + option + '\x1f' + attribute;
    bool custom = std::strcmp(feature, "PageSize") == 0 && std::strcmp(option, kCustomOption) == 0;
    const char* ppd_choice = custom ? "Custom" : option;
    if (std::strcmp(attribute, "DisplayName") == 0) {
      ppd_choice_t* c = feature[0] == '%' ? nullptr : ppdFindChoice(ppdFindOption(ppd_.get(), feature), ppd_choice);
      return AnswerWide(key, c && c->text[0] ? c->text : option, type, data, size);
    }
    if (std::strcmp(feature, "PageSize") != 0 || custom) return E_INVALIDARG;
    ppd_size_t* paper = ppdPageSize(ppd_.get(), option);
    if (!paper) return E_INVALIDARG;
    if (std::strcmp(attribute, "PaperDimension") == 0) {
      LONG v[2] = {Microns(paper->width), Microns(paper->length)};
      return AnswerBytes(key, kADT_SIZE, v, sizeof v, type, data, size);
    }
    if (std::strcmp(attribute, "ImageableArea") == 0) {
      LONG v[4] = {Microns(paper->left), Microns(paper->top), Microns(paper->right), Microns(paper->bottom)};
      return AnswerBytes(key, kADT_RECT, v, sizeof v, type, data, size);
    }
    return E_INVALIDARG;
  }

 private:
  ~PsHelper() override = default;

  // Answers stay valid while the helper lives; one buffer per question.
  HRESULT AnswerBytes(const std::string& key, DWORD kind, const void* bytes, size_t n, PDWORD type, PBYTE* data,
                      PDWORD size) {
    std::vector<BYTE>& buffer = answers_[key];
    buffer.assign(static_cast<const BYTE*>(bytes), static_cast<const BYTE*>(bytes) + n);
    *type = kind;
    *data = buffer.data();
    *size = static_cast<DWORD>(n);
    return S_OK;
  }
  HRESULT AnswerDword(const std::string& key, DWORD kind, DWORD value, PDWORD type, PBYTE* data, PDWORD size) {
    return AnswerBytes(key, kind, &value, sizeof value, type, data, size);
  }
  HRESULT AnswerText(const std::string& key, std::string_view text, PDWORD type, PBYTE* data, PDWORD size) {
    std::string s(text);
    return AnswerBytes(key, kADT_ASCII, s.c_str(), s.size() + 1, type, data, size);
  }
  // cups hands texts out in UTF-8.
  HRESULT AnswerWide(const std::string& key, std::string_view utf8, PDWORD type, PBYTE* data, PDWORD size) {
    std::u16string wide;
    if (!ToUtf16Strict(utf8, &wide)) return E_FAIL;
    return AnswerBytes(key, kADT_UNICODE, wide.c_str(), (wide.size() + 1) * sizeof(char16_t), type, data, size);
  }

  PpdPtr ppd_;
  std::vector<std::u16string> fonts_;
  std::map<std::u16string, std::u16string> substitutions_;
  std::map<std::string, std::vector<BYTE>> answers_;
};

}  // namespace

HRESULT CreatePSHelper(const std::filesystem::path& path, IPrintCoreHelperPS** helper) {
  if (!helper) return E_POINTER;
  *helper = nullptr;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  PpdPtr ppd(ppdOpenFile(path.c_str()));
  if (!ppd) return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
  ppdMarkDefaults(ppd.get());
  *helper = new PsHelper(std::move(ppd));
  return S_OK;
}

}  // namespace velwin::coredriver

#pragma GCC diagnostic pop
