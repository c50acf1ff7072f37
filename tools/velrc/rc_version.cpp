// VERSIONINFO into VS_VERSIONINFO: blocks built as a tree, then written
// depth first with each length known once its children are written.
#include "rc_version.h"

#include <map>
#include <memory>
#include <string>

#include "rc_text.h"

namespace velrc {
namespace {

// Compiles one VERSIONINFO in two passes. CompileVersionInfo first walks the lines with a stack of
// open blocks and hangs each new BLOCK or VALUE under the innermost one, while the statements
// before BEGIN fill an array of fixed fields. That array becomes the root's value once the lines
// are read, and WriteBlock then turns the tree into bytes. A Failure thrown while reading lines
// passes through one handler that records the line index and throws it on.
struct VersionNode {
  std::u16string key;
  bool text = false;
  std::vector<uint8_t> value;  // UTF-16 with its terminator for text
  uint16_t value_length = 0;   // characters for text, bytes otherwise
  std::vector<std::unique_ptr<VersionNode>> children;
};

// Alignment is counted from the start of the vector, so out must hold the resource from its first
// byte and nothing before it.
void PadTo4(std::vector<uint8_t>& out) {
  while (out.size() % 4) out.push_back(0);
}

void SetWord(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = uint8_t(v);
  out[at + 1] = uint8_t(v >> 8);
}

void AddWord(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void AddDword(std::vector<uint8_t>& out, uint32_t v) {
  AddWord(out, v & 0xFFFF);
  AddWord(out, v >> 16);
}

// A block starts at a 32-bit boundary of the resource.
void WriteBlock(const VersionNode& node, std::vector<uint8_t>& out) {
  // The padding comes before start is taken, so it counts in the parent's length but not in this
  // block's own. A block of 18 bytes at 152 ends at 170 and its next sibling starts at 172.
  // Nothing is padded after the last child.
  PadTo4(out);
  const size_t start = out.size();
  // Holds the place of the length, which is set below when the children have been written.
  AddWord(out, 0);
  AddWord(out, node.value_length);
  AddWord(out, node.text ? 1 : 0);
  for (char16_t c : node.key) AddWord(out, c);
  AddWord(out, 0);
  // Without a value the block ends at its key's terminator, with no padding of its own.
  if (!node.value.empty()) {
    PadTo4(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
  }
  for (const auto& child : node.children) WriteBlock(*child, out);
  const size_t length = out.size() - start;
  // The length field has 16 bits, and the length covers all nested blocks.
  if (length > 0xFFFF) throw Failure("version block too long");
  SetWord(out, start, uint32_t(length));
}

uint32_t Bounded(const std::string& word, uint32_t most) {
  const auto n = SignedNumber(word);
  // The comparison is made in 64 bits, so a limit of 0xFFFFFFFF works and negative numbers are
  // refused instead of wrapping.
  if (!n || *n < 0 || *n > int64_t(most)) throw Failure("bad number: " + word);
  return uint32_t(*n);
}

// "a, b, c, d" into the most and least significant 32 bits.
void FourPart(std::string_view rest, uint32_t* ms, uint32_t* ls) {
  const std::vector<std::string> parts = Arguments(rest);
  if (parts.size() != 4) throw Failure("a version has four numbers");
  uint32_t v[4];
  // Nothing is stored until all four have passed. 1, 2, 3, 4 become 0x00010002 and 0x00030004.
  for (int k = 0; k < 4; ++k) v[k] = Bounded(parts[size_t(k)], 0xFFFF);
  *ms = v[0] << 16 | v[1];
  *ls = v[2] << 16 | v[3];
}

std::u16string KeyOf(const std::string& quoted) {
  size_t i = 0;
  if (quoted.empty() || quoted[0] != '"') throw Failure("a key is a quoted string: " + quoted);
  std::u16string key = ParseQuoted(quoted, i);
  SkipBlanks(quoted, i);
  if (i != quoted.size()) throw Failure("unexpected text: " + quoted.substr(i));
  // The key is written with a NUL terminator, so one inside it, as from "\0", would end it early
  // for a reader.
  if (key.find(u'\0') != std::u16string::npos) throw Failure("a key holds no NUL");
  return key;
}

// VALUE "key", ...: text (one or more quoted strings, joined) or numbers.
std::unique_ptr<VersionNode> ValueNode(std::string_view rest) {
  const std::vector<std::string> args = Arguments(rest);
  if (args.empty()) throw Failure("VALUE without a key");
  auto node = std::make_unique<VersionNode>();
  node->key = KeyOf(args[0]);
  // A key alone makes a binary node with value length 0, unlike an empty text, whose terminator
  // counts as one character.
  if (args.size() == 1) return node;
  if (!args[1].empty() && args[1][0] == '"') {
    // The strings to be joined stand side by side without commas; a comma would have made a
    // further argument.
    if (args.size() != 2) throw Failure("a text value is one string");
    std::u16string text;
    size_t i = 0;
    const std::string& s = args[1];
    // Joins neighbouring strings: "x" "y" gives the text xy. It stops at the first thing that is
    // not a quote, which the next check refuses.
    for (SkipBlanks(s, i); i < s.size() && s[i] == '"'; SkipBlanks(s, i)) text += ParseQuoted(s, i);
    if (i != s.size()) throw Failure("unexpected text: " + s.substr(i));
    // The terminator is included, so the longest text takes 0x7FFF characters or 65534 bytes.
    if (text.size() + 1 > 0x7FFF) throw Failure("text value too long");
    node->text = true;
    for (char16_t c : text) AddWord(node->value, c);
    AddWord(node->value, 0);
    node->value_length = uint16_t(text.size() + 1);
    return node;
  }
  for (size_t k = 1; k < args.size(); ++k) {
    std::string word = args[k];
    // "L" is no hexadecimal digit, so the suffix cannot be confused with the number. Numbers are
    // stored one after another without alignment: 0x12345678L, 7 takes six bytes.
    const bool wide = !word.empty() && (word.back() == 'L' || word.back() == 'l');
    if (wide) word.pop_back();
    if (wide)
      AddDword(node->value, Bounded(word, 0xFFFFFFFFu));
    else
      AddWord(node->value, Bounded(word, 0xFFFF));
  }
  if (node->value.size() > 0xFFFF) throw Failure("value too long");
  node->value_length = uint16_t(node->value.size());
  return node;
}

}  // namespace

std::vector<uint8_t> CompileVersionInfo(const std::vector<std::string_view>& lines, size_t* failed_line) {
  // VS_FIXEDFILEINFO: signature, structure version 1.0, then the fields.
  enum { kFileMs = 2, kFileLs, kProductMs, kProductLs, kFlagsMask, kFlags, kOs, kType, kSubtype };
  uint32_t fixed[13] = {0xFEEF04BDu, 0x00010000u, 0, 0, 0, 0, 0x3F, 0, 0, 0, 0, 0, 0};
  std::map<std::string, int, std::less<>> fields = {{"FILEFLAGSMASK", kFlagsMask}, {"FILEFLAGS", kFlags},
                                                    {"FILEOS", kOs},            {"FILETYPE", kType},
                                                    {"FILESUBTYPE", kSubtype}};
  VersionNode root;
  root.key = u"VS_VERSION_INFO";
  // Plain pointers stay valid as child lists grow, because the lists own their nodes through
  // unique_ptr and only those pointers move.
  std::vector<VersionNode*> open;  // the blocks whose BEGIN has been read
  VersionNode* pending = nullptr;  // a BLOCK waiting for its BEGIN
  bool ended = false;
  // Starts after the header line, and is declared outside the try block so that the handler can
  // read it.
  size_t k = 1;
  try {
    for (; k < lines.size(); ++k) {
      const std::string line = Trim(lines[k]);
      if (Skipped(line)) continue;
      if (ended) throw Failure("text after the END");
      size_t i = 0;
      // The line is trimmed and not empty, so there is a word to dereference.
      const std::string word = *NextWord(line, i);
      const std::string_view rest = std::string_view(line).substr(i);
      if (word == "BEGIN" || word == "{") {
        if (!Trim(rest).empty()) throw Failure("unexpected text: " + std::string(rest));
        if (open.empty() && pending) throw Failure("BLOCK outside the resource's BEGIN");
        // The root takes one of the 16 places. The limit also bounds the recursion of WriteBlock.
        if (open.size() >= 16) throw Failure("blocks nested too deep");
        if (open.empty()) {
          open.push_back(&root);
        } else {
          if (!pending) throw Failure("BEGIN without a BLOCK");
          open.push_back(pending);
          pending = nullptr;
        }
        continue;
      }
      // Only blank and comment lines may stand between a BLOCK and its BEGIN.
      if (pending) throw Failure("BLOCK without BEGIN");
      if (word == "END" || word == "}") {
        if (!Trim(rest).empty()) throw Failure("unexpected text: " + std::string(rest));
        if (open.empty()) throw Failure("END without BEGIN");
        open.pop_back();
        // Closing the root ends the resource; after that, blank and comment lines are still
        // accepted.
        ended = open.empty();
        continue;
      }
      // Fixed fields are accepted only before the outer BEGIN. A repeated statement replaces the
      // earlier value.
      if (open.empty()) {
        if (word == "FILEVERSION") {
          FourPart(rest, &fixed[kFileMs], &fixed[kFileLs]);
        } else if (word == "PRODUCTVERSION") {
          FourPart(rest, &fixed[kProductMs], &fixed[kProductLs]);
        } else if (auto it = fields.find(word); it != fields.end()) {
          fixed[it->second] = Bounded(Trim(rest), 0xFFFFFFFFu);
        } else {
          throw Failure("unknown statement: " + word);
        }
        continue;
      }
      if (word == "BLOCK") {
        auto node = std::make_unique<VersionNode>();
        node->key = KeyOf(Trim(rest));
        node->text = true;  // as Windows' resource compiler marks blocks
        // The pointer must be taken before the move, which leaves node empty.
        pending = node.get();
        open.back()->children.push_back(std::move(node));
      } else if (word == "VALUE") {
        open.back()->children.push_back(ValueNode(rest));
      } else {
        throw Failure("unknown statement: " + word);
      }
    }
    // Here k is past the last line, so the handler reports the last line instead.
    if (!ended) throw Failure("VERSIONINFO without END");
  } catch (const Failure&) {
    *failed_line = k < lines.size() ? k : lines.size() - 1;
    throw;
  }
  // Thirteen fields of four bytes make the root's value 52 bytes long.
  for (uint32_t f : fixed) AddDword(root.value, f);
  root.value_length = uint16_t(root.value.size());
  std::vector<uint8_t> out;
  WriteBlock(root, out);
  return out;
}

}  // namespace velrc
