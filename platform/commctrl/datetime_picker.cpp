// SysDateTimePick32: a date or time in fields drawn from a format.
#include <string>
#include <vector>

#include "commctrl/commctrl_internal.h"
#include "velwin/sysparams.h"

namespace velwin::commctrl {
namespace {

using controls::StyleOf;

// What a field of the format shows.
enum class Kind { kLiteral, kHour12, kHour24, kMinute, kSecond, kAmPm, kDay, kWeekday, kMonth, kYear };

struct Field {
  Kind kind = Kind::kLiteral;
  int width = 1;      // how many letters the format gave
  std::u16string text;  // a literal's
};

// The state of one picker window, attached in WM_NCCREATE. time is the single source of the value:
// it starts as the local time, and later changes pass through Valid or the wrapping in SetField,
// so the table lookups by month can rely on it.
struct Picker {
  SYSTEMTIME time{};
  std::u16string format;  // empty: the style's own
  // Holds only the shape of the text; Text() reads the values from time whenever they are drawn or
  // measured, so a change of time needs no new parse.
  std::vector<Field> fields;
  // Stays -1 when the format has no editable field; Step and Digit then do nothing.
  int selected = -1;      // index into fields
  // The digit is already applied to time when it is a value by itself; it is kept so that the next
  // one can combine with it. -1 means none is waiting.
  int typed = -1;         // a first digit typed into the selected field
  HFONT font = nullptr;
  // Created only under DTS_UPDOWN, otherwise null.
  HWND updown = nullptr;
  int left = 2;           // where the fields start
};

constexpr const char16_t* kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                       u"July",    u"August",   u"September", u"October", u"November", u"December"};
constexpr const char16_t* kDays[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                     u"Thursday", u"Friday", u"Saturday"};

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, since it indexes the table. Valid tests the month before it calls this.
int DaysIn(int y, int m) {
  static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : kDaysIn[m - 1];
}
// Sunday 0, by Zeller's congruence.
WORD Weekday(int y, int m, int d) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (m < 3) {
    m += 12;
    --y;
  }
  const int k = y % 100, j = y / 100;
  // 19 December 2026 gives 19 + 33 + 26 + 6 + 5 + 100 = 189, which is 0 modulo 7, a Saturday. The
  // return shifts that to 6, as SYSTEMTIME counts from Sunday. Adding 5 * j instead of subtracting
  // 2 * j keeps the sum from going negative.
  const int h = (d + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
  return WORD((h + 6) % 7);
}

bool Valid(const SYSTEMTIME& t) {
  return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysIn(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
         t.wMilliseconds < 1000;
}

std::u16string DefaultFormat(DWORD style) {
  // DTS_TIMEFORMAT contains the DTS_UPDOWN bit, so the whole mask is compared; a plain bit test
  // would also take a date picker with an up-down for a time picker.
  if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return u"HH:mm:ss";
  if (style & DTS_LONGDATEFORMAT) return u"dddd, MMMM d, yyyy";
  return u"M/d/yyyy";
}

// Letters that make fields; anything else, and 'quoted' text ('' is a
// quote), is shown as it stands.
std::vector<Field> Parse(std::u16string_view f) {
  std::vector<Field> out;
  // Neighbouring literal characters, quoted or not, gather in one field: ' 'HH' : 'mm becomes four
  // fields, namely a space, the hour, " : " and the minute.
  auto literal = [&](char16_t c) {
    if (out.empty() || out.back().kind != Kind::kLiteral) out.push_back(Field{});
    out.back().text += c;
  };
  for (size_t i = 0; i < f.size();) {
    const char16_t c = f[i];
    if (c == u'\'') {
      ++i;
      if (i < f.size() && f[i] == u'\'') {  // '' outside a quote: one quote
        literal(u'\'');
        ++i;
        continue;
      }
      // Inside quotes a doubled quote is one quote character and a single one ends the literal. A
      // quote that is never closed runs to the end of the format.
      while (i < f.size()) {
        if (f[i] == u'\'') {
          if (i + 1 < f.size() && f[i + 1] == u'\'') {
            literal(u'\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        literal(f[i++]);
      }
      continue;
    }
    // A run of one letter makes one field and its length the width, so dd is a padded day, while
    // ddd and dddd are weekday names.
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == c) ++n;
    Kind kind = Kind::kLiteral;
    switch (c) {
      case u'h': kind = Kind::kHour12; break;
      case u'H': kind = Kind::kHour24; break;
      case u'm': kind = Kind::kMinute; break;
      case u's': kind = Kind::kSecond; break;
      case u't': kind = Kind::kAmPm; break;
      case u'd': kind = n >= 3 ? Kind::kWeekday : Kind::kDay; break;
      case u'M': kind = Kind::kMonth; break;
      case u'y': kind = Kind::kYear; break;
      default: break;
    }
    if (kind == Kind::kLiteral) {
      for (size_t k = 0; k < n; ++k) literal(c);
    } else {
      out.push_back(Field{kind, int(n), {}});
    }
    i += n;
  }
  return out;
}

std::u16string Number(int v, int width) {
  std::u16string s;
  for (char c : std::to_string(v)) s += char16_t(c);
  while (int(s.size()) < width) s.insert(s.begin(), u'0');
  return s;
}

std::u16string Text(const Field& f, const SYSTEMTIME& t) {
  const int pad = f.width >= 2 ? 2 : 1;
  switch (f.kind) {
    case Kind::kLiteral: return f.text;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    case Kind::kHour12: return Number(t.wHour % 12 == 0 ? 12 : t.wHour % 12, pad);
    case Kind::kHour24: return Number(t.wHour, pad);
    case Kind::kMinute: return Number(t.wMinute, pad);
    case Kind::kSecond: return Number(t.wSecond, pad);
    case Kind::kAmPm: return std::u16string(t.wHour < 12 ? u"AM" : u"PM").substr(0, f.width >= 2 ? 2 : 1);
    case Kind::kDay: return Number(t.wDay, pad);
    case Kind::kWeekday: {
      const std::u16string name = kDays[t.wDayOfWeek % 7];
      return f.width == 3 ? name.substr(0, 3) : name;
    }
    case Kind::kMonth: {
      if (f.width <= 2) return Number(t.wMonth, pad);
      const std::u16string name = kMonths[(t.wMonth + 11) % 12];
      return f.width == 3 ? name.substr(0, 3) : name;
    }
    case Kind::kYear:
      // 2026 shows as 6 for y and 26 for yy; three or more letters give all four digits.
      if (f.width <= 2) return Number(t.wYear % (f.width == 1 ? 10 : 100), f.width);
      return Number(t.wYear, 4);
  }
  return {};
}

// The weekday follows from the date, so it cannot be selected or stepped.
bool Editable(const Field& f) { return f.kind != Kind::kLiteral && f.kind != Kind::kWeekday; }

// Rebuilds the fields from the set format or the style's default and selects the first editable
// one. The old selection and typed digit refer to the old fields, so both are dropped.
void Reformat(HWND h, Picker& p) {
  p.fields = Parse(p.format.empty() ? DefaultFormat(StyleOf(h)) : p.format);
  p.selected = -1;
  for (size_t i = 0; i < p.fields.size(); ++i)
    if (Editable(p.fields[i])) {
      p.selected = int(i);
      break;
    }
  p.typed = -1;
}

// Runs after time has been altered. The weekday is worked out before the notification, so the
// parent receives a consistent date, and reading the picker from its handler gives the new time
// too.
void Changed(HWND h, Picker& p) {
  p.time.wDayOfWeek = Weekday(p.time.wYear, p.time.wMonth, p.time.wDay);
  InvalidateRect(h, nullptr, TRUE);
  NMDATETIMECHANGE nm{};
  nm.dwFlags = GDT_VALID;
  nm.st = p.time;
  NotifyParent(h, DTN_DATETIMECHANGE, &nm.nmhdr);
}

// Sets the selected field's value, wrapping it into its range.
void SetField(HWND h, Picker& p, Kind kind, int value) {
  SYSTEMTIME& t = p.time;
  // C++ remainders keep the sign of the dividend, hence the second addition and remainder. For
  // minutes, 60 becomes 0, and -1 becomes -1 + 60 = 59.
  auto wrap = [](int v, int low, int high) { return low + ((v - low) % (high - low + 1) + (high - low + 1)) % (high - low + 1); };
  switch (kind) {
    // The half of the day is kept: at 13:45, value 2 gives 12 + 2 = 14, and value 12 gives 12 + 0,
    // noon.
    case Kind::kHour12: t.wHour = WORD((t.wHour >= 12 ? 12 : 0) + wrap(value, 1, 12) % 12); break;
    case Kind::kHour24: t.wHour = WORD(wrap(value, 0, 23)); break;
    case Kind::kMinute: t.wMinute = WORD(wrap(value, 0, 59)); break;
    case Kind::kSecond: t.wSecond = WORD(wrap(value, 0, 59)); break;
    // value is ignored: a step either way moves the time by twelve hours, 13 to 1 and 1 to 13.
    case Kind::kAmPm: t.wHour = WORD((t.wHour + 12) % 24); break;
    case Kind::kDay: t.wDay = WORD(wrap(value, 1, DaysIn(t.wYear, t.wMonth))); break;
    case Kind::kMonth:
      t.wMonth = WORD(wrap(value, 1, 12));
      // Keeps the date real: 31 January stepped to February becomes the 28th, or the 29th in a
      // leap year. The year case needs the same for 29 February.
      if (t.wDay > DaysIn(t.wYear, t.wMonth)) t.wDay = WORD(DaysIn(t.wYear, t.wMonth));
      break;
    case Kind::kYear:
      t.wYear = WORD(wrap(value, 1601, 9999));
      if (t.wDay > DaysIn(t.wYear, t.wMonth)) t.wDay = WORD(DaysIn(t.wYear, t.wMonth));
      break;
    default: return;
  }
  Changed(h, p);
}

int FieldValue(const SYSTEMTIME& t, Kind kind) {
  switch (kind) {
    case Kind::kHour12: return t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    case Kind::kHour24: return t.wHour;
    case Kind::kMinute: return t.wMinute;
    case Kind::kSecond: return t.wSecond;
    case Kind::kDay: return t.wDay;
    case Kind::kMonth: return t.wMonth;
    case Kind::kYear: return t.wYear;
    default: return 0;
  }
}

void Step(HWND h, Picker& p, int by) {
  if (p.selected < 0) return;
  const Kind kind = p.fields[size_t(p.selected)].kind;
  p.typed = -1;
  SetField(h, p, kind, FieldValue(p.time, kind) + by);
}

// Skips literals and weekdays. With no editable field further on, the selection and the waiting
// digit stay as they are.
void Move(HWND h, Picker& p, int direction) {
  for (int i = p.selected + direction; i >= 0 && i < int(p.fields.size()); i += direction)
    if (Editable(p.fields[size_t(i)])) {
      p.selected = i;
      p.typed = -1;
      InvalidateRect(h, nullptr, TRUE);
      return;
    }
}

void Digit(HWND h, Picker& p, int d) {
  if (p.selected < 0) return;
  const Kind kind = p.fields[size_t(p.selected)].kind;
  if (kind == Kind::kAmPm || kind == Kind::kYear) return;  // years and AM/PM are stepped
  int value = d;
  // Meaningless while typed is -1 (digit 5 gives -5), so both uses below test typed first.
  const int combined = p.typed * 10 + d;
  const int most = kind == Kind::kHour24 ? 23 : kind == Kind::kHour12 ? 12 : kind == Kind::kMonth ? 12
                   : kind == Kind::kDay ? DaysIn(p.time.wYear, p.time.wMonth) : 59;
  // A pair that is too large starts over with the new digit: in a 24-hour field, 2 then 7 makes
  // 27, which is above 23, so the hour becomes 7.
  if (p.typed >= 0 && combined <= most) value = combined;
  const bool second_digit = p.typed >= 0 && combined <= most;
  // Zero is no day, month or 12-hour value, so it only waits for its second digit: 0 then 5 sets
  // 5, with no change notified for the 0.
  if (value > most || ((kind == Kind::kDay || kind == Kind::kMonth || kind == Kind::kHour12) && value == 0)) {
    p.typed = d;
    return;
  }
  SetField(h, p, kind, value);
  // The first digit takes effect at once and a second one refines it: 5 then 9 sets minute 5, then
  // 59. After a pair the next digit starts afresh.
  p.typed = second_digit ? -1 : d;
}

// The rectangles of the fields, left to right from p.left.
std::vector<RECT> Layout(HWND h, const Picker& p, HDC dc) {
  RECT client;
  GetClientRect(h, &client);
  std::vector<RECT> out;
  int x = p.left;
  for (const Field& f : p.fields) {
    const std::u16string text = Text(f, p.time);
    RECT r{x, client.top, x, client.bottom};
    DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // DT_CALCRECT shrinks the rectangle to the text's height; the full height is put back for
    // vertical centring and the highlight.
    r.top = client.top;
    r.bottom = client.bottom;
    out.push_back(r);
    x = r.right;
  }
  return out;
}

void Paint(HWND h, Picker& p) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT client;
  GetClientRect(h, &client);
  const bool enabled = IsWindowEnabled(h) != FALSE;
  FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  if (p.font) SelectObject(dc, p.font);
  SetBkMode(dc, TRANSPARENT);
  const std::vector<RECT> rects = Layout(h, p, dc);
  const bool focused = GetFocus() == h;
  for (size_t i = 0; i < p.fields.size(); ++i) {
    const std::u16string text = Text(p.fields[i], p.time);
    RECT r = rects[i];
    const bool chosen = focused && int(i) == p.selected;
    if (chosen) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  EndPaint(h, &ps);
}

void PlaceUpDown(HWND h, const Picker& p) {
  if (!p.updown) return;
  RECT r;
  GetClientRect(h, &r);
  const int w = GetSystemMetrics(SM_CXVSCROLL);
  MoveWindow(p.updown, r.right - w, 0, w, r.bottom, TRUE);
}

}  // namespace

LRESULT CALLBACK DateTimePickerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Picker* p = controls::StateOf<Picker>(h);
  // Until WM_NCCREATE attaches the state there is none to work on, so earlier messages get the
  // default handling.
  if (!p && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE:
      p = controls::Attach<Picker>(h);
      GetLocalTime(&p->time);
      p->time.wMilliseconds = 0;
      Reformat(h, *p);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_CREATE:
      if (StyleOf(h) & DTS_UPDOWN) {
        p->updown = CreateWindowExW(0, UPDOWN_CLASSW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, h, nullptr, nullptr,
                                    nullptr);
        // The child rests at 1 in the range 0 to 2, so either arrow has room to ask for a step.
        // WM_NOTIFY below refuses each move, which keeps it there.
        SendMessageW(p->updown, UDM_SETRANGE32, 0, 2);
        SendMessageW(p->updown, UDM_SETPOS32, 0, 1);
        PlaceUpDown(h, *p);
      }
      return 0;
    case WM_NCDESTROY:
      controls::Detach<Picker>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_SIZE:
      PlaceUpDown(h, *p);
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      p->font = reinterpret_cast<HFONT>(wp);
      if (lp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(p->font);
    case WM_PAINT:
      Paint(h, *p);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing first would only flicker.
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // A digit typed before the focus moved must not pair with one typed afterwards. The redraw
      // is needed because the highlight shows only with focus.
      p->typed = -1;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      if (p->updown) EnableWindow(p->updown, BOOL(wp));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      HDC dc = GetDC(h);
      if (p->font) SelectObject(dc, p->font);
      const std::vector<RECT> rects = Layout(h, *p, dc);
      ReleaseDC(h, dc);
      const int x = GET_X_LPARAM(lp);
      for (size_t i = 0; i < rects.size(); ++i)
        if (Editable(p->fields[i]) && x >= rects[i].left && x < rects[i].right) {
          p->selected = int(i);
          p->typed = -1;
          InvalidateRect(h, nullptr, TRUE);
        }
      return 0;
    }
    case WM_KEYDOWN:
      switch (wp) {
        case VK_UP: Step(h, *p, 1); break;
        case VK_DOWN: Step(h, *p, -1); break;
        case VK_LEFT: Move(h, *p, -1); break;
        case VK_RIGHT: Move(h, *p, 1); break;
        default: break;
      }
      return 0;
    case WM_CHAR:
      if (wp >= u'0' && wp <= u'9') Digit(h, *p, int(wp - u'0'));
      return 0;
    case WM_NOTIFY: {
      // The up-down child's arrows step the field; the child itself stays.
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (hdr && hdr->hwndFrom == p->updown && hdr->code == UDN_DELTAPOS) {
        const auto* nm = reinterpret_cast<const NMUPDOWN*>(lp);
        if (GetFocus() != h) SetFocus(h);
        Step(h, *p, nm->iDelta > 0 ? 1 : -1);
        // A nonzero answer to UDN_DELTAPOS stops the child from changing its position.
        return 1;
      }
      return 0;
    }
    case DTM_GETSYSTEMTIME:
      if (!lp) return GDT_ERROR;
      *reinterpret_cast<SYSTEMTIME*>(lp) = p->time;
      return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
      // "No date" needs DTS_SHOWNONE, which is not drawn here.
      if (wp != GDT_VALID || !lp) return FALSE;
      SYSTEMTIME t = *reinterpret_cast<const SYSTEMTIME*>(lp);
      if (!Valid(t)) return FALSE;
      // The caller's weekday is replaced by the computed one. Changed is not called here, so the
      // parent hears only of changes made through the fields.
      t.wDayOfWeek = Weekday(t.wYear, t.wMonth, t.wDay);
      p->time = t;
      p->typed = -1;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case DTM_SETFORMATW:
      // The string is copied, and null goes back to the style's default format.
      p->format = lp ? std::u16string(reinterpret_cast<LPCWSTR>(lp)) : std::u16string();
      Reformat(h, *p);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

// The text the picker shows, for the state dump.
std::u16string DateTimePickerText(HWND h) {
  const Picker* p = controls::StateOf<Picker>(h);
  if (!p) return {};
  std::u16string out;
  for (const Field& f : p->fields) out += Text(f, p->time);
  return out;
}

}  // namespace velwin::commctrl
