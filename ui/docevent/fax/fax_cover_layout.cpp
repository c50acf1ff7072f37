/*
 * Places the sender, recipient and comment blocks down the page and picks their font. The blocks
 * share one CoverLayout, whose top edge moves down by the height each text really took, so a block
 * starts where the one before it ended. A drawn height of 0 counts as failure and passes up as
 * false, which ends the page.
 */
#include "fax_cover_layout.h"

#include <algorithm>

#include "velwin/gdi.h"
#include "velwin/mul_div.h"
#include "velwin/paint.h"

namespace Qvpf {
namespace {

class CoverLayout {
 public:
  // At 96 dpi the column runs from 48 to 720, which is half an inch in and 7 inches wide, and
  // starts at 144, 1.5 inches down. right_ reads left_, so left_ must stay declared before it.
  CoverLayout(ICoverSheetCanvas& canvas, int dpiX, int dpiY)
      : canvas_(canvas), left_(dpiX / 2), top_(dpiY * 3 / 2), right_(left_ + 7 * dpiX) {
    line_ = canvas_.MeasureHeight(u" ", right_ - left_);
  }

  int Line() const { return line_; }
  int Top() const { return top_; }
  void Move(int by) { top_ += by; }

  // Draws in the rectangle from the current top down to bottom; the drawn
  // height, 0 when nothing was drawn.
  int Draw(int bottom, CoverFont font, std::u16string_view text, UINT format) {
    return canvas_.DrawText(RECT{left_, top_, right_, bottom}, font, text, format);
  }

  bool Heading(std::u16string_view text) {
    const int drawn = Draw(top_ + line_, CoverFont::kHeading, text, DT_WORDBREAK);
    top_ += drawn;
    return drawn != 0;
  }

  bool TextLine(std::u16string_view text) {
    // An absent text is a success that takes no room; drawing it could return 0 and end the page.
    if (text.empty()) return true;
    const int drawn = Draw(top_ + canvas_.MeasureHeight(text, right_ - left_), CoverFont::kBase, text, DT_WORDBREAK);
    top_ += drawn;
    return drawn != 0;
  }

 private:
  ICoverSheetCanvas& canvas_;
  int left_, top_, right_;
  int line_ = 0;
};

bool DrawSender(CoverLayout& layout, const FaxCoverSheet& sheet, const CoverSheetLabels& labels) {
  if (!layout.Heading(labels.sender) || !layout.TextLine(sheet.sender1) || !layout.TextLine(sheet.sender2) ||
      !layout.TextLine(sheet.sender3))
    return false;
  // The label is joined to its value as one text, so a missing value drops its label too.
  if (!sheet.senderValue22550.empty() && !layout.TextLine(labels.value22550 + sheet.senderValue22550)) return false;
  if (!sheet.senderValue22551.empty() && !layout.TextLine(labels.value22551 + sheet.senderValue22551)) return false;
  layout.Move(layout.Line() / 2);
  return true;
}

bool HasRecipientBlock(const FaxCoverSheet& sheet) {
  switch (sheet.recipientForm) {
    case kCoverRecipientsNone: return false;
    case kCoverRecipientsList: return !sheet.recipientList.empty();
    case kCoverRecipientsText: return !sheet.recipientText.empty();
    // An unknown form still gets its heading; DrawRecipients then draws no names under it.
    default: return true;
  }
}

bool DrawRecipients(CoverLayout& layout, const FaxCoverSheet& sheet, const CoverSheetLabels& labels) {
  if (!layout.Heading(labels.recipients)) return false;
  int drawn;
  if (sheet.recipientForm == kCoverRecipientsText) {
    // The rectangle is one line high, but DT_NOCLIP lets a wrapped text run on below it, and the
    // returned height moves the next block down.
    drawn = layout.Draw(layout.Top() + layout.Line(), CoverFont::kBase, sheet.recipientText, DT_WORDBREAK | DT_NOCLIP);
  } else if (sheet.recipientForm == kCoverRecipientsList) {
    std::u16string joined;
    for (const auto& name : sheet.recipientList) {
      if (!joined.empty()) joined += u' ';
      joined += name;
    }
    // 25 lines are the most the names may fill; the top moves by the drawn height, not by this
    // limit.
    drawn = layout.Draw(layout.Top() + 25 * layout.Line(), CoverFont::kBase, joined, DT_WORDBREAK);
  } else {
    return true;
  }
  if (drawn == 0) return false;
  layout.Move(drawn + layout.Line() / 2);
  return true;
}

bool DrawComment(CoverLayout& layout, const FaxCoverSheet& sheet, const CoverSheetLabels& labels, int dpiY) {
  if (!layout.Heading(labels.comment)) return false;
  // The limit is 15 lines or the page's foot, whichever is higher up. At 96 dpi the A4 foot is 96
  // * 112 / 10 = 1075; multiplying first keeps the fraction of 11.2 inches. Another paper code
  // leaves the 15 lines alone.
  int bottom = layout.Top() + 15 * layout.Line();
  // The comment stays above the page's foot: 11.2 inches on A4, 10.5 on Letter.
  if (sheet.paper == kCoverPaperA4) bottom = std::min(bottom, dpiY * 112 / 10);
  if (sheet.paper == kCoverPaperLetter) bottom = std::min(bottom, dpiY * 105 / 10);
  const int drawn = layout.Draw(bottom, CoverFont::kBase, sheet.comment, DT_WORDBREAK);
  layout.Move(drawn);
  return drawn != 0;
}

}  // namespace

LOGFONTW CoverSheetFont(CoverFont font, int screenDpiX) {
  LOGFONTW f{};
  // A negative height asks for the character height without internal leading: 12 points at 96 dpi
  // give -16.
  f.lfHeight = -MulDiv(12, screenDpiX, 72);
  f.lfWeight = font == CoverFont::kHeading ? FW_BOLD : 400;
  f.lfCharSet = DEFAULT_CHARSET;
  const std::u16string_view face = u"MS Shell Dlg";
  // The zeroed structure supplies the NUL behind the copied face name.
  std::copy(face.begin(), face.end(), f.lfFaceName);
  return f;
}

bool DrawCoverSheet(ICoverSheetCanvas& canvas, const FaxCoverSheet& sheet, const CoverSheetLabels& labels,
                    int screenDpiX, int screenDpiY) {
  CoverLayout layout(canvas, screenDpiX, screenDpiY);
  if (HasSenderBlock(sheet) && !DrawSender(layout, sheet, labels)) return false;
  if (HasRecipientBlock(sheet) && !DrawRecipients(layout, sheet, labels)) return false;
  if (!sheet.comment.empty() && !DrawComment(layout, sheet, labels, screenDpiY)) return false;
  return true;
}

}  // namespace Qvpf
