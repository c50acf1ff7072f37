#pragma once
// The documents of one print command, opened and checked before the printer
// is touched: a drawing script, which is printed alone, or page images and
// PDF documents in the order given, whose pages make one job.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document_player.h"
#include "page_image.h"
#include "pdf/pdf_document.h"
#include "print_script.h"

namespace velprint {

// The file opened for reading; throws velcli::Failure for a folder or a file
// that cannot be opened.
std::ifstream OpenDocument(const std::string& path);

class JobDocuments {
 public:
  // Throws velcli::UsageError for a script among other documents, and the
  // document's own error (InputError, velcli::Failure) for one that cannot
  // be printed.
  explicit JobDocuments(const std::vector<std::string>& paths);

  // Dots an inch of the script's coordinates; 0 for a job of images.
  int32_t Resolution() const;
  // The job's name as the spooler shows it: the first document's file name.
  std::string Name() const;
  // Every page of every document, numbered through the job.
  void Play(DocumentPlayer& player);

 private:
  struct Document {
    std::string path;
    std::unique_ptr<std::ifstream> stream;
    std::unique_ptr<ScriptReader> script;
    std::unique_ptr<PageImageReader> image;
    std::unique_ptr<PdfDocument> pdf;
  };
  std::vector<Document> documents_;
};

}  // namespace velprint
