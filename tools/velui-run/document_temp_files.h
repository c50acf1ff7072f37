#pragma once
// The temporary files a document's property sheet makes for the document
// (qv*.tmp in the machine's temp folder): velui-run is the application, and
// its document ends with the run, so the files made during it go with it.
#include <set>
#include <string>

namespace velui_run {

class DocumentTempFiles {
 public:
  DocumentTempFiles() : before_(List()) {}
  ~DocumentTempFiles();
  DocumentTempFiles(const DocumentTempFiles&) = delete;
  DocumentTempFiles& operator=(const DocumentTempFiles&) = delete;

 private:
  static std::set<std::string> List();
  std::set<std::string> before_;
};

}  // namespace velui_run
