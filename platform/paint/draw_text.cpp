// DrawTextW: lines, word breaks, alignment, ellipses and access keys,
// measured with the same font layer that draws them.
#include <string>
#include <vector>

#include "paint/paint_internal.h"
#include "velwin/last_error.h"

namespace velwin::paint {
namespace {

// One line as it is measured and drawn. An underline of -1 means there is no key to mark;
// otherwise it counts from the start of this line, so it must be rebased or cleared whenever text
// is cut.
struct TextLine {
  std::u16string text;
  int underline = -1;  // the index of the access key in text
};

// An empty string and a failed measurement both give 0, so callers treat either as fitting any
// width that is not negative.
int Width(HDC hdc, std::u16string_view s) {
  SIZE size{};
  if (s.empty() || !GetTextExtentPoint32W(hdc, s.data(), int(s.size()), &size)) return 0;
  return size.cx;
}

// "&x" marks x, "&&" is "&"; the last mark counts.
std::u16string StripPrefixes(std::u16string_view in, int* underline) {
  // For "A&&B&C" the result is "A&BC" with underline 3: the pair leaves one "&" at index 1, and C
  // lands at index 3.
  std::u16string out;
  *underline = -1;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == u'&') {
      // A lone "&" at the very end marks nothing and is dropped.
      if (i + 1 >= in.size()) break;
      ++i;
      // Taken before the append below, so out.size() is the index the marked character is about to
      // get.
      if (in[i] != u'&') *underline = int(out.size());
    }
    out += in[i];
  }
  return out;
}

// Lines of the text at CR LF, LF or CR.
std::vector<std::u16string> Paragraphs(std::u16string_view text) {
  // Starting with one empty line means empty text still yields a line, and "a\n" yields "a" and an
  // empty one.
  std::vector<std::u16string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      // Steps over the LF of a CR LF pair, which would otherwise count as a second break.
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out.emplace_back();
    } else {
      out.back() += text[i];
    }
  }
  return out;
}

// Breaks a paragraph between words so that each line fits the width; a
// word wider than the width stands alone on its line.
std::vector<std::u16string> Wrap(HDC hdc, const std::u16string& paragraph, int width) {
  // Greedy filling: with characters one unit wide and a width of 10, "aaaa bbbb cccc" gives "aaaa
  // bbbb" (9 units) and then "cccc", because all three words would need 14.
  std::vector<std::u16string> lines;
  std::u16string line;
  size_t i = 0;
  while (i < paragraph.size()) {
    size_t end = i;
    while (end < paragraph.size() && paragraph[end] != u' ') ++end;
    const std::u16string word = paragraph.substr(i, end - i);
    const std::u16string candidate = line.empty() ? word : line + u' ' + word;
    if (!line.empty() && Width(hdc, candidate) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    i = end;
    while (i < paragraph.size() && paragraph[i] == u' ') ++i;
  }
  // Pushed even when empty, so a blank paragraph keeps its line height.
  lines.push_back(line);
  return lines;
}

// Shortens a line with "..." until it fits: at the end, or (path) before
// the last path separator, keeping the file name.
std::u16string Ellipsize(HDC hdc, const std::u16string& text, int width, bool path) {
  if (Width(hdc, text) <= width) return text;
  // Without a separator the tail stays empty and the dots end the line. For a path such as
  // C:\dir\a.txt the tail is \a.txt, and the first try is C:\di...\a.txt.
  size_t keep_from = text.size();
  if (path) {
    const size_t slash = text.find_last_of(u"\\/");
    if (slash != std::u16string::npos) keep_from = slash;
  }
  std::u16string head = text.substr(0, keep_from);
  const std::u16string tail = text.substr(keep_from);
  while (!head.empty()) {
    head.pop_back();
    const std::u16string candidate = head + u"..." + tail;
    if (Width(hdc, candidate) <= width) return candidate;
  }
  // The dots and the tail are the shortest form there is, returned even when they are wider than
  // the width.
  return u"..." + tail;
}

}  // namespace
}  // namespace velwin::paint

using namespace velwin;
using namespace velwin::paint;

int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  // A null text is accepted only together with a count of zero.
  if (!lprc || (!lpchText && cchText != 0)) return Fail(ERROR_INVALID_PARAMETER, 0);
  TEXTMETRICW tm{};
  if (!GetTextMetricsW(hdc, &tm)) return 0;
  const std::u16string_view raw =
      cchText < 0 ? std::u16string_view(lpchText) : std::u16string_view(lpchText ? lpchText : u"", size_t(cchText));
  const int box_width = lprc->right - lprc->left;
  const bool single = (format & DT_SINGLELINE) != 0;

  std::vector<TextLine> lines;
  for (const std::u16string& paragraph : single ? std::vector<std::u16string>{std::u16string(raw)} : Paragraphs(raw)) {
    TextLine plain;
    plain.text = paragraph;
    // Marks go before wrapping and measuring, so they take no room; the underline index then
    // refers to the stripped paragraph.
    if (!(format & DT_NOPREFIX)) plain.text = StripPrefixes(paragraph, &plain.underline);
    if ((format & DT_WORDBREAK) && !single) {
      // The access key goes with the wrapped line it ends up in.
      size_t consumed = 0;
      for (std::u16string& piece : Wrap(hdc, plain.text, box_width)) {
        TextLine l;
        // Searching from consumed tells equal pieces apart. "Paper size Paper size Paper", wrapped
        // in three, is found at 0, 11 and 22, so a key at 13 becomes index 2 of the second piece.
        const size_t at = plain.text.find(piece, consumed);
        if (plain.underline >= 0 && at != std::u16string::npos && size_t(plain.underline) >= at &&
            size_t(plain.underline) < at + piece.size())
          l.underline = plain.underline - int(at);
        if (at != std::u16string::npos) consumed = at + piece.size();
        l.text = std::move(piece);
        lines.push_back(std::move(l));
      }
    } else {
      lines.push_back(std::move(plain));
    }
  }
  if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
    for (TextLine& l : lines) {
      const std::u16string shorter = Ellipsize(hdc, l.text, box_width, (format & DT_PATH_ELLIPSIS) != 0);
      if (shorter != l.text) {
        if (l.underline >= int(shorter.size()) - 3) l.underline = -1;
        l.text = shorter;
      }
    }
  }

  const int line_height = tm.tmHeight;
  const int height = line_height * int(lines.size());
  // Measuring ends here: nothing is drawn, left and top stay, and the height covers every line
  // even with DT_EDITCONTROL.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, Width(hdc, l.text));
    lprc->right = lprc->left + widest;
    lprc->bottom = lprc->top + height;
    return height;
  }

  // As an edit control shows it: only the lines the rectangle holds whole.
  if ((format & DT_EDITCONTROL) && !single && line_height > 0) {
    // A box of 32 pixels and lines of 13 give 2. The max keeps an upside-down rectangle from
    // turning into a huge unsigned count.
    const size_t fit = size_t(std::max(0, (lprc->bottom - lprc->top) / line_height));
    if (lines.size() > fit) {
      lines.resize(fit);
      if (!lines.empty() && (format & DT_END_ELLIPSIS)) {
        TextLine& last = lines.back();
        while (!last.text.empty() && Width(hdc, last.text + u"...") > box_width) last.text.pop_back();
        // Checked before the dots are added, so a key that was cut off cannot underline a dot.
        if (last.underline >= int(last.text.size())) last.underline = -1;
        last.text += u"...";
      }
    }
  }
  int y = lprc->top;
  // Vertical alignment applies to DT_SINGLELINE only, and DT_BOTTOM, assigned later, wins over
  // DT_VCENTER.
  if (single && (format & DT_VCENTER)) y = lprc->top + (lprc->bottom - lprc->top - line_height) / 2;
  if (single && (format & DT_BOTTOM)) y = lprc->bottom - line_height;
  const bool window = IsWindowDc(hdc);
  for (const TextLine& l : lines) {
    const int w = Width(hdc, l.text);
    int x = lprc->left;
    if (format & DT_CENTER) x = lprc->left + (box_width - w) / 2;
    if (format & DT_RIGHT) x = lprc->right - w;
    if (!(format & DT_PREFIXONLY)) {
      if (window && !(format & DT_NOCLIP))
        ExtTextOutW(hdc, x, y, ETO_CLIPPED, lprc, l.text.data(), UINT(l.text.size()), nullptr);
      else
        TextOutW(hdc, x, y, l.text.data(), int(l.text.size()));
    }
    if (window && l.underline >= 0 && !(format & DT_HIDEPREFIX)) {
      const int x0 = x + Width(hdc, std::u16string_view(l.text).substr(0, size_t(l.underline)));
      const int x1 = x0 + Width(hdc, std::u16string_view(l.text).substr(size_t(l.underline), 1));
      RuleOnWindow(hdc, x0, x1, y + tm.tmAscent + 1);
    }
    y += line_height;
  }
  // The loop has moved y past the line, so this is the distance from the rectangle's top to the
  // text's bottom: 26 for a 13-pixel line centred in 40.
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return y - lprc->top;
  return line_height * int(lines.size());
}
