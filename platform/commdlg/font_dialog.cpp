// ChooseFontW: the installed faces, styles and sizes drawn, the choice
// answered by a policy.
#include <algorithm>
#include <deque>
#include <mutex>

#include "commdlg/drawn_dialog.h"
#include "velwin/commdlg.h"
#include "velwin/controls.h"
#include "velwin/mul_div.h"
#include "velwin/msgbox.h"
#include "velwin/paint.h"

namespace velwin::commdlg {
namespace {

constexpr size_t kFontKept = 1000;
constexpr DWORD kUnserved = CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_ENABLETEMPLATEHANDLE | CF_USESTYLE;
constexpr int kScreenDpi = 96;  // the screen the choice is made for
constexpr DWORD kFaces = 0x470, kStyles = 0x471, kSizes = 0x472, kSample = 0x444;
constexpr int kSizeList[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
const char16_t* const kStyleNames[] = {u"Regular", u"Italic", u"Bold", u"Bold Italic"};

struct Fonts {
  std::mutex lock;
  std::function<std::optional<FontRecord::Choice>(const FontRecord&)> policy;
  std::deque<FontRecord> records;
};

Fonts& FontState() {
  static auto* state = new Fonts;
  return *state;
}

struct FaceList {
  bool tt_only;
  std::vector<std::u16string> faces;
};

int CALLBACK AddFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM param) {
  auto* list = reinterpret_cast<FaceList*>(param);
  const std::u16string face = lf->lfFaceName;
  // Vertical families are for vertical text, not for a choice.
  if (face.empty() || face[0] == u'@') return 1;
  if (list->tt_only && !(type & TRUETYPE_FONTTYPE)) return 1;
  list->faces.push_back(face);
  return 1;
}

std::vector<std::u16string> InstalledFaces(bool tt_only) {
  FaceList list{tt_only, {}};
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesW(screen, nullptr, AddFace, reinterpret_cast<LPARAM>(&list));
  ReleaseDC(nullptr, screen);
  std::sort(list.faces.begin(), list.faces.end());
  list.faces.erase(std::unique(list.faces.begin(), list.faces.end()), list.faces.end());
  return list.faces;
}

bool SameText(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
           return fold(x) == fold(y);
         });
}

class FontDialog {
 public:
  FontDialog(LPCHOOSEFONTW cf, FontRecord* r) : cf_(cf), r_(r), faces_(InstalledFaces(cf->Flags & CF_TTONLY)) {
    choice_.face = r->face;
    choice_.points = r->points;
    choice_.bold = r->bold;
    choice_.italic = r->italic;
  }
  ~FontDialog() {
    if (sample_font_) DeleteObject(sample_font_);
  }
  FontDialog(const FontDialog&) = delete;
  FontDialog& operator=(const FontDialog&) = delete;

  dialog::Template Template() const {
    dialog::Template t = DialogTemplate(u"Font", 200, 156);
    AddItem(&t, 0x82, SS_LEFT, 4, 4, 92, 9, DWORD(-1), u"&Font:");
    AddItem(&t, 0x83, WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_TABSTOP, 4, 14, 92, 76, kFaces);
    AddItem(&t, 0x82, SS_LEFT, 100, 4, 60, 9, DWORD(-1), u"Font st&yle:");
    AddItem(&t, 0x83, WS_BORDER | LBS_NOINTEGRALHEIGHT | WS_TABSTOP, 100, 14, 60, 76, kStyles);
    AddItem(&t, 0x82, SS_LEFT, 164, 4, 32, 9, DWORD(-1), u"&Size:");
    AddItem(&t, 0x83, WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_TABSTOP, 164, 14, 32, 76, kSizes);
    AddItem(&t, 0x80, BS_GROUPBOX, 4, 94, 192, 38, DWORD(-1), u"Sample");
    AddItem(&t, 0x82, SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 10, 104, 180, 24, kSample, u"AaBbYyZz");
    AddItem(&t, 0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, 104, 138, 44, 14, IDOK, u"OK");
    AddItem(&t, 0x80, BS_PUSHBUTTON | WS_TABSTOP, 152, 138, 44, 14, IDCANCEL, u"Cancel");
    return t;
  }

  void Init(HWND dlg) {
    for (const auto& face : faces_) SendDlgItemMessageW(dlg, kFaces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
    for (const char16_t* style : kStyleNames)
      SendDlgItemMessageW(dlg, kStyles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
    for (int size : kSizeList) {
      if (!SizeAllowed(size)) continue;
      const std::u16string text = ToText(size);
      SendDlgItemMessageW(dlg, kSizes, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    Show(dlg, choice_);
  }

  INT_PTR Present(HWND dlg) {
    std::function<std::optional<FontRecord::Choice>(const FontRecord&)> policy;
    {
      std::lock_guard guard(FontState().lock);
      policy = FontState().policy;
    }
    r_->window = dlg;
    const std::optional<FontRecord::Choice> answer = policy ? policy(*r_) : std::nullopt;
    r_->window = nullptr;
    if (!answer) return IDCANCEL;
    // Checked as the dialog checks what is typed into its fields.
    const auto listed = std::find_if(faces_.begin(), faces_.end(), [&](const auto& f) { return SameText(f, answer->face); });
    if (listed == faces_.end()) {
      const std::u16string text = u"No font is named " + answer->face + u".\nChoose a font from the list.";
      MessageBoxW(dlg, text.c_str(), u"Font", MB_OK | MB_ICONWARNING);
      r_->refused = true;
      return IDCANCEL;
    }
    if (answer->points <= 0 || !SizeAllowed(answer->points)) {
      const std::u16string text = (cf_->Flags & CF_LIMITSIZE)
                                      ? u"The size must be between " + ToText(cf_->nSizeMin) + u" and " +
                                            ToText(cf_->nSizeMax) + u" points."
                                      : u"The size must be a number of points.";
      MessageBoxW(dlg, text.c_str(), u"Font", MB_OK | MB_ICONWARNING);
      r_->refused = true;
      return IDCANCEL;
    }
    choice_ = *answer;
    choice_.face = *listed;
    Show(dlg, choice_);
    r_->answer = choice_;
    return IDOK;
  }

  // The choice written back as the dialog returns it.
  void Write() const {
    LOGFONTW& lf = *cf_->lpLogFont;
    if (!(cf_->Flags & CF_INITTOLOGFONTSTRUCT)) lf = LOGFONTW{};
    lf.lfHeight = -MulDiv(choice_.points, kScreenDpi, 72);
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    lf.lfWeight = choice_.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = choice_.italic ? 1 : 0;
    if (!(cf_->Flags & CF_EFFECTS)) lf.lfUnderline = lf.lfStrikeOut = 0;
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    std::copy_n(choice_.face.begin(), std::min<size_t>(choice_.face.size(), LF_FACESIZE - 1), lf.lfFaceName);
    cf_->iPointSize = choice_.points * 10;
    cf_->nFontType = WORD(SCREEN_FONTTYPE | (choice_.bold ? BOLD_FONTTYPE : 0) | (choice_.italic ? ITALIC_FONTTYPE : 0) |
                          (!choice_.bold && !choice_.italic ? REGULAR_FONTTYPE : 0));
  }

 private:
  static std::u16string ToText(int n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  }
  bool SizeAllowed(int points) const {
    return !(cf_->Flags & CF_LIMITSIZE) || (points >= cf_->nSizeMin && points <= cf_->nSizeMax);
  }

  void Show(HWND dlg, const FontRecord::Choice& c) {
    auto pick = [&](DWORD id, const std::u16string& text) {
      const LRESULT at = SendDlgItemMessageW(dlg, int(id), LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
      SendDlgItemMessageW(dlg, int(id), LB_SETCURSEL, WPARAM(at), 0);
    };
    pick(kFaces, c.face);
    pick(kStyles, kStyleNames[(c.bold ? 2 : 0) + (c.italic ? 1 : 0)]);
    pick(kSizes, c.points > 0 ? ToText(c.points) : std::u16string());
    if (c.face.empty() || c.points <= 0) return;
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(c.points, kScreenDpi, 72);
    lf.lfWeight = c.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = c.italic ? 1 : 0;
    std::copy_n(c.face.begin(), std::min<size_t>(c.face.size(), LF_FACESIZE - 1), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    SendDlgItemMessageW(dlg, int(kSample), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (sample_font_) DeleteObject(sample_font_);
    sample_font_ = font;
  }

  LPCHOOSEFONTW cf_;
  FontRecord* r_;
  std::vector<std::u16string> faces_;
  FontRecord::Choice choice_;
  HFONT sample_font_ = nullptr;
};

void KeepFont(FontRecord r) {
  std::lock_guard guard(FontState().lock);
  FontState().records.push_back(std::move(r));
  if (FontState().records.size() > kFontKept) FontState().records.pop_front();
}

// The size in points of a LOGFONTW height at the screen's resolution.
int PointsOf(LONG height) { return height < 0 ? MulDiv(-height, 72, kScreenDpi) : MulDiv(height, 72, kScreenDpi); }

BOOL RunFont(LPCHOOSEFONTW cf) {
  SetExtendedError(0);
  if (!cf || cf->lStructSize != sizeof(CHOOSEFONTW)) {
    SetExtendedError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if ((cf->Flags & kUnserved) || !cf->lpLogFont) {
    SetExtendedError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
    SetExtendedError(CFERR_MAXLESSTHANMIN);
    return FALSE;
  }
  FontRecord r;
  r.owner = cf->hwndOwner;
  r.flags = cf->Flags;
  if (cf->Flags & CF_INITTOLOGFONTSTRUCT) {
    const LOGFONTW& lf = *cf->lpLogFont;
    r.face = Bounded(lf.lfFaceName, LF_FACESIZE);
    r.points = PointsOf(lf.lfHeight);
    r.bold = lf.lfWeight >= 600;
    r.italic = lf.lfItalic != 0;
  }
  if (cf->Flags & CF_LIMITSIZE) {
    r.size_min = cf->nSizeMin;
    r.size_max = cf->nSizeMax;
  }
  FontDialog dialog(cf, &r);
  DrawnDialog events;
  events.init = [&](HWND dlg) { dialog.Init(dlg); };
  events.present = [&](HWND dlg) { return dialog.Present(dlg); };
  const INT_PTR result = RunDrawn(dialog.Template(), cf->hwndOwner, &events);
  if (result < 0) {
    SetExtendedError(CDERR_INITIALIZATION);
    return FALSE;
  }
  KeepFont(r);
  if (result != IDOK) return FALSE;
  dialog.Write();
  return TRUE;
}

}  // namespace

void SetFontPolicy(std::function<std::optional<FontRecord::Choice>(const FontRecord&)> policy) {
  std::lock_guard guard(FontState().lock);
  FontState().policy = std::move(policy);
}

std::vector<FontRecord> FontRecords() {
  std::lock_guard guard(FontState().lock);
  return std::vector<FontRecord>(FontState().records.begin(), FontState().records.end());
}

void ClearRecords() {
  ClearColorRecords();
  std::lock_guard guard(FontState().lock);
  FontState().records.clear();
}

}  // namespace velwin::commdlg

BOOL WINAPI ChooseFontW(LPCHOOSEFONTW lpcf) { return velwin::commdlg::RunFont(lpcf); }
