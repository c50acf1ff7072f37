#pragma once
// Reads description files (keyword lines, brace blocks, includes and
// definitions) into one parse tree, merging later files into what earlier
// ones declared. Errors are std::invalid_argument with one of the texts
// "<path> is not found", "too many close braces", "lack of close brace".
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "description/dxd/reader/parse_node.h"
#include "description/file/qv_file.h"
#include "velwin/win_types.h"

namespace Qvpf {

class DxdImage;

// The reader's error: what() is the error text alone; the file being read
// and its line (0 when no file was open) are kept beside it for tools.
class CDxdSyntaxError : public std::invalid_argument {
 public:
  CDxdSyntaxError(const std::string& message, std::u16string file, int line, std::u16string subject = {},
                  std::string reason = {})
      : std::invalid_argument(message),
        file_(std::move(file)),
        line_(line),
        subject_(std::move(subject)),
        reason_(std::move(reason)) {}
  const std::u16string& File() const { return file_; }
  int Line() const { return line_; }
  // For an error about another file (one that is not found, included
  // recursively or too deeply): that file's path and what is wrong with it;
  // the message is the two joined.
  const std::u16string& Subject() const { return subject_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::u16string file_;
  int line_;
  std::u16string subject_;
  std::string reason_;
};

class CDxdTree {
 public:
  explicit CDxdTree(LPCWSTR first_file);
  CDxdTree(const CDxdTree&) = delete;
  CDxdTree& operator=(const CDxdTree&) = delete;
  virtual ~CDxdTree();

  // Text or compiled file, merged at the top level.
  void AddFile(LPCWSTR path);
  // A compiled image held in memory (the printer's customization block).
  void AddImageFromMemory(const void* bytes, size_t size);

  virtual CParseNode* GetRoot() const;
  virtual bool TraceTree(const CParseNode* node, int depth) const;
  virtual void ParseFile(LPCWSTR path);
  // Adds the run of the image that starts at node n (0: the top level).
  virtual void MergeImage(const DxdImage& image, uint32_t n);
  virtual void AddEntry(const std::string& key, const std::string& value);
  virtual bool IsCompiledFile(LPCWSTR path);
  virtual int GetDepth() const;
  virtual bool CloseBlock();
  virtual void OpenBlock();
  virtual void AppendSibling();
  virtual void SetKeyValue(const std::string& key, const std::string& value);
  virtual void SetValue(const std::string& value);
  virtual bool FindKeyValue(const std::string& key, const std::string& value);
  virtual bool FindKey(const std::string& key);
  virtual bool IsMergeKeyword(std::string_view key) const;
  virtual bool IsReplaceKeyword(std::string_view key) const;
  virtual bool IsOpenBrace(std::string_view token) const;
  virtual bool IsCloseBrace(std::string_view token) const;
  virtual bool IsKeyword(std::string_view token) const;
  virtual bool ReadLine();
  virtual int FilterComment(int c);
  virtual bool IsInclude(std::string_view token) const;
  virtual bool IsDefine(std::string_view token) const;
  virtual std::string ExpandValue(const std::string& text) const;
  virtual bool IsWholePart(std::string_view text, size_t position, size_t length) const;
  virtual void SplitDotted(std::string_view text, std::vector<std::string>* parts) const;
  virtual void OpenFile(LPCWSTR path);
  virtual void CloseFile();
  virtual int ReadChar();
  virtual void UnreadChar(int c);
  virtual bool IsEof() const;
  virtual std::u16string FolderOf(std::u16string_view path) const;

  // Tokeniser states; Stop ends the line early.
  enum class State { Between, Bare, Paren, Quoted, Stop };
  virtual State OnTokenChar(int c, int cls);   // inside a bare token
  virtual State OnLineStart(int c, int cls);   // between tokens
  virtual State OnQuotedChar(int c, int cls);
  virtual State OnParenChar(int c, int cls);
  virtual int ClassOf(int c) const;
  virtual void AppendChar(int c);

  // Deepest chain of includes followed.
  static constexpr int kMaxIncludeDepth = 32;

 private:
  // The open file, read whole when it is opened; characters are served
  // from the copy.
  struct Reader {
    CQvFile file;
    std::u16string path;
    std::string data;
    size_t position = 0;
    int LineAt(size_t end) const;
  };

  [[noreturn]] void Fail(const std::string& message);
  [[noreturn]] void FailAbout(std::u16string_view path, const std::string& reason);
  void MergeRun(const DxdImage& image, uint32_t n, int depth);

  std::string tokens_[3];
  int token_index_ = 0;
  int paren_depth_ = 0;
  int pushed_ = -1;
  std::unique_ptr<Reader> reader_;
  std::map<std::string, std::string> definitions_;
  std::unique_ptr<CParseNode> root_;
  int depth_ = 0;
  CParseNode* current_ = nullptr;
  bool escape_ = false;
  size_t quote_start_ = 0;  // where the open quoted value began

  std::vector<std::unique_ptr<Reader>> set_aside_;  // includers' readers
  std::vector<std::u16string> open_files_;         // include chain, folded case
};

}  // namespace Qvpf
