// DIALOGEX into DLGTEMPLATEEX: the dialog's header, font and items, each
// item aligned to four bytes.
#include "rc_dialog.h"

#include <optional>

#include "rc_text.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace velrc {
namespace {

// Resolves a number first, then a dialog id, then a style name. The 64-bit result holds both
// IDC_STATIC's -1 and flags such as 0x80000000 without a change of sign; callers narrow it to
// their field.
int64_t Value(const std::string& word) {
  if (auto n = SignedNumber(word)) return *n;
  static const std::map<std::string, int64_t, std::less<>> kIds = {
      {"IDOK", 1},  {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4},      {"IDIGNORE", 5},
      {"IDYES", 6}, {"IDNO", 7},     {"IDHELP", 9},  {"IDC_STATIC", -1}};
  if (auto it = kIds.find(word); it != kIds.end()) return it->second;
  if (auto it = StyleNames().find(word); it != StyleNames().end()) return it->second;
  throw Failure("unknown name: " + word);
}

// "a | b | NOT c" applied to a starting style.
uint32_t Style(const std::string& expression, uint32_t start) {
  uint32_t style = start;
  size_t i = 0;
  const std::string_view e(expression);
  bool any = false;
  // The bound includes e.size() so that an empty expression, or one ending in "|", yields an empty
  // term and is refused.
  while (i <= e.size()) {
    size_t bar = e.find('|', i);
    if (bar == std::string_view::npos) bar = e.size();
    std::string term = Trim(e.substr(i, bar - i));
    bool negate = false;
    if (term.rfind("NOT ", 0) == 0) {
      negate = true;
      term = Trim(std::string_view(term).substr(4));
    }
    if (term.empty()) throw Failure("bad style: " + expression);
    const uint32_t v = uint32_t(Value(term));
    // Terms apply from left to right. Starting from WS_CHILD | WS_VISIBLE (0x50000000), "NOT
    // WS_VISIBLE" leaves 0x40000000.
    style = negate ? style & ~v : style | v;
    any = true;
    i = bar + 1;
  }
  if (!any) throw Failure("bad style: " + expression);
  return style;
}

// Template coordinates are signed 16-bit values. Without the check 40000 would silently become
// -25536.
int16_t Coordinate(const std::string& word) {
  const int64_t v = Value(word);
  if (v < -32768 || v > 32767) throw Failure("coordinate out of range: " + word);
  return int16_t(v);
}

// Takes an argument that still has its quotes and returns its unescaped text. Only blanks may
// follow the closing quote.
std::u16string Text(const std::string& word) {
  if (word.empty() || word[0] != '"') throw Failure("missing text");
  size_t i = 0;
  std::u16string out = ParseQuoted(word, i);
  if (Trim(std::string_view(word).substr(i)) != "") throw Failure("unexpected text: " + word.substr(i));
  // Template texts end at their first null: one inside would cut the text
  // and shift everything after it.
  if (out.find(u'\0') != std::u16string::npos) throw Failure("a dialog text holds a null character");
  return out;
}

// Appends little-endian values to a growing buffer. U16 keeps just the low 16 bits of its
// argument, so callers check ranges first where it matters.
struct Writer {
  std::vector<uint8_t> out;
  void U16(uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  // An empty string is written as a single zero word.
  void Text(const std::u16string& s) {
    for (char16_t c : s) U16(c);
    U16(0);
  }
  // The 0xFFFF word tells a reader that a number follows in place of a string.
  void Ordinal(uint16_t id) {
    U16(0xFFFF);
    U16(id);
  }
  // Counts from the start of the buffer, so the template has to begin at offset 0 of out.
  void Align() {
    while (out.size() % 4) out.push_back(0);
  }
};

// One parsed control. A class_atom of 0 means that class_name is written, and title_ordinal picks
// title_id over title.
struct Item {
  uint32_t style = 0, ex_style = 0, id = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t class_atom = 0;
  std::u16string class_name;
  bool title_ordinal = false;
  uint16_t title_id = 0;
  std::u16string title;
};

// Matches the predefined classes without regard to ASCII case, so "Button" gives 0x80. For any
// other class it returns 0, and the class is then written by name.
uint16_t Atom(std::u16string name) {
  for (auto& c : name)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  if (name == u"BUTTON") return 0x80;
  if (name == u"EDIT") return 0x81;
  if (name == u"STATIC") return 0x82;
  if (name == u"LISTBOX") return 0x83;
  if (name == u"SCROLLBAR") return 0x84;
  if (name == u"COMBOBOX") return 0x85;
  return 0;
}

// The statements with text, id, place and an optional style: the class
// and the style they start from.
struct Kind {
  const char* keyword;
  uint16_t atom;
  // Control adds WS_CHILD | WS_VISIBLE to this before the script's own style is applied.
  uint32_t style;
  // When false the arguments start with the id, which moves every later one down by one place.
  bool has_text;
};
constexpr Kind kKinds[] = {
    {"LTEXT", 0x82, SS_LEFT | WS_GROUP, true},
    {"RTEXT", 0x82, SS_RIGHT | WS_GROUP, true},
    {"CTEXT", 0x82, SS_CENTER | WS_GROUP, true},
    {"PUSHBUTTON", 0x80, BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", 0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"GROUPBOX", 0x80, BS_GROUPBOX, true},
    {"CHECKBOX", 0x80, BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", 0x80, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"RADIOBUTTON", 0x80, BS_RADIOBUTTON, true},
    {"AUTORADIOBUTTON", 0x80, BS_AUTORADIOBUTTON, true},
    {"EDITTEXT", 0x81, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", 0x85, CBS_SIMPLE | WS_TABSTOP, false},
    {"LISTBOX", 0x83, LBS_NOTIFY | WS_BORDER, false},
};

// Reads a[at] to a[at + 3]. The caller must have checked the argument count.
void Place(Item& item, const std::vector<std::string>& a, size_t at) {
  item.x = Coordinate(a[at]);
  item.y = Coordinate(a[at + 1]);
  item.cx = Coordinate(a[at + 2]);
  item.cy = Coordinate(a[at + 3]);
}

// Turns one body statement into an Item. CONTROL and ICON have their own argument orders; the rest
// share the kKinds table. Each branch checks the argument count before it indexes.
Item Control(const std::string& keyword, const std::vector<std::string>& a) {
  constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;
  Item item;
  if (keyword == "CONTROL") {
    if (a.size() < 8 || a.size() > 9) throw Failure("CONTROL takes text, id, class, style, x, y, cx, cy[, exstyle]");
    // A quoted first argument is the text; anything else must resolve to a number, stored as an
    // ordinal title.
    if (!a[0].empty() && a[0][0] == '"') {
      item.title = Text(a[0]);
    } else {
      item.title_ordinal = true;
      item.title_id = uint16_t(Value(a[0]));
    }
    item.id = uint32_t(Value(a[1]));
    item.class_name = Text(a[2]);
    item.class_atom = Atom(item.class_name);
    item.style = Style(a[3], kChild);
    Place(item, a, 4);
    if (a.size() == 9) item.ex_style = Style(a[8], 0);
    return item;
  }
  if (keyword == "ICON") {
    // Five arguments are refused because cx would come without cy.
    if (a.size() != 4 && (a.size() < 6 || a.size() > 8)) throw Failure("ICON takes name, id, x, y[, cx, cy[, style[, exstyle]]]");
    if (!a[0].empty() && a[0][0] == '"') {
      item.title = Text(a[0]);
    } else if (auto n = SignedNumber(a[0])) {
      item.title_ordinal = true;
      item.title_id = uint16_t(*n);
    } else {
      item.title.assign(a[0].begin(), a[0].end());
    }
    item.id = uint32_t(Value(a[1]));
    item.class_atom = 0x82;
    item.x = Coordinate(a[2]);
    item.y = Coordinate(a[3]);
    if (a.size() >= 6) {
      item.cx = Coordinate(a[4]);
      item.cy = Coordinate(a[5]);
    }
    // The script's style builds on these flags, so it adds to SS_ICON unless it removes a flag
    // with NOT.
    item.style = a.size() >= 7 ? Style(a[6], kChild | SS_ICON) : kChild | SS_ICON;
    if (a.size() == 8) item.ex_style = Style(a[7], 0);
    return item;
  }
  for (const Kind& k : kKinds) {
    if (keyword != k.keyword) continue;
    // For LTEXT first is 1: id in a[1], place in a[2] to a[5], style in a[6]. For EDITTEXT it is 0
    // and the id is a[0].
    const size_t first = k.has_text ? 1 : 0;
    if (a.size() < first + 5 || a.size() > first + 7)
      throw Failure(keyword + (k.has_text ? " takes text, id, x, y, cx, cy[, style[, exstyle]]"
                                          : " takes id, x, y, cx, cy[, style[, exstyle]]"));
    if (k.has_text) item.title = Text(a[0]);
    item.id = uint32_t(Value(a[first]));
    Place(item, a, first + 1);
    item.class_atom = k.atom;
    item.style = a.size() > first + 5 ? Style(a[first + 5], kChild | k.style) : kChild | k.style;
    if (a.size() > first + 6) item.ex_style = Style(a[first + 6], 0);
    return item;
  }
  throw Failure("unknown control: " + keyword);
}

}  // namespace

// Parses all statements first and writes the template afterwards, since the header holds the item
// count and the final style. raw[0] must be the header line. On failure *failed_line receives an
// index into raw, which Compile adds to the header's line number.
std::vector<uint8_t> CompileDialogEx(const std::vector<std::string_view>& raw, size_t* failed_line) {
  // Join continued lines, remembering where each statement began.
  std::vector<std::pair<size_t, std::string>> lines;
  for (size_t k = 0; k < raw.size(); ++k) {
    std::string t = Trim(raw[k]);
    if (Skipped(t)) continue;
    // A statement ending in a comma or "|" takes in the next kept line but keeps its own index, so
    // an error in the continuation names the line where the statement began.
    if (!lines.empty() && !lines.back().second.empty() &&
        (lines.back().second.back() == ',' || lines.back().second.back() == '|'))
      lines.back().second += " " + t;
    else
      lines.emplace_back(k, t);
  }
  // Declared outside the try so that the handler can tell which statement was being worked on.
  size_t at = 0;
  try {
    // The header: name DIALOGEX x, y, cx, cy
    const std::string& head = lines[0].second;
    size_t i = 0;
    NextWord(head, i);
    NextWord(head, i);
    const std::vector<std::string> place = Arguments(std::string_view(head).substr(i));
    if (place.size() != 4 && place.size() != 5) throw Failure("DIALOGEX takes x, y, cx, cy");
    // The style of a dialog without STYLE. A STYLE statement starts from 0 and so replaces these
    // flags.
    uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU, ex_style = 0, help = 0;
    if (place.size() == 5) help = uint32_t(Value(place[4]));
    std::u16string caption, face;
    bool has_caption = false, has_font = false;
    uint16_t points = 0, weight = 0;
    uint8_t italic = 0, charset = 1;
    std::vector<Item> items;
    bool in_body = false, ended = false;
    for (at = 1; at < lines.size(); ++at) {
      const std::string& line = lines[at].second;
      size_t j = 0;
      const std::string keyword = *NextWord(line, j);
      const std::string_view rest = std::string_view(line).substr(j);
      if (!in_body) {
        if (keyword == "BEGIN" || keyword == "{") {
          in_body = true;
        } else if (keyword == "STYLE") {
          style = Style(Trim(rest), 0);
        } else if (keyword == "EXSTYLE") {
          ex_style = Style(Trim(rest), 0);
        } else if (keyword == "CAPTION") {
          caption = Text(Trim(rest));
          has_caption = true;
        } else if (keyword == "FONT") {
          const std::vector<std::string> f = Arguments(rest);
          if (f.size() < 2 || f.size() > 5) throw Failure("FONT takes points, \"face\"[, weight[, italic[, charset]]]");
          points = uint16_t(Value(f[0]));
          face = Text(f[1]);
          if (f.size() > 2) weight = uint16_t(Value(f[2]));
          if (f.size() > 3) italic = uint8_t(Value(f[3]));
          if (f.size() > 4) charset = uint8_t(Value(f[4]));
          has_font = true;
        } else {
          throw Failure("unknown dialog statement: " + keyword);
        }
        continue;
      }
      if (keyword == "END" || keyword == "}") {
        if (at + 1 != lines.size()) throw Failure("text after END");
        ended = true;
        break;
      }
      items.push_back(Control(keyword, Arguments(rest)));
      // The template stores the count in 16 bits, so a larger one would wrap.
      if (items.size() > 0xFFFF) throw Failure("too many controls");
    }
    if (!in_body || !ended) throw Failure("DIALOGEX without BEGIN and END");
    // Added after all statements are read, so a STYLE that follows CAPTION or FONT can't drop
    // these bits.
    if (has_caption) style |= WS_CAPTION;
    if (has_font) style |= DS_SETFONT;
    // The header's coordinates are converted only below, so a bad one must be reported on the
    // header's line.
    at = 0;
    Writer w;
    // Version 1 followed by 0xFFFF marks the extended template, as opposed to a plain DLGTEMPLATE.
    w.U16(1);
    w.U16(0xFFFF);
    w.U32(help);
    w.U32(ex_style);
    w.U32(style);
    w.U16(uint32_t(items.size()));
    for (int16_t v : {Coordinate(place[0]), Coordinate(place[1]), Coordinate(place[2]), Coordinate(place[3])})
      w.U16(uint16_t(v));
    w.U16(0);  // no menu
    w.U16(0);  // the dialog class
    w.Text(caption);
    // Tests the style bit and not has_font: a reader expects these fields whenever the bit is set,
    // even if STYLE set it without a FONT statement.
    if (style & DS_SETFONT) {
      w.U16(points);
      w.U16(weight);
      w.out.push_back(italic);
      w.out.push_back(charset);
      w.Text(face);
    }
    for (const Item& item : items) {
      // The padding goes before each item, so none follows the last one.
      w.Align();
      w.U32(0);
      w.U32(item.ex_style);
      w.U32(item.style);
      for (int16_t v : {item.x, item.y, item.cx, item.cy}) w.U16(uint16_t(v));
      w.U32(item.id);
      if (item.class_atom)
        w.Ordinal(item.class_atom);
      else
        w.Text(item.class_name);
      if (item.title_ordinal)
        w.Ordinal(item.title_id);
      else
        w.Text(item.title);
      w.U16(0);  // no creation data
    }
    return w.out;
  } catch (const Failure&) {
    *failed_line = at < lines.size() ? lines[at].first : 0;
    // Passed on so that Compile can put the line number in front of the message.
    throw;
  }
}

}  // namespace velrc
