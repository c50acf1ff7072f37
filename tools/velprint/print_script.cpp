/*
 * Reads a drawing script line by line and turns it into pages of commands. ReadLine fetches the
 * next line that is neither blank nor a comment, Split cuts it into words, and ReadStatement finds
 * the first word in a table and runs the function that checks the rest and adds a command. The
 * constructor takes everything up to the first page line; NextPage goes on from there, one page a
 * call. Images stay defined under their names for the rest of the script. A statement's errors
 * travel as exceptions to ReadStatement or ReadBitmap, where Fail adds the script's name and line
 * number.
 */
#include "print_script.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace velprint {
namespace {

// The quotes are gone from text, so the flag is what tells a quoted "page" or "12" from the
// command word or the number. Verbs, numbers, colours and options are refused or passed over when
// it is set.
struct Word {
  std::string text;
  bool quoted = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Gives -1 for a character that is no hex digit; callers test for that before they combine two
// digits into a byte.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// UTF-8 to UTF-16; nothing for bytes that are not UTF-8 (overlong forms,
// surrogates and code points beyond U+10FFFF included).
std::optional<std::u16string> Utf16Of(std::string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t cp = 0;
    size_t n = 0;
    // The first byte gives the length. C0 and C1 are left out because they could only start
    // overlong forms of values below 0x80, and F5 and up because they lie beyond U+10FFFF. That is
    // why the check further down needs no case for two bytes.
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      cp = c & 0x1F;
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      cp = c & 0x0F;
      n = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      cp = c & 0x07;
      n = 4;
    } else {
      return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused here, before the loop below reads
    // text[i + k].
    if (i + n > text.size()) return std::nullopt;
    for (size_t k = 1; k < n; ++k) {
      const auto t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (t & 0x3F);
    }
    // These can only be told once the value is put together: E0 9F BF has valid lead and trail
    // bytes but gives 0x7FF, which belongs in two bytes.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return std::nullopt;
    // Beyond 16 bits a code point becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
    // upper ten bits give D83D and lower ten DE00. Such a character therefore counts as two units
    // in the length limits on faces and texts.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return out;
}

// The words of a line; an error text when a quote is left open.
std::vector<Word> Split(std::string_view line, std::string* error) {
  // Only a quote at the start of a word opens a quoted one; inside an unquoted word it is an
  // ordinary character. A pair of quotes with nothing between still makes a word, with empty text,
  // so later words keep their positions.
  std::vector<Word> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    Word word;
    if (line[i] == '"') {
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // The end of the line is tested first, since a backslash may be its last character and
          // line[i] would then lie past the view.
          if (i == line.size() || (line[i] != '"' && line[i] != '\\')) {
            *error = "a backslash in quotes stands before \" or \\ only";
            return {};
          }
          word.text.push_back(line[i++]);
        } else {
          word.text.push_back(c);
        }
      }
      if (!closed) {
        *error = "a quoted word is not closed";
        // An error gives an empty list, so a caller that only looks at the words sees a line
        // without any; ReadStatement and ReadBitmap test the error text and report it.
        return {};
      }
      if (i < line.size() && !IsBlank(line[i])) {
        *error = "a blank must follow a quoted word";
        return {};
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) word.text.push_back(line[i++]);
    }
    words.push_back(std::move(word));
  }
  return words;
}

// The statements of one line, parsed with the line's words at hand.
class StatementParser {
 public:
  // The error text belongs to the caller and has to outlive the parser: Throw writes the message
  // there, and the caller's catch block reads it back.
  StatementParser(std::vector<Word> words, std::string* error) : words_(std::move(words)), error_(error) {}

  size_t Count() const { return words_.size(); }
  // An index past the last word throws std::out_of_range, which the catch blocks of ReadStatement
  // do not take. Readers therefore settle the count first with Exactly, OptionsStart or Count, or
  // go through Need, which reports a missing word.
  const std::string& At(size_t i) const { return words_.at(i).text; }
  bool Quoted(size_t i) const { return words_.at(i).quoted; }

  int64_t Number(size_t i, int64_t min, int64_t max, const std::string& what) const {
    const std::string& text = Need(i, what);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 64 bits gets the range message like one that is merely outside min
    // and max. Text left over after the digits, as in "12x", an empty word and a quoted number get
    // the other message.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && end == text.data() + text.size() &&
                                                  (value < min || value > max)))
      Throw(what + " is " + std::to_string(min) + " to " + std::to_string(max) + ", not " + text);
    if (ec != std::errc() || end != text.data() + text.size() || Quoted(i))
      Throw(what + " is a whole number, not \"" + text + "\"");
    return value;
  }
  int32_t Coordinate(size_t i, const std::string& what) const {
    return static_cast<int32_t>(Number(i, -kMaxCoordinate, kMaxCoordinate, what));
  }
  // "12" or "12.5": tenths.
  int64_t Tenths(std::string_view text, int64_t min, int64_t max, const std::string& what) const {
    // The part before the point is parsed as a whole number and the one digit after it apart, so
    // no floating point comes in: "12.5" gives 12 and 5, then 125. "12." and "12.55" fail the
    // length test, and ".5" fails for want of a whole part.
    std::string whole(text);
    int64_t tenth = 0;
    if (const size_t dot = whole.find('.'); dot != std::string::npos) {
      if (dot + 2 != whole.size() || whole[dot + 1] < '0' || whole[dot + 1] > '9')
        Throw(what + " has one decimal at most, not " + std::string(text));
      tenth = whole[dot + 1] - '0';
      whole.resize(dot);
    }
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), value);
    if (ec != std::errc() || end != whole.data() + whole.size() || whole.empty() || whole == "-")
      Throw(what + " is a number, not \"" + std::string(text) + "\"");
    // Keeps value * 10 below well inside 64 bits, whatever limits the caller passes.
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
      Throw(what + " is out of range");
    // The sign is taken from the text because "-0" parses to 0 and loses it: "-0.5" must give 0 *
    // 10 - 5 = -5, not 5. The empty text has been refused above, so whole[0] exists.
    const bool negative = whole[0] == '-';
    const int64_t tenths = value * 10 + (negative ? -tenth : tenth);
    if (tenths < min || tenths > max)
      Throw(what + " is " + std::to_string(min / 10) + " to " + std::to_string(max / 10) + ", not " +
            std::string(text));
    return tenths;
  }
  Colour ColourAt(size_t i, const std::string& what) const {
    const std::string& text = Need(i, what);
    if (text.size() != 7 || text[0] != '#' || Quoted(i)) Throw(what + " is #RRGGBB, not \"" + text + "\"");
    uint8_t v[3];
    for (int k = 0; k < 3; ++k) {
      // Digit pairs start at characters 1, 3 and 5, after the "#": "#0A80FF" gives 10, 128 and
      // 255.
      const int hi = HexDigit(text[1 + 2 * k]), lo = HexDigit(text[2 + 2 * k]);
      if (hi < 0 || lo < 0) Throw(what + " is #RRGGBB, not \"" + text + "\"");
      v[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Colour{v[0], v[1], v[2]};
  }
  std::vector<uint8_t> Hex(std::string_view text, size_t max, const std::string& what) const {
    // Both length tests come before the buffer is made, so its size is bounded by max. Empty text
    // passes and gives no bytes; a caller that needs some has to test for that, as the
    // pass-through branch of ReadEscape does.
    if (text.size() % 2 != 0) Throw(what + " has an odd number of hex digits");
    if (text.size() / 2 > max) Throw(what + " is longer than " + std::to_string(max) + " bytes");
    std::vector<uint8_t> bytes(text.size() / 2);
    for (size_t k = 0; k < bytes.size(); ++k) {
      const int hi = HexDigit(text[2 * k]), lo = HexDigit(text[2 * k + 1]);
      if (hi < 0 || lo < 0) Throw(what + " holds a character that is not a hex digit");
      bytes[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return bytes;
  }
  uint8_t Rop(std::string_view text) const {
    // Exactly two digits after a lower-case "0x", so the value fits a byte without a range test:
    // "0xCC" gives 12 * 16 + 12 = 204.
    if (text.size() != 4 || text[0] != '0' || text[1] != 'x' || HexDigit(text[2]) < 0 || HexDigit(text[3]) < 0)
      Throw("rop is 0xHH, not " + std::string(text));
    return static_cast<uint8_t>(HexDigit(text[2]) * 16 + HexDigit(text[3]));
  }
  Rect RectAt(size_t i) const {
    Rect r{Coordinate(i, "x0"), Coordinate(i + 1, "y0"), Coordinate(i + 2, "x1"), Coordinate(i + 3, "y1")};
    // Right and bottom are exclusive, so equal edges already mean an empty rectangle. Corners
    // given in the wrong order are refused, not swapped.
    if (r.right <= r.left || r.bottom <= r.top) Throw("the rectangle is empty (x1 must exceed x0, y1 y0)");
    return r;
  }
  // The words from `first` up to the options ("key=value") as a path.
  Path PathFrom(size_t first, size_t end) const {
    // The caller passes as end the first option word, or the word count when the verb has no
    // options, so a coordinate is not looked for among words such as "mix=5".
    Path path;
    bool open = false;   // a figure has been started
    bool closed = true;  // the last figure was closed (a new one needs M)
    size_t i = first;
    if (i == end) Throw("the path is empty");
    while (i < end) {
      const std::string& op = At(i);
      if (path.size() == kMaxPathElements)
        Throw("the path has more than " + std::to_string(kMaxPathElements) + " elements");
      PathElement e;
      size_t points = 0;
      if (op == "M") {
        e.kind = PathElement::kMoveTo;
        points = 1;
      } else if (op == "L") {
        e.kind = PathElement::kLineTo;
        points = 1;
      } else if (op == "C") {
        e.kind = PathElement::kBezierTo;
        points = 3;
      } else if (op == "Z") {
        e.kind = PathElement::kClose;
      } else {
        Throw("a path element is M, L, C or Z, not \"" + op + "\"");
      }
      // Everything but M needs a figure that is begun and not yet closed. "M 0 0 L 10 0 Z L 5 5"
      // fails at the second L, and so would a second Z; an M is accepted at any point, also while
      // a figure is still open.
      if (e.kind != PathElement::kMoveTo && (!open || (closed && e.kind != PathElement::kClose) ||
                                             (e.kind == PathElement::kClose && closed)))
        Throw(op + " needs a figure: start it with M");
      ++i;
      for (size_t p = 0; p < points; ++p, i += 2) {
        // Checked for each point, so a C with only two of its three points is reported as taking 6
        // coordinates instead of reading on past end.
        if (i + 1 >= end) Throw(op + " takes " + std::to_string(points * 2) + " coordinates");
        e.points[p] = Point{Coordinate(i, "x"), Coordinate(i + 1, "y")};
      }
      open = true;
      closed = e.kind == PathElement::kClose;
      path.push_back(e);
    }
    return path;
  }
  // Where the trailing "key=value" words and flags begin.
  size_t OptionsStart(size_t first, std::initializer_list<std::string_view> flags = {}) const {
    // Walks back from the last word and stops at the first one that is neither a flag nor holds
    // "=". In "rect 0 0 10 10 rop=0xF0" it gives 5. A quoted word stops it too, so a face name
    // with "=" in it is not taken for an option. The result is not below first as long as the line
    // has that many words.
    size_t end = Count();
    while (end > first) {
      const std::string& w = At(end - 1);
      bool flag = false;
      for (auto f : flags) flag = flag || w == f;
      if (Quoted(end - 1) || (!flag && w.find('=') == std::string::npos)) break;
      --end;
    }
    return end;
  }
  // The message names the verb from word 0, so the parser must hold at least one word. ReadLine
  // sees to that by skipping blank lines, and split errors are reported before a parser is made.
  const std::string& Need(size_t i, const std::string& what) const {
    if (i >= Count()) Throw(At(0) + " needs " + what);
    return At(i);
  }
  void Exactly(size_t n, const std::string& form) const {
    if (Count() != n) Throw("the form is \"" + form + "\"");
  }
  // The text goes to the caller's string as well as into the exception; the catch blocks use the
  // string and put the verb or the image's name before it. Being noreturn, it lets the readers go
  // on after a failed check as if the condition held.
  [[noreturn]] void Throw(const std::string& what) const {
    *error_ = what;
    throw std::invalid_argument(what);
  }

 private:
  std::vector<Word> words_;
  std::string* error_;
};


using Bitmaps = std::map<std::string, std::shared_ptr<const Bitmap>>;

// A list full of commands: refused in the reader's words, not the verb's.
struct CommandsFull {
  // A type of its own, so that ReadStatement can catch it apart from std::invalid_argument and
  // report the text without the verb in front.
  std::string what;
};

// An image's head, read by the reader itself since its lines follow.
struct ImageHead {
  // The words are copies, and the list is left empty when the line does not have five words;
  // ReadBitmap then reports the right form.
  std::vector<std::string> words;
  bool quotedName = false;
};

// One statement's words and where its command goes.
class Statement {
 public:
  // Parser, verb and bitmaps are held by reference, so the object must not outlive the call of
  // ReadStatement that makes it. The line number is taken by value, before any image lines are
  // read.
  Statement(const StatementParser& parser, const std::string& verb, std::vector<Command>* commands, bool inPage,
            int64_t line, const Bitmaps& bitmaps)
      : p(parser), verb(verb), commands_(commands), inPage_(inPage), line_(line), bitmaps_(bitmaps) {}

  const StatementParser& p;
  const std::string& verb;
  std::optional<ImageHead> image;

  void Add(CommandData data) const {
    // The limit holds for each list by itself: one for the commands before the first page and one
    // for each page.
    if (commands_->size() == kMaxPageCommands)
      throw CommandsFull{std::string(inPage_ ? "the page" : "the script's start") + " has more than " +
                         std::to_string(kMaxPageCommands) + " commands"};
    commands_->push_back(Command{line_, std::move(data)});
  }
  // The command gets a share of the bitmap, so the pixels stay alive as long as a page that uses
  // them does. Only images completed on earlier lines are in the map.
  std::shared_ptr<const Bitmap> BitmapAt(size_t i) const {
    const std::string& name = p.Need(i, "a bitmap's name");
    const auto it = bitmaps_.find(name);
    if (it == bitmaps_.end()) p.Throw("no bitmap " + name + " is defined before this line");
    return it->second;
  }
  // A bitmap's rectangle from "X Y W H" at words 2 to 5, or "X Y" and the given size.
  Rect Target(int32_t w = 0, int32_t h = 0) const {
    const int32_t x = p.Coordinate(2, "x");
    const int32_t y = p.Coordinate(3, "y");
    // A 0 means that the size stands in the script. It cannot be mistaken for a bitmap's own size,
    // which ReadBitmap keeps at 1 or more.
    if (w == 0) w = static_cast<int32_t>(p.Number(4, 1, kMaxCoordinate, "the width"));
    if (h == 0) h = static_cast<int32_t>(p.Number(5, 1, kMaxCoordinate, "the height"));
    // The sums are made in 64 bits because the limit has to be tested before x + w is formed in
    // 32. A bitmap 1 wide at x = kMaxCoordinate is refused, since its exclusive right edge would
    // lie one beyond.
    if (int64_t{x} + w > kMaxCoordinate || int64_t{y} + h > kMaxCoordinate)
      p.Throw("the bitmap's rectangle reaches beyond " + std::to_string(kMaxCoordinate));
    return Rect{x, y, x + w, y + h};
  }

 private:
  std::vector<Command>* commands_;
  bool inPage_;
  int64_t line_;
  const Bitmaps& bitmaps_;
};

// Adds no command. It only leaves the head in s.image, and ReadStatement then calls ReadBitmap,
// which needs the reader itself to fetch the palette, row and end lines.
void ReadImageHead(Statement& s) {
  const StatementParser& p = s.p;
  s.image = ImageHead{p.Count() == 5 ? std::vector<std::string>{p.At(1), p.At(2), p.At(3), p.At(4)}
                                     : std::vector<std::string>{},
                      p.Count() > 1 && p.Quoted(1)};
}

void ReadEscape(Statement& s) {
  const StatementParser& p = s.p;
  Escape e;
  const std::string& kind = p.Need(1, "setcopycount, passthrough or a code");
  if (kind == "setcopycount") {
    p.Exactly(3, "escape setcopycount N");
    e.kind = Escape::kSetCopyCount;
    e.code = kEscapeSetCopyCount;
    const auto copies = static_cast<int32_t>(p.Number(2, 1, 9999, "the number of copies"));
    e.data.resize(4);
    // The count is stored as four bytes, lowest first, whatever the host's byte order: 300 is
    // 0x12C and becomes 2C 01 00 00.
    for (int k = 0; k < 4; ++k) e.data[k] = static_cast<uint8_t>(static_cast<uint32_t>(copies) >> (8 * k));
  } else if (kind == "passthrough") {
    p.Exactly(3, "escape passthrough HEX");
    e.kind = Escape::kPassThrough;
    e.code = kEscapePassThrough;
    e.data = p.Hex(p.At(2), kMaxEscapeBytes, "the pass-through data");
    if (e.data.empty()) p.Throw("the pass-through data is empty");
  } else {
    // "mayfail": as an application that draws on without the escape.
    size_t words = p.Count();
    // The optional parts are taken off from the end, so mayfail must go before "out N" is looked
    // for. "escape 4000 AB out 16 mayfail" has 6 words, then 5, then 3, and word 2 is left as the
    // data.
    if (words >= 3 && p.At(words - 1) == "mayfail" && !p.Quoted(words - 1)) {
      e.mayFail = true;
      --words;
    }
    // "out N": the driver answers into N bytes, which velprint shows.
    if (words >= 4 && p.At(words - 2) == "out" && !p.Quoted(words - 2)) {
      e.outSize = static_cast<uint32_t>(p.Number(words - 1, 1, kMaxEscapeBytes, "the answer's size"));
      words -= 2;
    }
    // What remains is the verb, the code and at most one word of data. Words in another order,
    // such as mayfail before out, end up here.
    if (words > 3) p.Throw("the form is \"escape CODE [HEX] [out N] [mayfail]\"");
    // Parsed in 64 bits so that a code just above 0xFFFFFFFF is still a number that can be
    // compared and refused. The type is unsigned, so from_chars takes no minus sign.
    uint64_t code = 0;
    const bool hex = kind.starts_with("0x");
    const char* begin = kind.data() + (hex ? 2 : 0);
    const auto [end, ec] = std::from_chars(begin, kind.data() + kind.size(), code, hex ? 16 : 10);
    if (ec != std::errc() || end != kind.data() + kind.size() || begin == end || code > 0xFFFFFFFFu || p.Quoted(1))
      p.Throw("an escape is setcopycount, passthrough or a code from 0 to 0xFFFFFFFF, not \"" + kind + "\"");
    // The two codes with a form of their own must be written that way, so that their data passes
    // the checks above. The value is compared, so 0x11 is refused just like 17.
    if (code == kEscapeSetCopyCount || code == kEscapePassThrough)
      p.Throw("escape " + std::to_string(code) + " is written \"escape " +
              (code == kEscapeSetCopyCount ? "setcopycount" : "passthrough") + " ...\"");
    e.code = static_cast<uint32_t>(code);
    if (words == 3) e.data = p.Hex(p.At(2), kMaxEscapeBytes, "the escape's data");
  }
  s.Add(std::move(e));
}

// The constructor handles resolution itself before the first page, so this is reached from inside
// a page.
void RefuseResolution(Statement& s) { s.p.Throw("resolution stands before the first page"); }

// Within an image ReadBitmap takes these words itself; one that comes here has no image line
// before it to belong to.
void RefuseImageLine(Statement& s) { s.p.Throw(s.verb + " belongs to an image"); }

void ReadPen(Statement& s) {
  const StatementParser& p = s.p;
  p.Exactly(4, "pen WIDTH STYLE #RRGGBB");
  SetPen pen;
  pen.width = static_cast<int32_t>(p.Number(1, 0, 10000, "the pen's width"));
  static constexpr std::pair<std::string_view, PenStyle> kStyles[] = {
      {"solid", PenStyle::kSolid},     {"dash", PenStyle::kDash},
      {"dot", PenStyle::kDot},         {"dashdot", PenStyle::kDashDot},
      {"dashdotdot", PenStyle::kDashDotDot}, {"null", PenStyle::kNull}};
  // The loop leaves pen.style at its default when no word fits, so a flag is needed to tell an
  // unknown style from solid.
  bool known = false;
  for (const auto& [word, style] : kStyles)
    if (p.At(2) == word) {
      pen.style = style;
      known = true;
    }
  if (!known) p.Throw("a pen's style is solid, dash, dot, dashdot, dashdotdot or null, not \"" + p.At(2) + "\"");
  pen.colour = p.ColourAt(3, "the pen's colour");
  s.Add(pen);
}

void ReadBrush(Statement& s) {
  const StatementParser& p = s.p;
  SetBrush brush;
  // Need comes before Exactly here because the right number of words depends on the kind, which
  // may itself be missing.
  const std::string& kind = p.Need(1, "solid, hatch, pattern or null");
  if (kind == "solid") {
    p.Exactly(3, "brush solid #RRGGBB");
    brush.kind = SetBrush::kSolid;
    brush.colour = p.ColourAt(2, "the brush's colour");
  } else if (kind == "hatch") {
    p.Exactly(4, "brush hatch KIND #RRGGBB");
    brush.kind = SetBrush::kHatch;
    static constexpr std::pair<std::string_view, HatchStyle> kHatches[] = {
        {"horizontal", HatchStyle::kHorizontal}, {"vertical", HatchStyle::kVertical},
        {"fdiagonal", HatchStyle::kForwardDiagonal}, {"bdiagonal", HatchStyle::kBackwardDiagonal},
        {"cross", HatchStyle::kCross}, {"diagcross", HatchStyle::kDiagonalCross}};
    bool known = false;
    for (const auto& [word, hatch] : kHatches)
      if (p.At(2) == word) {
        brush.hatch = hatch;
        known = true;
      }
    if (!known)
      p.Throw("a hatch is horizontal, vertical, fdiagonal, bdiagonal, cross or diagcross, not \"" + p.At(2) + "\"");
    brush.colour = p.ColourAt(3, "the hatch's colour");
  } else if (kind == "pattern") {
    p.Exactly(3, "brush pattern NAME");
    brush.kind = SetBrush::kPattern;
    // The brush shares the image with the script's map. Any bit depth is taken here; the mask of a
    // masked bitmap is the one that must have 1 bit.
    brush.pattern = s.BitmapAt(2);
  } else if (kind == "null") {
    p.Exactly(2, "brush null");
    brush.kind = SetBrush::kNull;
  } else {
    p.Throw("a brush is solid, hatch, pattern or null, not \"" + kind + "\"");
  }
  s.Add(std::move(brush));
}

void ReadFillMode(Statement& s) {
  const StatementParser& p = s.p;
  p.Exactly(2, "fillmode alternate|winding");
  if (p.At(1) != "alternate" && p.At(1) != "winding") p.Throw("the fill mode is alternate or winding");
  s.Add(SetFillMode{p.At(1) == "winding" ? FillMode::kWinding : FillMode::kAlternate});
}

void ReadClip(Statement& s) {
  const StatementParser& p = s.p;
  const std::string& kind = p.Need(1, "rect, path or none");
  if (kind == "rect") {
    p.Exactly(6, "clip rect X0 Y0 X1 Y1");
    s.Add(ClipRect{p.RectAt(2)});
  } else if (kind == "path") {
    // A clip path has no options, so all words to the end of the line belong to the path, and one
    // such as "mix=5" is refused as an unknown element.
    s.Add(ClipPath{p.PathFrom(2, p.Count())});
  } else if (kind == "none") {
    p.Exactly(2, "clip none");
    s.Add(ClipReset{});
  } else {
    p.Throw("a clip is rect, path or none, not \"" + kind + "\"");
  }
}

// fill, stroke and strokefill: a path and its mix.
void ReadPathDrawing(Statement& s) {
  const StatementParser& p = s.p;
  const size_t end = p.OptionsStart(1);
  uint8_t mix = 13;
  for (size_t i = end; i < p.Count(); ++i) {
    if (!p.At(i).starts_with("mix=")) p.Throw(s.verb + " takes mix=N only, not \"" + p.At(i) + "\"");
    // Tenths is used with limits ten times as large: "mix=13" gives 130, then 13. "13.5" would be
    // cut to 13, so the next line refuses any point, "13.0" included. When mix is given more than
    // once, the last one counts.
    mix = static_cast<uint8_t>(p.Tenths(p.At(i).substr(4), 10, 160, "mix") / 10);
    if (p.At(i).find('.') != std::string::npos) p.Throw("mix is a whole number");
  }
  Path path = p.PathFrom(1, end);
  if (s.verb == "fill") s.Add(FillPath{std::move(path), mix});
  else if (s.verb == "stroke") s.Add(StrokePath{std::move(path), mix});
  else s.Add(StrokeAndFillPath{std::move(path), mix});
}

void ReadRect(Statement& s) {
  const StatementParser& p = s.p;
  const size_t end = p.OptionsStart(1);
  // Word 5 must be where the options start, which means exactly four coordinates, and at most one
  // option may follow.
  if (end != 5 || p.Count() > 6) p.Throw("the form is \"rect X0 Y0 X1 Y1 [rop=0xHH]\"");
  FillRect rect{p.RectAt(1)};
  if (p.Count() == 6) {
    if (!p.At(5).starts_with("rop=")) p.Throw("rect takes rop=0xHH only");
    rect.rop = p.Rop(p.At(5).substr(4));
  }
  s.Add(rect);
}

void ReadFont(Statement& s) {
  const StatementParser& p = s.p;
  const size_t end = p.OptionsStart(1, {"bold", "italic"});
  if (end != 3 || !p.Quoted(1)) p.Throw("the form is \"font \\\"FACE\\\" POINTS [angle=DEGREES] [bold] [italic]\"");
  SetFont font;
  font.face = p.At(1);
  if (font.face.empty() || font.face.size() > kMaxFaceBytes)
    p.Throw("a face name has 1 to " + std::to_string(kMaxFaceBytes) + " bytes");
  // ReadLine has refused lines that are not UTF-8, and Split cuts and unescapes at ASCII
  // characters only, so a word is still whole UTF-8 and the optional holds a value. The limit
  // counts units, not bytes; with a terminator, 31 of them fill the 32 of a Windows LOGFONTW face
  // name.
  if (Utf16Of(font.face)->size() > 31) p.Throw("a face name has at most 31 UTF-16 units");
  // The limits are in tenths: 10 to 10000 is 1 to 1000 points. "10.5" is stored as 105. The angle
  // below works the same way, from -360 to 360 degrees.
  font.tenthsOfPoint = static_cast<int32_t>(p.Tenths(p.At(2), 10, 10000, "the size in points"));
  for (size_t i = end; i < p.Count(); ++i) {
    const std::string& w = p.At(i);
    if (w == "bold") font.bold = true;
    else if (w == "italic") font.italic = true;
    else if (w.starts_with("angle=")) font.tenthsOfDegree = static_cast<int32_t>(p.Tenths(w.substr(6), -3600, 3600, "the angle"));
    else p.Throw("font takes angle=DEGREES, bold and italic, not \"" + w + "\"");
  }
  s.Add(std::move(font));
}

void ReadTextColour(Statement& s) {
  const StatementParser& p = s.p;
  p.Exactly(2, "textcolor #RRGGBB");
  s.Add(SetTextColour{p.ColourAt(1, "the text's colour")});
}

void ReadText(Statement& s) {
  const StatementParser& p = s.p;
  if (p.Count() != 4 || !p.Quoted(3)) p.Throw("the form is \"text X Y \\\"TEXT\\\"\"");
  // The optional can be read without a test for the same reason as the face name in ReadFont: the
  // whole line has been checked as UTF-8.
  TextRun run{Point{p.Coordinate(1, "x"), p.Coordinate(2, "y")}, *Utf16Of(p.At(3))};
  if (run.text.empty()) p.Throw("the text is empty");
  if (run.text.size() > kMaxTextUnits)
    p.Throw("the text is longer than " + std::to_string(kMaxTextUnits) + " UTF-16 units");
  s.Add(std::move(run));
}

// draw at the bitmap's size, stretch to the given one.
void ReadDraw(Statement& s) {
  const StatementParser& p = s.p;
  const bool stretch = s.verb == "stretch";
  // The count of words before the option, which is also the option's index: "draw NAME X Y" has 4,
  // so a rop stands at word 4; with W and H it stands at word 6.
  const size_t args = stretch ? 6 : 4;
  if (p.OptionsStart(1) != args || p.Count() > args + 1)
    p.Throw(stretch ? "the form is \"stretch NAME X Y W H [rop=0xHH]\"" : "the form is \"draw NAME X Y [rop=0xHH]\"");
  DrawBitmap draw;
  draw.bitmap = s.BitmapAt(1);
  draw.target = stretch ? s.Target() : s.Target(draw.bitmap->width, draw.bitmap->height);
  if (p.Count() == args + 1) {
    if (!p.At(args).starts_with("rop=")) p.Throw(s.verb + " takes rop=0xHH only");
    draw.rop = p.Rop(p.At(args).substr(4));
  }
  s.Add(std::move(draw));
}

void ReadParallelogram(Statement& s) {
  const StatementParser& p = s.p;
  p.Exactly(8, "plg NAME X0 Y0 X1 Y1 X2 Y2");
  PlgBitmap plg;
  plg.bitmap = s.BitmapAt(1);
  for (size_t k = 0; k < 3; ++k) plg.corners[k] = Point{p.Coordinate(2 + 2 * k, "x"), p.Coordinate(3 + 2 * k, "y")};
  // The cross product of the two edges from the first corner is 0 when they are parallel or one
  // has no length. Corners (0,0), (10,0), (0,5) give 10 * 5 - 0 * 0 = 50; with (20,0) as the third
  // it is 10 * 0 - 0 * 20 = 0.
  const int64_t cross = int64_t{plg.corners[1].x - plg.corners[0].x} * (plg.corners[2].y - plg.corners[0].y) -
                        int64_t{plg.corners[1].y - plg.corners[0].y} * (plg.corners[2].x - plg.corners[0].x);
  if (cross == 0) p.Throw("the parallelogram is flat (its three corners lie on a line)");
  s.Add(std::move(plg));
}

void ReadTransparent(Statement& s) {
  const StatementParser& p = s.p;
  p.Exactly(7, "transparent NAME X Y W H #RRGGBB");
  // Target reads words 2 to 5, which leaves word 6 for the colour; the form has to keep the
  // rectangle right after the name.
  TransparentBitmap t{s.BitmapAt(1), s.Target(), p.ColourAt(6, "the transparent colour")};
  s.Add(std::move(t));
}

void ReadMasked(Statement& s) {
  const StatementParser& p = s.p;
  p.Exactly(5, "masked NAME MASK X Y");
  MaskedBitmap m{s.BitmapAt(1), s.BitmapAt(2), {}};
  if (m.mask->bitsPerPixel != 1) p.Throw("the mask " + m.mask->name + " is a bitmap of 1 bit a pixel");
  // The mask may be larger than the bitmap but not smaller in either direction, so that each
  // bitmap pixel has a mask bit.
  if (m.mask->width < m.bitmap->width || m.mask->height < m.bitmap->height)
    p.Throw("the mask " + m.mask->name + " is smaller than the bitmap " + m.bitmap->name);
  // X and Y are words 3 and 4 here, after the mask's name.
  const int32_t x = p.Coordinate(3, "x");
  const int32_t y = p.Coordinate(4, "y");
  // The same limit as in Target, which cannot be used because it expects x and y at words 2 and 3.
  if (int64_t{x} + m.bitmap->width > kMaxCoordinate || int64_t{y} + m.bitmap->height > kMaxCoordinate)
    p.Throw("the bitmap's rectangle reaches beyond " + std::to_string(kMaxCoordinate));
  m.target = Rect{x, y, x + m.bitmap->width, y + m.bitmap->height};
  s.Add(std::move(m));
}

void ReadBlend(Statement& s) {
  const StatementParser& p = s.p;
  if (p.Count() != 7 && (p.Count() != 8 || p.At(7) != "perpixel"))
    p.Throw("the form is \"blend NAME X Y W H ALPHA [perpixel]\"");
  BlendBitmap b{s.BitmapAt(1), s.Target(), static_cast<uint8_t>(p.Number(6, 0, 255, "the alpha")), p.Count() == 8};
  // Per-pixel alpha is taken from the fourth byte of a pixel, which only 32-bit bitmaps have.
  if (b.perPixel && b.bitmap->bitsPerPixel != 32) p.Throw("perpixel takes a bitmap of 32 bits a pixel");
  s.Add(std::move(b));
}

// One entry for each command word. ReadStatement tests pageOnly before it calls read, so the
// functions need not know whether a page has begun.
struct VerbRule {
  std::string_view verb;
  bool pageOnly;  // draws, so belongs to a page
  void (*read)(Statement&);
};

// Several verbs share a function, which then looks at s.verb. "page" is not listed because the
// constructor and NextPage act on it before a line gets to ReadStatement.
constexpr VerbRule kVerbs[] = {
    {"image", false, ReadImageHead},        {"escape", false, ReadEscape},
    {"resolution", false, RefuseResolution}, {"pen", true, ReadPen},
    {"brush", true, ReadBrush},             {"fillmode", true, ReadFillMode},
    {"clip", true, ReadClip},               {"fill", true, ReadPathDrawing},
    {"stroke", true, ReadPathDrawing},      {"strokefill", true, ReadPathDrawing},
    {"rect", true, ReadRect},               {"font", true, ReadFont},
    {"textcolor", true, ReadTextColour},    {"text", true, ReadText},
    {"draw", true, ReadDraw},               {"stretch", true, ReadDraw},
    {"plg", true, ReadParallelogram},       {"transparent", true, ReadTransparent},
    {"masked", true, ReadMasked},           {"blend", true, ReadBlend},
    {"end", true, RefuseImageLine},         {"palette", true, RefuseImageLine},
    {"row", true, RefuseImageLine},
};

// Gives null for an unknown word; the match is exact, so "Pen" is not "pen".
const VerbRule* RuleOf(std::string_view verb) {
  for (const VerbRule& rule : kVerbs)
    if (rule.verb == verb) return &rule;
  return nullptr;
}
}  // namespace

ScriptReader::ScriptReader(std::istream& in, std::string name)
    : in_(in), name_(std::move(name)) {
  if (!ReadLine()) Fail("the script is empty: its first line is \"vel-print 1\"");
  std::string error;
  const auto words = Split(line_, &error);
  // A quote left open gives no words and is refused here as well. Blank and comment lines may
  // stand before the header, since ReadLine skips them.
  if (words.size() != 2 || words[0].text != "vel-print" || words[0].quoted)
    Fail("the first line of a script is \"vel-print 1\", and the file is no PDF document or page image (PNG, "
         "binary PNM) either: they are known by their first bytes");
  if (words[1].text != "1") Fail("version " + words[1].text + " of the script format is not known (1 is)");
  // From now on ReadLine reports bad bytes as faults of a script line and no longer as another
  // kind of file.
  headerRead_ = true;
  // What stands before the first page.
  bool drawn = false;
  while (ReadLine()) {
    const auto first = Split(line_, &error);
    if (!first.empty() && first[0].text == "page" && !first[0].quoted) {
      // line_ still holds the page line. NextPage splits it again to check its form, so nothing
      // may be read between here and that call.
      pending_ = true;
      return;
    }
    // Handled here because it sets a value of the reader and adds no command. It also sets drawn,
    // so a second resolution line is refused like one that comes after an image or escape.
    if (!first.empty() && first[0].text == "resolution") {
      if (drawn) Fail("resolution stands before anything else of the script");
      if (first.size() != 2) Fail("the form is \"resolution DPI\"");
      int64_t dpi = 0;
      const auto [end, ec] = std::from_chars(first[1].text.data(), first[1].text.data() + first[1].text.size(), dpi);
      if (ec != std::errc() || end != first[1].text.data() + first[1].text.size() || dpi < kMinResolution ||
          dpi > kMaxResolution)
        Fail("resolution is " + std::to_string(kMinResolution) + " to " + std::to_string(kMaxResolution) +
             " dots an inch");
      resolution_ = static_cast<int32_t>(dpi);
      drawn = true;
      continue;
    }
    drawn = true;
    // Only escapes end up in prologue_: the drawing verbs are refused outside a page, and an image
    // adds no command.
    ReadStatement(&prologue_, false);
  }
  ended_ = true;
  // The constructor throws for a script without a page, so a reader that exists has at least one
  // to give.
  Fail("the script has no page");
}

bool ScriptReader::ReadLine() {
  // Bytes are taken from the buffer directly, which leaves the stream's own eof and fail flags
  // alone. The end is therefore found by sgetc at the start of a line, and a last line without a
  // line feed still counts.
  std::streambuf* buffer = in_.rdbuf();
  if (buffer == nullptr) Fail("the script cannot be read");
  constexpr int kEnd = std::char_traits<char>::eof();
  while (true) {
    if (buffer->sgetc() == kEnd) return false;
    ++lineNumber_;
    line_.clear();
    for (int c = buffer->sbumpc(); c != kEnd && c != '\n'; c = buffer->sbumpc()) {
      // Stops an endless line before it fills memory. One byte more than the limit may be stored
      // because it could be a CR; the second length check, after the CR is dropped, refuses the
      // line if it was not.
      if (line_.size() == kMaxScriptLineBytes + 1)  // room for a CR before the line feed
        Fail("the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
      line_.push_back(static_cast<char>(c));
    }
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    if (line_.size() > kMaxScriptLineBytes)
      Fail("the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
    // Binary bytes before the header: some other kind of file (a JPEG, a
    // PDF's body), which no line of a script explains.
    const bool text = line_.find('\0') == std::string::npos && Utf16Of(line_);
    if (!text && !headerRead_)
      Fail("the file is neither a drawing script (its first line is \"vel-print 1\") nor a page image "
           "(PNG or binary PNM: P4, P5, P6) nor a PDF document");
    if (line_.find('\0') != std::string::npos) Fail("the line holds a nul byte");
    if (!Utf16Of(line_)) Fail("the line is not UTF-8");
    size_t first = 0;
    while (first < line_.size() && IsBlank(line_[first])) ++first;
    // Skipped lines have been counted and checked for UTF-8 all the same. Callers can rely on a
    // first word in any line they get, unless Split refuses the quotes.
    if (first == line_.size() || line_[first] == '#') continue;
    return true;
  }
}

// Reports the line read last. For a fault in an image that is the palette, row or end line at
// hand, not the line that began the image.
void ScriptReader::Fail(const std::string& what) const { throw InputError(name_, lineNumber_, what); }

bool ScriptReader::NextPage(Page* page) {
  // pending_ says that a page line has been read but its page not yet given out. At the end of the
  // script it stays false, so later calls give false too.
  if (!pending_) return false;
  pending_ = false;
  page->number = ++pages_;
  // Taken before the loop below reads on, while the line number is still that of the page line.
  page->line = lineNumber_;
  page->commands.clear();
  {
    std::string error;
    const auto words = Split(line_, &error);
    page->resetDevice = words.size() == 2 && words[1].text == "resetdc" && !words[1].quoted;
    if (words.size() != 1 && !page->resetDevice) Fail("the form is \"page\" or \"page resetdc\"");
  }
  while (ReadLine()) {
    std::string error;
    const auto words = Split(line_, &error);
    if (!words.empty() && words[0].text == "page" && !words[0].quoted) {
      // The next page line has been consumed, and it is left in line_ for the next call.
      pending_ = true;
      return true;
    }
    ReadStatement(&page->commands, true);
  }
  ended_ = true;
  return true;
}

void ScriptReader::ReadStatement(std::vector<Command>* commands, bool inPage) {
  std::string error;
  std::vector<Word> words = Split(line_, &error);
  if (!error.empty()) Fail(error);
  StatementParser p(std::move(words), &error);
  // Word 0 exists here because ReadLine skips blank lines and a split error has already been
  // reported.
  const std::string verb = p.At(0);
  Statement statement(p, verb, commands, inPage, lineNumber_, bitmaps_);
  try {
    if (p.Quoted(0)) p.Throw("a line starts with a command word, not a quoted text");
    const VerbRule* rule = RuleOf(verb);
    // Before the first page an unknown word gets the same answer as a drawing verb; "unknown
    // command" is for words inside a page.
    if ((rule == nullptr || rule->pageOnly) && !inPage) p.Throw(verb + " belongs to a page: start one with \"page\"");
    if (rule == nullptr) p.Throw("unknown command \"" + verb + "\"");
    rule->read(statement);
    // Reads on to the image's end line, so line_ and the line number have moved when this returns.
    // ReadBitmap puts the image's name before its own messages.
    if (statement.image) ReadBitmap(statement.image->words, statement.image->quotedName);
  } catch (const std::invalid_argument&) {
    Fail(verb + ": " + error);
  } catch (const CommandsFull& full) {
    Fail(full.what);
  }
}

void ScriptReader::ReadBitmap(const std::vector<std::string>& head, bool quotedName) {
  std::string error;
  auto numbers = [&](const std::string& text, int64_t min, int64_t max, const std::string& what) {
    // Makes a two-word line around the text so that Number can be used, with its checks and
    // messages, on a word that was split earlier.
    StatementParser q({Word{"image"}, Word{text}}, &error);
    return q.Number(1, min, max, what);
  };
  if (head.size() != 4) Fail("image: the form is \"image NAME WIDTH HEIGHT BPP\"");
  const std::string& name = head[0];
  bool plain = !quotedName && !name.empty() && name.size() <= 64;
  // The cast matters: isalnum is undefined for negative values, which a plain char may give for
  // bytes of 0x80 and up.
  for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.');
  if (!plain) Fail("image: a name has 1 to 64 letters, digits, \"_\", \"-\" and \".\"");
  if (bitmaps_.count(name) != 0) Fail("image: " + name + " is defined already");
  if (bitmaps_.size() == kMaxBitmaps) Fail("image: a script defines at most " + std::to_string(kMaxBitmaps) + " images");
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->name = name;
  try {
    bitmap->width = static_cast<int32_t>(numbers(head[1], 1, kMaxBitmapSide, "the width"));
    bitmap->height = static_cast<int32_t>(numbers(head[2], 1, kMaxBitmapSide, "the height"));
    bitmap->bitsPerPixel = static_cast<int32_t>(numbers(head[3], 1, 32, "the bits a pixel"));
  } catch (const std::invalid_argument&) {
    Fail("image: " + error);
  }
  const int32_t bpp = bitmap->bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) Fail("image: the bits a pixel are 1, 4, 8, 24 or 32");
  // Rows are whole bytes without padding to four: 9 pixels of 1 bit take (9 + 7) / 8 = 2 bytes, 3
  // pixels of 24 bits take 9.
  const size_t rowBytes = bitmap->RowBytes();
  const size_t bytes = rowBytes * static_cast<size_t>(bitmap->height);
  // Both size limits are tested on the announced size, before any row is read.
  if (bytes > kMaxBitmapBytes) Fail("image: an image holds at most " + std::to_string(kMaxBitmapBytes) + " bytes");
  if (bitmapBytes_ + bytes > kMaxAllBitmapBytes)
    Fail("image: the images of a script hold at most " + std::to_string(kMaxAllBitmapBytes) + " bytes");
  // 2, 16 or 256 colours for 1, 4 and 8 bits; 0 marks the depths without a palette, and the checks
  // below go by it.
  const size_t maxColours = bpp <= 8 ? size_t{1} << bpp : 0;
  int32_t rows = 0;
  while (true) {
    if (!ReadLine()) Fail("the image " + name + " has no \"end\"");
    std::vector<Word> words = Split(line_, &error);
    if (!error.empty()) Fail(error);
    StatementParser q(std::move(words), &error);
    const std::string verb = q.At(0);
    try {
      if (verb == "palette") {
        if (maxColours == 0) q.Throw("an image of " + std::to_string(bpp) + " bits a pixel has no palette");
        // Rows are checked against the palette as they come, so it must be complete before the
        // first one. Several palette lines may follow each other, each adding to the last.
        if (rows > 0) q.Throw("the palette comes before the rows");
        if (q.Count() < 2) q.Throw("the form is \"palette #RRGGBB ...\"");
        for (size_t i = 1; i < q.Count(); ++i) {
          if (bitmap->palette.size() == maxColours)
            q.Throw("an image of " + std::to_string(bpp) + " bits a pixel has at most " + std::to_string(maxColours) +
                    " colours");
          bitmap->palette.push_back(q.ColourAt(i, "a colour"));
        }
      } else if (verb == "row") {
        if (maxColours != 0 && bitmap->palette.empty()) q.Throw("the palette comes before the rows");
        q.Exactly(2, "row HEX");
        if (rows == bitmap->height) q.Throw("the image has " + std::to_string(bitmap->height) + " rows");
        const std::vector<uint8_t> row = q.Hex(q.At(1), rowBytes, "the row");
        // Hex has refused a longer row, so this catches shorter ones.
        if (row.size() != rowBytes)
          q.Throw("a row of this image has " + std::to_string(rowBytes) + " bytes (" + std::to_string(rowBytes * 2) +
                  " hex digits), not " + std::to_string(row.size()));
        if (maxColours != 0) {
          for (int32_t x = 0; x < bitmap->width; ++x) {
            const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bpp);
            // The first pixel sits in the high bits. With 4 bits, pixel 3 starts at bit 12: byte
            // 1, shift 8 - 4 - 4 = 0, mask 15, the low half. Bits left over after the last pixel
            // are not looked at.
            const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
            // Keeps the rule that each index in a stored bitmap has a palette entry, so code that
            // draws it can look colours up without a test of its own.
            if (index >= bitmap->palette.size())
              q.Throw("pixel " + std::to_string(x) + " has colour " + std::to_string(index) + ", beyond the " +
                      std::to_string(bitmap->palette.size()) + " colours of the palette");
          }
        }
        bitmap->bits.insert(bitmap->bits.end(), row.begin(), row.end());
        ++rows;
      } else if (verb == "end") {
        q.Exactly(1, "end");
        // Too many rows are refused at the row line itself, so what is caught here is an image
        // that ends early.
        if (rows != bitmap->height)
          q.Throw("the image has " + std::to_string(bitmap->height) + " rows, not " + std::to_string(rows));
        break;
      } else {
        q.Throw("an image holds palette, row and end lines, not \"" + verb + "\"");
      }
    } catch (const std::invalid_argument&) {
      Fail("image " + name + ": " + error);
    }
  }
  // The image is entered only when complete. A name cannot be taken twice, so commands that
  // already share a bitmap do not see it replaced.
  bitmapBytes_ += bytes;
  bitmaps_[name] = std::move(bitmap);
}

}  // namespace velprint
