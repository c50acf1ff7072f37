/*
 * Tells each document's kind from its contents and holds a reader for it until the job is played.
 * The constructor does all the opening and checking, so a bad document is found before Play runs.
 * Play then takes the readers in order and counts pages across them.
 */
#include "job_documents.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/command_line.h"
#include "cli/text_fields.h"

namespace velprint {

std::ifstream OpenDocument(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw velcli::Failure("cannot read " + velcli::Escaped(path) + ": it is a folder");
  // Cleared first, since a stream may fail to open without setting errno, and an older value would
  // then be printed as the reason.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw velcli::Failure("cannot read " + velcli::Escaped(path) + (errno ? ": " + std::string(std::strerror(errno)) : ""));
  return in;
}

JobDocuments::JobDocuments(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    Document document;
    document.path = path;
    // The readers work on this stream by reference; on the heap it keeps its address when the
    // Document is moved into the vector.
    document.stream = std::make_unique<std::ifstream>(OpenDocument(path));
    std::istream& in = *document.stream;
    if (LooksLikePageImage(in)) document.image = PageImageReader::Open(in, path);
    else if (LooksLikePdf(in)) document.pdf = PdfDocument::Open(path, path);
    else document.script = std::make_unique<ScriptReader>(in, path);
    documents_.push_back(std::move(document));
  }
  if (documents_.size() > 1)
    for (const Document& document : documents_)
      if (document.script)
        throw velcli::UsageError(velcli::Escaped(document.path) +
                                 " is a drawing script, which is printed alone: its pages have their own resolution "
                                 "and escapes; page images and PDF documents are printed together");
}

int32_t JobDocuments::Resolution() const {
  return documents_.size() == 1 && documents_.front().script ? documents_.front().script->Resolution() : 0;
}

std::string JobDocuments::Name() const {
  return documents_.empty() ? std::string() : std::filesystem::path(documents_.front().path).filename().string();
}

void JobDocuments::Play(DocumentPlayer& player) {
  // The number runs through the job: an image, a PDF of 3 pages and an image start at pages 1, 2
  // and 5.
  int32_t page = 1;
  for (Document& document : documents_) {
    if (document.script) page += player.PlayScript(*document.script, document.path);
    else if (document.pdf) page += player.PlayPdf(*document.pdf, document.path, page);
    else player.PlayImage(*document.image, document.path, page++);
  }
}

}  // namespace velprint
