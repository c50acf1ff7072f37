/*
 * The description helpers put a text file on the emulated machine, parse it into a tree, compile
 * that into an image and hand the caller an owned description whose folder points at the build's
 * binaries. FakeCoreModel stands in for the core driver: tests fill it with Add, then code under
 * test reads and writes it through the CDeviceModel interface. It returns pointers into its own
 * containers, so it must outlive its callers' use of them.
 */
#pragma once
// Helpers of the model tests: descriptions compiled from text or from the
// sample model, and a core-driver model with features held in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/lookup/device_description.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/dxd/testing/dxd_test_util.h"
#include "model/devicemodel/device_model.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace Qvpf::testing {

// A description of the given text, its folder the build's bin folder so
// that the sample's resource libraries are found.
inline std::unique_ptr<CDeviceDescription_PlugIn_bin> DescribeText(const std::string& text) {
  // The file must be written before the tree is made from the same path.
  const std::u16string path = WriteDxdFile(u"C:\\m\\model.dxd", text);
  CDxdTree tree(path.c_str());
  auto d = std::make_unique<CDeviceDescription_PlugIn_bin>(CompileDxdImage(tree));
  d->SetFolder((velwin::WindowsPath(velwin::testing::BinDir()) + u"\\model.dxd").c_str());
  return d;
}

// The sample model's description files (".dxd", ".dxdt", ".inc") copied to
// "C:\\m\\" on the emulated machine.
inline void CopySampleFiles() {
  const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
  const auto to = velwin::HostPath(u"C:\\m");
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::directory_iterator(samples)) {
    const auto extension = entry.path().extension();
    // The comparison is case-sensitive. Overwriting restores files that an earlier test edited, so
    // each copy starts from the unchanged sample.
    if (extension == ".dxd" || extension == ".dxdt" || extension == ".inc")
      std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

// Edits the text of the copied sample description.
inline void EditSampleDescription(const std::function<void(std::string&)>& edit) {
  const auto path = velwin::HostPath(u"C:\\m\\corvus.dxd");
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The whole text is in memory by now; the reader is closed before the same file is reopened and
  // truncated. Binary mode on both sides keeps line ends as they are.
  in.close();
  edit(text);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Takes the sample's print-margins features out of its description, for
// tests of a model without them or with margins of their own.
inline void RemoveSampleMargins(std::string& text) {
  const size_t from = text.find("*% ---- Print margins");
  const std::string end = "*% ---- End of the print margins ----\n";
  const size_t to = text.find(end);
  // A failed ASSERT returns from the function, so erase never runs with npos. The macro needs a
  // void function, which also lets this one be passed as an edit to DescribeSample.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // The end marker goes too: with from 100, to 400 and its 38 characters, 338 characters are
  // erased.
  text.erase(from, to + end.size() - from);
}

// The sample model's description (without layouts), edited first when an
// edit is given.
inline std::unique_ptr<CDeviceDescription_PlugIn_bin> DescribeSample(
    const std::function<void(std::string&)>& edit = {}) {
  // Copying comes first, since the edit works on the copied file and must be done before the tree
  // reads it.
  CopySampleFiles();
  if (edit) EditSampleDescription(edit);
  CDxdTree tree(u"C:\\m\\corvus.dxd");
  auto d = std::make_unique<CDeviceDescription_PlugIn_bin>(CompileDxdImage(tree));
  d->SetFolder((velwin::WindowsPath(velwin::testing::BinDir()) + u"\\corvus.dxd").c_str());
  return d;
}

// Expects zero-terminated data; a null pointer becomes a visible marker, so that a failed
// comparison shows it.
inline std::string Text(const BYTE* data) { return data ? reinterpret_cast<const char*>(data) : "<null>"; }
inline std::u16string Wide(const BYTE* data) {
  return data ? std::u16string(reinterpret_cast<const char16_t*>(data)) : u"<null>";
}

// A core model over features held in memory: options, current options,
// attributes; writes of unknown options fail as a core's would.
class FakeCoreModel : public CDeviceModel {
 public:
  struct Feature {
    std::vector<std::string> options;
    std::string current;
    // Holds two kinds of key: a plain name for an attribute of the feature, and
    // "option/attribute", such as "A4/Width", for one of an option.
    std::map<std::string, std::string> attributes;
  };

  void Add(const std::string& name, std::vector<std::string> options, std::map<std::string, std::string> attrs = {}) {
    // Add each name once: a second call replaces the feature's data but lists the name twice in
    // EnumFeatures.
    order_.push_back(name);
    Feature& f = features_[name];
    f.options = std::move(options);
    // The first option starts as the current one, or empty text when there are none.
    f.current = f.options.empty() ? "" : f.options.front();
    f.attributes = std::move(attrs);
  }
  // The name must have been added, as at() throws otherwise. Changes through the reference bypass
  // the option check and the write count.
  Feature& Get(const std::string& name) { return features_.at(name); }

  HRESULT EnumFeatures(OptionList* list, DWORD* count) override {
    // The list is rebuilt on each call and points into order_, so an earlier list is invalid after
    // another call or an Add.
    names_.clear();
    for (const auto& n : order_) names_.push_back(n.c_str());
    *list = names_.data();
    *count = static_cast<DWORD>(names_.size());
    return S_OK;
  }
  HRESULT EnumOptions(const char* feature, OptionList* list, DWORD* count) override {
    auto it = features_.find(feature ? feature : "");
    if (it == features_.end()) return E_FAIL;
    // One pointer list per feature, so listing the options of one feature leaves another's list
    // valid.
    auto& ptrs = optionPtrs_[it->first];
    ptrs.clear();
    for (const auto& o : it->second.options) ptrs.push_back(o.c_str());
    *list = ptrs.data();
    *count = static_cast<DWORD>(ptrs.size());
    return S_OK;
  }
  HRESULT GetOption(const char* feature, const char** option) override {
    auto it = features_.find(feature ? feature : "");
    if (it == features_.end()) return E_FAIL;
    *option = it->second.current.c_str();
    return S_OK;
  }
  HRESULT GetDevmodeOption(const DEVMODEW*, DWORD, const char* feature, const char** option) override {
    return GetOption(feature, option);
  }
  HRESULT SetOption(const FeatureOptionPair* pair, DWORD* result) override {
    // Counted before the checks, so refused writes count as well.
    ++writes;
    auto it = features_.find(pair->pszFeature);
    if (it == features_.end()) return E_FAIL;
    auto& opts = it->second.options;
    // Only an exact match with a listed option is accepted; on failure the current option stays as
    // it was.
    if (std::find(opts.begin(), opts.end(), pair->pszOption) == opts.end()) return E_FAIL;
    it->second.current = pair->pszOption;
    if (result) *result = 0;
    return S_OK;
  }
  HRESULT SetOptions(DEVMODEW*, DWORD, BOOL, const FeatureOptionPair* pairs, DWORD count, DWORD* written,
                     DWORD* result) override {
    if (count == 0) return E_FAIL;
    // Only the first pair is applied, whatever the count: given three pairs, *written becomes 1
    // and the other two are left to the caller.
    const HRESULT hr = SetOption(&pairs[0], result);
    if (hr == S_OK && written) *written = 1;
    return hr;
  }
  HRESULT GetFeatureAttribute(const char* feature, const char* attribute, DWORD* type, const BYTE** data,
                              DWORD* size) override {
    auto it = features_.find(feature ? feature : "");
    if (it == features_.end()) return E_FAIL;
    // This name is answered for each known feature with a made-up wide text, ahead of any
    // "DisplayName" in its attributes. For feature "X" the text is "core X", and the size is 2 * 6
    // + 2 = 14 bytes with the closing zero.
    if (std::strcmp(attribute, "DisplayName") == 0) {
      wide_.push_back(std::make_unique<std::u16string>(u"core " + velwin::ToUtf16(feature)));
      *type = kAttrWide;
      *data = reinterpret_cast<const BYTE*>(wide_.back()->c_str());
      *size = static_cast<DWORD>(2 * wide_.back()->size() + 2);
      return S_OK;
    }
    auto a = it->second.attributes.find(attribute);
    if (a == it->second.attributes.end()) return E_FAIL;
    *type = kAttrText;
    *data = reinterpret_cast<const BYTE*>(a->second.c_str());
    *size = static_cast<DWORD>(a->second.size() + 1);
    return S_OK;
  }
  HRESULT GetOptionAttribute(const char* feature, const char* option, const char* attribute, DWORD* type,
                             const BYTE** data, DWORD* size) override {
    auto it = features_.find(feature ? feature : "");
    if (it == features_.end()) return E_FAIL;
    // Builds the combined key under which Add's attributes hold option values; "DisplayName" gets
    // no special answer here.
    const std::string key = std::string(option) + "/" + attribute;
    auto a = it->second.attributes.find(key);
    if (a == it->second.attributes.end()) return E_FAIL;
    *type = kAttrText;
    *data = reinterpret_cast<const BYTE*>(a->second.c_str());
    *size = static_cast<DWORD>(a->second.size() + 1);
    return S_OK;
  }

  int writes = 0;

 private:
  std::vector<std::string> order_;
  std::map<std::string, Feature> features_;
  std::vector<const char*> names_;
  std::map<std::string, std::vector<const char*>> optionPtrs_;
  // Keeps the texts handed out for "DisplayName" alive as long as the model. Each is allocated on
  // its own, so growth of the vector does not move it.
  std::vector<std::unique_ptr<std::u16string>> wide_;
};

}  // namespace Qvpf::testing
