#pragma once
// Model files ("velyp*.xml"): the model names each serves and its status
// description.
#include <memory>
#include <string>
#include <vector>

struct _xmlDoc;

namespace devinfo {

class CParseDataList;

// One model file as read: nothing when it does not load.
class PiIModelFile {
 public:
  static PiIModelFile Read(const std::string& path);
  static PiIModelFile FromMemory(const std::string& xml);

  bool Loaded() const { return doc_ != nullptr; }
  // The texts of every "PiI/MDL/mdl_data" element, in document order.
  std::vector<std::u16string> ModelNames() const;
  // The groups of "PiI/STS" into the list (emptied first): 1, or 0 when
  // the file has no status description.
  int LoadGroups(CParseDataList* list) const;

 private:
  struct DocFree {
    void operator()(_xmlDoc* doc) const;
  };
  explicit PiIModelFile(_xmlDoc* doc) : doc_(doc) {}
  std::unique_ptr<_xmlDoc, DocFree> doc_;
};

// The model names of the file at the path; none when it does not load.
std::vector<std::u16string> ModelNamesOf(const std::string& path);

}  // namespace devinfo
