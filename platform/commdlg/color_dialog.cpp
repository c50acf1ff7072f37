// ChooseColorW: a drawn palette answered by a policy.
#include <array>
#include <deque>
#include <mutex>

#include "commdlg/drawn_dialog.h"
#include "velwin/commdlg.h"
#include "velwin/controls.h"
#include "velwin/msgbox.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"

namespace velwin::commdlg {
namespace {

// The most records kept; KeepColor drops the oldest beyond it, so a long-running process does not
// grow without end.
constexpr size_t kColorKept = 1000;
constexpr DWORD kHooksAndTemplates = CC_ENABLEHOOK | CC_ENABLETEMPLATE | CC_ENABLETEMPLATEHANDLE;
// The custom rows give 8 * 2 = 16 swatches, the number of entries in the caller's lpCustColors.
// The two must agree, because swatches index that array directly.
constexpr int kColumns = 8, kBasicRows = 6, kCustomRows = 2;
// ColorOf turns an id into an index by subtraction, so the ranges must not overlap: 48 basic
// swatches fill 0x2D0 to 0x2FF, 16 custom ones 0x300 to 0x30F, and the chosen colour sits just
// below both.
constexpr DWORD kFirstBasic = 0x2D0, kFirstCustom = 0x300, kChosen = 0x2CF;

// The lock guards both the policy and the records, which callers on different threads may touch.
struct Colors {
  std::mutex lock;
  std::function<std::optional<COLORREF>(const ColorRecord&)> policy;
  std::deque<ColorRecord> records;
};

Colors& ColorState() {
  // Allocated on first use and not destroyed, so it can still be used while other static objects
  // are torn down at exit.
  static auto* state = new Colors;
  return *state;
}

// The basic colours: eight hues from dark to light, the last row greys.
std::array<COLORREF, kColumns * kBasicRows> BasicColors() {
  static constexpr BYTE kHues[kColumns][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 192, 0},
                                              {0, 192, 192}, {0, 0, 255},   {128, 0, 192}, {255, 0, 255}};
  static constexpr int kShade[kBasicRows - 1] = {96, 160, 255, 320, 400};  // of 255: dark .. pale
  std::array<COLORREF, kColumns * kBasicRows> out{};
  for (int row = 0; row < kBasicRows - 1; ++row)
    for (int col = 0; col < kColumns; ++col) {
      BYTE c[3];
      for (int i = 0; i < 3; ++i) {
        // Up to 255 the shade scales the hue towards black, above it the hue is blended towards
        // white. Pure red gives (96, 0, 0) at 96, stays itself at 255, and becomes (255, 65, 65)
        // at 320.
        const int v = kShade[row] <= 255 ? kHues[col][i] * kShade[row] / 255
                                         : kHues[col][i] + (255 - kHues[col][i]) * (kShade[row] - 255) / 255;
        c[i] = BYTE(std::min(v, 255));
      }
      out[size_t(row * kColumns + col)] = RGB(c[0], c[1], c[2]);
    }
  for (int col = 0; col < kColumns; ++col) {
    // Spreads the eight greys over the whole range, both ends included: 0, 36, 72 and so on up to
    // 255.
    const BYTE g = BYTE(col * 255 / (kColumns - 1));
    out[size_t((kBasicRows - 1) * kColumns + col)] = RGB(g, g, g);
  }
  return out;
}

class ColorDialog {
 public:
  // Keeps both pointers without copying what they point to, so the caller's structure and the
  // record must outlive this object. Without CC_RGBINIT the choice starts as black and rgbResult
  // is ignored.
  ColorDialog(LPCHOOSECOLORW cc, ColorRecord* r) : cc_(cc), r_(r), basic_(BasicColors()) {
    chosen_ = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
  }

  dialog::Template Template() const {
    dialog::Template t = DialogTemplate(u"Color", 152, 162);
    AddItem(&t, 0x82, SS_LEFT, 4, 4, 144, 9, DWORD(-1), u"&Basic colors:");
    // Swatches are laid out row by row, 18 units across and 14 down. Number 9 is column 1 of row
    // 1, so it lands at (22, 28) and has the id 0x2D9.
    for (int i = 0; i < kColumns * kBasicRows; ++i)
      AddItem(&t, 0x82, SS_OWNERDRAW | SS_NOTIFY, short(4 + (i % kColumns) * 18), short(14 + (i / kColumns) * 14),
              14, 11, kFirstBasic + DWORD(i));
    AddItem(&t, 0x82, SS_LEFT, 4, 100, 144, 9, DWORD(-1), u"&Custom colors:");
    for (int i = 0; i < kColumns * kCustomRows; ++i)
      AddItem(&t, 0x82, SS_OWNERDRAW | SS_NOTIFY, short(4 + (i % kColumns) * 18), short(110 + (i / kColumns) * 14),
              14, 11, kFirstCustom + DWORD(i));
    AddItem(&t, 0x82, SS_LEFT, 4, 142, 40, 9, DWORD(-1), u"Color:");
    AddItem(&t, 0x82, SS_OWNERDRAW, 4, 151, 40, 7, kChosen);
    AddItem(&t, 0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, 56, 144, 44, 14, IDOK, u"OK");
    AddItem(&t, 0x80, BS_PUSHBUTTON | WS_TABSTOP, 104, 144, 44, 14, IDCANCEL, u"Cancel");
    return t;
  }

  BOOL Draw(const DRAWITEMSTRUCT& d) {
    const COLORREF c = ColorOf(d.CtlID);
    RECT r = d.rcItem;
    HBRUSH fill = CreateSolidBrush(c);
    FillRect(d.hDC, &r, fill);
    DeleteObject(fill);
    // System colour brushes belong to the system and must not be deleted, unlike the fill brush
    // above.
    FrameRect(d.hDC, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    // The swatch of the chosen colour is framed twice, as the focus.
    if (d.CtlID != kChosen && c == chosen_) {
      InflateRect(&r, -2, -2);
      // Black gets the window colour for its inner frame, as a dark frame would not show on it.
      // The match is by colour and not by position, so a custom swatch equal to a basic one is
      // marked as well.
      FrameRect(d.hDC, &r, GetSysColorBrush(c == RGB(0, 0, 0) ? COLOR_WINDOW : COLOR_WINDOWFRAME));
    }
    return TRUE;
  }

  INT_PTR Present(HWND dlg) {
    std::function<std::optional<COLORREF>(const ColorRecord&)> policy;
    {
      std::lock_guard guard(ColorState().lock);
      // Copied under the lock and called after it is released, so a policy may itself call
      // ColorRecords or SetColorPolicy without deadlocking on the mutex.
      policy = ColorState().policy;
    }
    r_->window = dlg;
    const std::optional<COLORREF> answer = policy ? policy(*r_) : std::nullopt;
    // The handle is meant for the policy's call only; the record outlives the window and is kept
    // without it.
    r_->window = nullptr;
    // With no policy, or one that declines, the dialog counts as cancelled and the record has no
    // answer.
    if (!answer) return IDCANCEL;
    // Drops the top byte, leaving just blue, green and red.
    chosen_ = *answer & 0x00FFFFFFu;
    r_->answer = chosen_;
    return IDOK;
  }

  COLORREF Chosen() const { return chosen_; }

 private:
  COLORREF ColorOf(UINT id) const {
    if (id == kChosen) return chosen_;
    if (id >= kFirstCustom) return cc_->lpCustColors[id - kFirstCustom];
    return basic_[id - kFirstBasic];
  }

  LPCHOOSECOLORW cc_;
  ColorRecord* r_;
  std::array<COLORREF, kColumns * kBasicRows> basic_;
  COLORREF chosen_;
};

void KeepColor(ColorRecord r) {
  std::lock_guard guard(ColorState().lock);
  ColorState().records.push_back(std::move(r));
  if (ColorState().records.size() > kColorKept) ColorState().records.pop_front();
}

BOOL RunColor(LPCHOOSECOLORW cc) {
  SetExtendedError(0);
  // The size is checked before any other field is read, since a structure of another size may not
  // have those fields where they are expected.
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLORW)) {
    SetExtendedError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if ((cc->Flags & kHooksAndTemplates) || !cc->lpCustColors) {
    SetExtendedError(CDERR_INITIALIZATION);
    return FALSE;
  }
  ColorRecord r;
  r.owner = cc->hwndOwner;
  r.flags = cc->Flags;
  r.initial = cc->rgbResult;
  std::copy(cc->lpCustColors, cc->lpCustColors + 16, r.custom);
  // The callbacks below hold this object by reference, and it writes to r; both stay alive until
  // RunDrawn returns.
  ColorDialog dialog(cc, &r);
  DrawnDialog events;
  events.draw = [&](HWND, const DRAWITEMSTRUCT& d) { return dialog.Draw(d); };
  events.present = [&](HWND dlg) { return dialog.Present(dlg); };
  const INT_PTR result = RunDrawn(dialog.Template(), cc->hwndOwner, &events);
  if (result < 0) {
    SetExtendedError(CDERR_INITIALIZATION);
    return FALSE;
  }
  // Cancelled dialogs are recorded as well, but a refused structure or a dialog that could not run
  // is not.
  KeepColor(r);
  if (result != IDOK) return FALSE;
  // Written on OK only, so a cancel leaves the caller's colour as it was.
  cc->rgbResult = dialog.Chosen();
  return TRUE;
}

}  // namespace

// An empty function removes the policy, after which each dialog is cancelled.
void SetColorPolicy(std::function<std::optional<COLORREF>(const ColorRecord&)> policy) {
  std::lock_guard guard(ColorState().lock);
  ColorState().policy = std::move(policy);
}

std::vector<ColorRecord> ColorRecords() {
  std::lock_guard guard(ColorState().lock);
  return std::vector<ColorRecord>(ColorState().records.begin(), ColorState().records.end());
}

void ClearColorRecords() {
  std::lock_guard guard(ColorState().lock);
  ColorState().records.clear();
}

}  // namespace velwin::commdlg

BOOL WINAPI ChooseColorW(LPCHOOSECOLORW lpcc) { return velwin::commdlg::RunColor(lpcc); }
