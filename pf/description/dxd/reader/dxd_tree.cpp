/*
 * Turns description text or compiled images into one tree of key and value nodes. For text,
 * ReadLine cuts the characters into up to three tokens and ParseFile decides what the line is; for
 * images, MergeRun walks the stored nodes. Both routes end in AddEntry, OpenBlock and CloseBlock,
 * which work relative to current_, the entry last added or matched. So the order of calls matters:
 * a block opens under whatever entry came just before it. Each sibling list has an index kept at
 * its head, and edits must go through the methods here to keep it true.
 */
#include "description/dxd/reader/dxd_tree.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>

#include "description/dxd/image/dxd_image.h"
#include "description/text/string_convert.h"
#include "velwin/files.h"
#include "velwin/utf.h"

namespace Qvpf {

namespace {

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

// Counts CR LF, a lone LF and a lone CR as one line end each: for "a\r\nb\rc" with end 6 the
// result is 3. It scans from the start of the file, which is acceptable since it runs only when an
// error is raised.
int CDxdTree::Reader::LineAt(size_t end) const {
  int line = 1;
  end = std::min(end, data.size());
  for (size_t i = 0; i < end; ++i) {
    if (data[i] == '\n') ++line;
    else if (data[i] == '\r' && (i + 1 >= data.size() || data[i + 1] != '\n')) ++line;
  }
  return line;
}

// current_ is initialised from root_, which works because the class declares root_ first. The root
// is a keyless node that heads the top-level list, so that list is never empty.
CDxdTree::CDxdTree(LPCWSTR first_file) : root_(std::make_unique<CParseNode>()), current_(root_.get()) {
  root_->list_head = root_.get();
  AddFile(first_file);
}

CDxdTree::~CDxdTree() = default;

void CDxdTree::Fail(const std::string& message) {
  // The file being read, else the includer whose include failed to open.
  const Reader* where = reader_ ? reader_.get() : set_aside_.empty() ? nullptr : set_aside_.back().get();
  if (!where) throw CDxdSyntaxError(message, {}, 0);
  // position is already past the last character read; stepping back one keeps an error found at a
  // line end on that line and not the next.
  throw CDxdSyntaxError(message, where->path, where->LineAt(where->position == 0 ? 0 : where->position - 1));
}

void CDxdTree::FailAbout(std::u16string_view path, const std::string& reason) {
  const std::string message = WStringToUtf8(path) + " " + reason;
  const Reader* where = reader_ ? reader_.get() : set_aside_.empty() ? nullptr : set_aside_.back().get();
  if (!where) throw CDxdSyntaxError(message, {}, 0, std::u16string(path), reason);
  throw CDxdSyntaxError(message, where->path, where->LineAt(where->position == 0 ? 0 : where->position - 1),
                        std::u16string(path), reason);
}

void CDxdTree::AddFile(LPCWSTR path) {
  current_ = root_.get();
  // Definitions last for one added file. Includes go through ParseFile, not through here, so they
  // share the definitions of their includer.
  definitions_.clear();
  if (IsCompiledFile(path)) {
    DxdImage image = LoadDxdImage(path);
    MergeImage(image, 0);
    FreeDxdImage(&image);
  } else {
    ParseFile(path);
  }
}

void CDxdTree::AddImageFromMemory(const void* bytes, size_t size) {
  if (!bytes) return;
  current_ = root_.get();
  definitions_.clear();
  DxdImage image = LoadDxdImageFromMemory(bytes, size);
  MergeImage(image, 0);
  FreeDxdImage(&image);
}

CParseNode* CDxdTree::GetRoot() const { return root_.get(); }

// Uses its own stack of pending lists in place of recursion, so deep trees do not use up the call
// stack.
bool CDxdTree::TraceTree(const CParseNode* node, int depth) const {
  std::vector<std::pair<const CParseNode*, int>> pending{{node, depth}};
  while (!pending.empty()) {
    auto [list, level] = pending.back();
    pending.pop_back();
    for (const CParseNode* n = list; n; n = n->next)
      if (n->first_child) pending.emplace_back(n->first_child, level + 1);
  }
  return true;
}

// ---- Files and characters ----

namespace {

// Why a description file could not be opened.
const char* OpenFailure(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return "is not found";
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder, not a file";
  return "cannot be read as a file";
}

// "\\x", "/x" and "C:..." name a file by themselves; other names are
// relative to the including file's folder.
bool IsAbsoluteName(std::u16string_view name) {
  if (!name.empty() && (name[0] == u'\\' || name[0] == u'/')) return true;
  return name.size() >= 2 && name[1] == u':' &&
         ((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z'));
}

}  // namespace

void CDxdTree::OpenFile(LPCWSTR path) {
  auto reader = std::make_unique<Reader>();
  reader->path = velwin::WideView(path);
  if (!reader->file.Open(path, CQvFile::kRead)) FailAbout(reader->path, OpenFailure(path));
  reader->data.resize(reader->file.GetSize());
  // Cuts the buffer to the number of bytes actually read, so that a short read leaves no zero
  // bytes at the end to be parsed.
  reader->data.resize(reader->file.Read(reader->data.data(), static_cast<DWORD>(reader->data.size())));
  reader_ = std::move(reader);
  // A character pushed back in the previous file must not appear in this one; ParseFile saves it
  // before an include and restores it afterwards.
  pushed_ = -1;
  escape_ = false;
}

void CDxdTree::CloseFile() { reader_.reset(); }

int CDxdTree::ReadChar() {
  if (pushed_ >= 0) {
    int c = pushed_;
    pushed_ = -1;
    return c;
  }
  if (!reader_ || reader_->position >= reader_->data.size()) return -1;
  // Through unsigned char, byte 0xFF is read as 255 and cannot be mistaken for the -1 that means
  // end of file.
  return static_cast<unsigned char>(reader_->data[reader_->position++]);
}

// There is room for one character, and a second one is dropped while the first waits. Pushing back
// -1 at the end of the file changes nothing.
void CDxdTree::UnreadChar(int c) {
  if (pushed_ < 0) pushed_ = c;
}

// A character pushed back is still to be read.
bool CDxdTree::IsEof() const {
  return pushed_ < 0 && (!reader_ || reader_->position >= reader_->data.size());
}

// Keeps the last backslash, so a name can be appended directly: "C:\drv\a.dxd" gives "C:\drv\".
// Without a backslash the result is empty.
std::u16string CDxdTree::FolderOf(std::u16string_view path) const {
  size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash + 1));
}

// An image is recognised by being larger than its header and starting with two zero bytes. Smaller
// files count as text, which leaves it to ParseFile to report one that cannot be opened.
bool CDxdTree::IsCompiledFile(LPCWSTR path) {
  if (GetFileSizeByName(path) <= kDxdHeaderSize) return false;
  CQvFile file;
  if (!file.Open(path, CQvFile::kRead)) FailAbout(velwin::WideView(path), OpenFailure(path));
  uint8_t head[kDxdHeaderSize];
  return file.Read(head, kDxdHeaderSize) == kDxdHeaderSize && head[0] == 0 && head[1] == 0;
}

// ---- Tokens ----

int CDxdTree::ClassOf(int c) const {
  // The state handlers switch on these numbers: 0 quote, 1 and 2 parentheses, 3 and 4 braces, 5
  // anything else, 6 blank, 7 line end, 8 percent. Percent is special only inside quotes.
  switch (c) {
    case '"': return 0;
    case '(': return 1;
    case ')': return 2;
    case '{': return 3;
    case '}': return 4;
    case ' ':
    case '\t': return 6;
    case '\r':
    case '\n': return 7;
    case '%': return 8;
    default: return 5;
  }
}

// Zero bytes are dropped. token_index_ must be below 3 here, which ReadLine checks before it calls
// a handler.
void CDxdTree::AppendChar(int c) {
  if (c != 0) tokens_[token_index_].push_back(static_cast<char>(c));
}

int CDxdTree::FilterComment(int c) {
  // The character that follows a comment is filtered in its turn, so that
  // comment lines in a row are all skipped.
  while (c == '*' || c == '/') {
    int next = ReadChar();
    if (!((c == '*' && next == '%') || (c == '/' && next == '/'))) {
      // Only a pair makes a comment, so a single star or slash stays text and the character after
      // it is read again as usual.
      UnreadChar(next);
      return c;
    }
    ReadChar();  // the character after the marker is skipped unexamined
    int d;
    do d = ReadChar();
    while (d >= 0 && d != '\r' && d != '\n');
    c = ReadChar();
  }
  return c;
}

CDxdTree::State CDxdTree::OnLineStart(int c, int cls) {
  switch (cls) {
    case 0: return State::Quoted;
    case 1:
      AppendChar(c);
      paren_depth_ = 1;
      return State::Paren;
    case 3:
    case 4:
      // A brace is a token only at the start of a line. In "*Option: None {" it comes third, so it
      // is pushed back, the line ends with two tokens, and the next ReadLine returns "{" alone.
      if (token_index_ == 0) AppendChar(c);
      else UnreadChar(c);
      return State::Stop;
    case 6: return State::Between;
    default:
      AppendChar(c);
      return State::Bare;
  }
}

CDxdTree::State CDxdTree::OnTokenChar(int c, int cls) {
  switch (cls) {
    case 0:
      // A quote right after a bare token starts the next one, so *Name:"Off" splits as if there
      // were a blank between them.
      ++token_index_;
      // A fourth token is never started.
      return token_index_ < 3 ? State::Quoted : State::Between;
    case 1:
      // The parenthesis joins the current token: "BYTE(1, 2)" becomes the single token
      // "BYTE(1,2)".
      AppendChar(c);
      paren_depth_ = 1;
      return State::Paren;
    case 3:
    case 4:
      UnreadChar(c);
      return State::Stop;
    case 6:
      ++token_index_;
      return State::Between;
    default:
      AppendChar(c);
      return State::Bare;
  }
}

// Drops blanks and keeps everything else, quotes and braces included, until the parenthesis that
// opened the group is closed. Nested pairs are counted, so "F(a(b) c)" ends at the last one.
CDxdTree::State CDxdTree::OnParenChar(int c, int cls) {
  if (cls == 6) return State::Paren;
  AppendChar(c);
  if (cls == 1) {
    ++paren_depth_;
  } else if (cls == 2 && --paren_depth_ == 0) {
    ++token_index_;
    return State::Between;
  }
  return State::Paren;
}

// Percent makes the next character literal: %" stores a quote and %% stores one percent sign. Line
// ends are stored too, so a quoted value may span lines.
CDxdTree::State CDxdTree::OnQuotedChar(int c, int cls) {
  if (cls == 0 && !escape_) {
    ++token_index_;
    return State::Between;
  }
  if (cls == 8 && !escape_) {
    escape_ = true;
    return State::Quoted;
  }
  AppendChar(c);
  escape_ = false;
  return State::Quoted;
}

// Returns false only when nothing is left to read. A blank line, or the LF left over from a CR LF,
// gives true with empty tokens, which ParseFile passes over.
bool CDxdTree::ReadLine() {
  for (auto& token : tokens_) token.clear();
  token_index_ = 0;
  paren_depth_ = 0;
  if (IsEof()) return false;
  State state = State::Between;
  for (;;) {
    int c = ReadChar();
    // Quoted text is not filtered, so a value may contain "//" or "*%".
    if (state != State::Quoted) c = FilterComment(c);
    if (c < 0) break;
    const int cls = ClassOf(c);
    if (cls == 7 && state != State::Quoted) break;
    // After the third token the rest of the line is still read, but dropped.
    if (token_index_ < 3) {
      const State was = state;
      switch (state) {
        case State::Between: state = OnLineStart(c, cls); break;
        case State::Bare: state = OnTokenChar(c, cls); break;
        case State::Paren: state = OnParenChar(c, cls); break;
        case State::Quoted: state = OnQuotedChar(c, cls); break;
        case State::Stop: break;
      }
      // Recorded only on entering the quote, so that the error for an unclosed value names the
      // line where it began.
      if (state == State::Quoted && was != State::Quoted && reader_) quote_start_ = reader_->position;
      if (state == State::Stop) break;
    }
    if (IsEof()) break;
  }
  // A quote still open at the end of the file would take the rest of the
  // file silently: refuse it, at the line where it opened.
  if (state == State::Quoted && token_index_ < 3) {
    throw CDxdSyntaxError("unterminated quoted value", reader_->path, reader_->LineAt(quote_start_));
  }
  return true;
}

// ---- Line kinds ----

bool CDxdTree::IsKeyword(std::string_view token) const { return !token.empty() && token.back() == ':'; }
bool CDxdTree::IsOpenBrace(std::string_view token) const { return token == "{"; }
bool CDxdTree::IsCloseBrace(std::string_view token) const { return token == "}"; }

bool CDxdTree::IsInclude(std::string_view token) const {
  const std::string upper = UpperAscii(token);
  return upper == "*INCLUDE:" || upper == "#INCLUDE";
}

bool CDxdTree::IsDefine(std::string_view token) const { return UpperAscii(token) == "#DEFINE"; }

// Keywords that may occur several times in one level with different values; AddEntry tells their
// entries apart by key and value. The comparison is case-sensitive.
bool CDxdTree::IsMergeKeyword(std::string_view key) const {
  static constexpr std::string_view kMerge[] = {"*Feature:",        "*Option:",         "*MinMaxSb:",
                                                "*MinMaxDb:",       "*MinMaxUnicode:",  "*InhibitCharsSb:",
                                                "*InhibitCharsDb:"};
  return std::find(std::begin(kMerge), std::end(kMerge), key) != std::end(kMerge);
}

bool CDxdTree::IsReplaceKeyword(std::string_view key) const {
  static constexpr std::string_view kReplace[] = {"*Tab:",  "*Dialog:",     "*PropSheet:",     "*PropPage:",
                                                  "*Menu:", "*Constraint:", "*MenuSeparator:"};
  return std::find(std::begin(kReplace), std::end(kReplace), key) != std::end(kReplace);
}

// Gives at least one part, and keeps empty ones: "a..b" yields "a", "" and "b".
void CDxdTree::SplitDotted(std::string_view text, std::vector<std::string>* parts) const {
  parts->clear();
  size_t start = 0;
  for (;;) {
    size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      parts->emplace_back(text.substr(start));
      return;
    }
    parts->emplace_back(text.substr(start, dot - start));
    start = dot + 1;
  }
}

bool CDxdTree::IsWholePart(std::string_view text, size_t position, size_t length) const {
  // Testing position first keeps the subtraction from wrapping around.
  if (position > text.size() || length > text.size() - position) return false;
  const bool starts = position == 0 || text[position - 1] == '.';
  const bool ends = position + length == text.size() || text[position + length] == '.';
  return starts && ends;
}

// Replaces whole parts between dots only: with A defined as X, "A.B" becomes "X.B" but "AB" stays.
// Replacements are not expanded again, so definitions that name each other cannot loop.
std::string CDxdTree::ExpandValue(const std::string& text) const {
  if (definitions_.empty()) return text;
  std::vector<std::string> parts;
  SplitDotted(text, &parts);
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out.push_back('.');
    auto it = definitions_.find(parts[i]);
    out += it == definitions_.end() ? parts[i] : it->second;
  }
  return out;
}

// ---- Parsing ----

void CDxdTree::ParseFile(LPCWSTR path) {
  const std::u16string name(velwin::WideView(path));
  // Case is folded so that a file including itself under other capitals is still caught. A path
  // spelled differently in another way passes this test and is stopped by the depth limit.
  const std::u16string folded = velwin::FoldCase(name);
  if (std::find(open_files_.begin(), open_files_.end(), folded) != open_files_.end())
    FailAbout(name, "is included recursively");
  // The first file sees a count of 0, so 32 nested includes pass and the 33rd fails.
  if (static_cast<int>(open_files_.size()) > kMaxIncludeDepth) FailAbout(name, "is included too deeply");

  OpenFile(path);
  open_files_.push_back(folded);
  while (ReadLine()) {
    const std::string& token = tokens_[0];
    // Must come before the keyword test, since "*Include:" also ends in a colon.
    if (IsInclude(token)) {
      const std::u16string name = Utf8ToWString(tokens_[1]);
      // The path is built in a local string because the included file's lines overwrite tokens_.
      const std::u16string included = IsAbsoluteName(name) ? name : FolderOf(reader_->path) + name;
      // The includer's reader and pending character wait for the include;
      // after an error they stay with the tree, which is then destroyed.
      const int outer_pushed = pushed_;
      set_aside_.push_back(std::move(reader_));
      ParseFile(included.c_str());
      reader_ = std::move(set_aside_.back());
      set_aside_.pop_back();
      pushed_ = outer_pushed;
    } else if (IsDefine(token)) {
      // The first definition of a name wins; later ones are ignored.
      definitions_.try_emplace(tokens_[1], tokens_[2]);
    } else if (IsKeyword(token)) {
      AddEntry(token, ExpandValue(tokens_[1]));
    } else if (IsOpenBrace(token)) {
      OpenBlock();
    } else if (IsCloseBrace(token)) {
      if (!CloseBlock()) Fail("too many close braces");
    }
  }
  // depth_ is shared by the whole include chain and must be back at 0 when each file ends.
  if (GetDepth() > 0) Fail("lack of close brace");
  open_files_.pop_back();
  CloseFile();
}

// ---- Tree editing ----

int CDxdTree::GetDepth() const { return depth_; }

namespace {

// The index of the list a node belongs to, made on first use.
CParseLevelIndex& LevelOf(CParseNode* node) {
  // A node without a list_head is taken as the head of its list. The walk to the end happens once;
  // afterwards AppendSibling keeps last current.
  CParseNode* head = node->list_head ? node->list_head : node;
  if (!head->index) {
    head->index = std::make_unique<CParseLevelIndex>();
    head->list_head = head;
    CParseNode* last = head;
    while (last->next) last = last->next;
    head->index->last = last;
  }
  return *head->index;
}

// Of the nodes in order, the last one at or before `at`, else the first
// after it: the nearest match looking back from the current entry, then
// forward.
CParseNode* Nearest(const std::map<uint64_t, CParseNode*>& nodes, uint64_t at) {
  // With ordinals 2, 5 and 9, looking from 6 gives 5, and looking from 1 gives 2.
  auto after = nodes.upper_bound(at);
  if (after != nodes.begin()) return std::prev(after)->second;
  return after != nodes.end() ? after->second : nullptr;
}

}  // namespace

void CDxdTree::OpenBlock() {
  // The reader's nesting limit is the compiled image's, so that every
  // description it reads can be compiled.
  if (depth_ >= kDxdMaxBlockDepth)
    Fail("blocks nested too deeply (more than " + std::to_string(kDxdMaxBlockDepth) + " levels)");
  // A block opened again continues at its last entry, so new lines merge with the old ones. A new
  // block starts with a keyless placeholder whose parent link is the way back up for CloseBlock.
  if (current_->first_child) {
    current_ = LevelOf(current_->first_child).last;
  } else {
    auto* placeholder = new CParseNode();
    placeholder->parent = current_;
    placeholder->list_head = placeholder;
    current_->first_child = placeholder;
    current_ = placeholder;
  }
  ++depth_;
}

bool CDxdTree::CloseBlock() {
  if (depth_ == 0) return false;
  // Called for its side effect: it sets list_head on a node that has none, which the next line
  // follows.
  LevelOf(current_);
  current_ = current_->list_head->parent;
  --depth_;
  return true;
}

// Appends at the end of the level, not after current_, so ordinals rise in list order as Nearest
// expects. The node cannot be found until SetKeyValue has indexed it.
void CDxdTree::AppendSibling() {
  CParseLevelIndex& level = LevelOf(current_);
  CParseNode* last = level.last;
  auto* node = new CParseNode();
  node->prev = last;
  node->list_head = last->list_head;
  node->ordinal = level.next_ordinal++;
  last->next = node;
  level.last = node;
  current_ = node;
}

// Meant for a node that is not yet indexed, since no earlier index entries are removed; SetValue
// changes an existing one.
void CDxdTree::SetKeyValue(const std::string& key, const std::string& value) {
  CParseLevelIndex& level = LevelOf(current_);
  current_->key = key;
  current_->value = value;
  level.by_key[key][current_->ordinal] = current_;
  level.by_key_value[{key, value}][current_->ordinal] = current_;
}

void CDxdTree::SetValue(const std::string& value) {
  CParseLevelIndex& level = LevelOf(current_);
  auto& old = level.by_key_value[{current_->key, current_->value}];
  // The old pair must leave the index before the value changes, because the old value is needed to
  // find it. by_key needs no update, as the key stays the same.
  old.erase(current_->ordinal);
  if (old.empty()) level.by_key_value.erase({current_->key, current_->value});
  current_->value = value;
  level.by_key_value[{current_->key, value}][current_->ordinal] = current_;
}

// A match also becomes current_, which AddEntry relies on; without a match current_ stays put.
bool CDxdTree::FindKey(const std::string& key) {
  const CParseLevelIndex& level = LevelOf(current_);
  auto it = level.by_key.find(key);
  CParseNode* found = it == level.by_key.end() ? nullptr : Nearest(it->second, current_->ordinal);
  if (found) current_ = found;
  return found != nullptr;
}

bool CDxdTree::FindKeyValue(const std::string& key, const std::string& value) {
  const CParseLevelIndex& level = LevelOf(current_);
  auto it = level.by_key_value.find({key, value});
  CParseNode* found = it == level.by_key_value.end() ? nullptr : Nearest(it->second, current_->ordinal);
  if (found) current_ = found;
  return found != nullptr;
}

// Leaves current_ on the entry, so a following block opens under it. A second "*ModelName:" line
// overwrites the first one's value, provided that entry has no block, while "*Option: A4" and
// "*Option: A5" stay two entries and a repeated "*Option: A4" returns to the first.
void CDxdTree::AddEntry(const std::string& key, const std::string& value) {
  if (IsMergeKeyword(key)) {
    if (FindKeyValue(key, value)) return;
  } else if (FindKey(key)) {
    if (!current_->first_child && !IsReplaceKeyword(key)) {
      SetValue(value);
      return;
    }
    if (FindKeyValue(key, value)) {
      delete current_->first_child;
      return;
    }
  }
  AppendSibling();
  SetKeyValue(key, value);
}

// ---- Images ----

void CDxdTree::MergeImage(const DxdImage& image, uint32_t n) { MergeRun(image, n, 0); }

void CDxdTree::MergeRun(const DxdImage& image, uint32_t n, int depth) {
  if (depth > kDxdMaxBlockDepth) throw std::invalid_argument("compiled description is nested too deeply");
  const uint32_t count = image.NodeCount();
  // Index 0 stands for no node, so a caller's 0 means the top level, which starts at 1. A run ends
  // at a node with key 0 or at the end of the table.
  if (n == 0) n = 1;
  for (; n < count && image.nodes[n].key != 0; ++n) {
    const DxdImageNode& node = image.nodes[n];
    // Stored values are added as they are; only values from text go through ExpandValue.
    AddEntry(image.Text(node.key), image.Text(node.value));
    if (node.first_child != 0) {
      OpenBlock();
      MergeRun(image, node.first_child, depth + 1);
      CloseBlock();
    }
  }
}

}  // namespace Qvpf
