/*
 * Fills in the inserts of numbered warnings and questions and shows them as message boxes. The
 * simple messages collect their texts and hand them to ShowBox in one call; those that list
 * settings build a CMessage step by step, as caption, body, then item lines, and show it last. The
 * order of the inserts is the contract with the string resources, whose patterns take them by
 * position. Lookups of features, options and limits go through the data manager the message was
 * made with. Messages with a bool result pass the button through IsAccepted or, for plain notices,
 * report true.
 */
#include "constraint/message/numbered_more.h"

#include <cstdlib>
#include <memory>
#include <functional>
#include <new>

#include "description/text/string_convert.h"

namespace Qvpf {

namespace {

// Built through the narrow IntToString and widened afterwards; the result is plain digits with a
// possible minus sign, without grouping.
std::u16string Decimal(LONG value) { return Utf8ToWString(IntToString(value)); }

// The maximum read as a signed number (0 when missing), divided with
// truncation.
std::u16string Part(const std::u16string& maximum, LONG divisor) {
  // strtol stops at the first character that is no digit and gives 0 for an empty text, so a
  // missing maximum needs no case of its own. "127" gives 63 for a divisor of 2 and 42 for 3.
  const LONG value = static_cast<LONG>(std::strtol(WStringToUtf8(maximum).c_str(), nullptr, 10));
  return Decimal(value / divisor);
}

std::u16string LoadText(CCstMessage* message, UINT id) {
  // The result of LoadString is not passed on: the text stays empty if nothing is written to it.
  std::u16string text;
  message->GetDataMgr()->LoadString(message->GetStringModule(), id, &text);
  return text;
}

}  // namespace

int CCstMessage_01::ShowWith(std::u16string& text, const std::u16string& lower, const std::u16string& upper) {
  // The range must match the label character for character, including the fullwidth tilde U+FF5E.
  // A label that writes its bounds differently is left uncut.
  const std::u16string range = u"[" + lower + u"\uFF5E" + upper + u"]";
  if (const size_t at = text.find(range); at != std::u16string::npos) text.erase(at);
  // Done after the cut, so a line break behind the range is already gone and only one in the
  // remaining label is replaced. "Copies\nper set [1～999] (copies)" becomes "Copies per set ",
  // with its trailing blank.
  if (const size_t nl = text.find(u'\n'); nl != std::u16string::npos) text[nl] = u' ';
  return ShowBox(kStyleWarning, 4030, 4031, {text, lower, upper});
}

bool CCstMessage_07_forNullUserID::ShowWith(const char* feature, const char* option) {
  std::vector<std::u16string> trigger;
  // False here means that no box was shown; the caller can't tell it from a box that was not
  // accepted.
  if (!GetItemTexts(feature, option, &trigger)) return false;
  CMessage box = MakeBox(kStyleWarning);
  box.SetCaptionById(4011);
  box.AppendText(4012, trigger);
  std::u16string userId;
  GetFeatureText("SecurePrintUserID", &userId);
  // The item line normally pairs a feature with its option; here the second insert is a fixed text
  // in place of the absent value.
  box.AppendText(kItemLineId, {userId, LoadText(this, 4040)});
  return IsAccepted(box.Show());
}

int CCstMessage_25::ShowWith(UINT title, UINT body, const char* feature, const char* option,
                             const MessagePairs& pairs) {
  std::vector<std::u16string> trigger;
  if (!GetItemTexts(feature, option, &trigger)) return 0;
  CMessage box = MakeBox(kStyleWarning);
  box.SetCaptionById(title);
  box.AppendText(body, trigger);
  // The result of AppendLine is not looked at, so a pair without texts is left out and the rest of
  // the list still appears.
  for (const MessagePair& pair : pairs) AppendLine(&box, pair.feature.c_str(), pair.option.c_str());
  return box.Show();
}

int CCstMessage_26::ShowWith(const char* feature, const char* option, const MessagePairs& pairs) {
  // The inner message is made from the copies kept in CInnerMessageFields and lives until its box
  // is closed. The nothrow form turns a failed allocation into a null pointer, which becomes -1
  // below.
  std::unique_ptr<CCstMessage_25> inner(new (std::nothrow) CCstMessage_25(innerDataMgr_, innerModule_, innerOwner_));
  if (!inner) return -1;
  return inner->ShowWith(4133, 4134, feature, option, pairs);
}

int CCstMessage_34::ShowWith(const MessagePairs& pairs) {
  // Same pattern as CCstMessage_26, but without a trigger: the body has no inserts and only the
  // pairs follow it.
  std::unique_ptr<CCstMessage_16> inner(new (std::nothrow) CCstMessage_16(innerDataMgr_, innerModule_, innerOwner_, {}));
  if (!inner) return -1;
  return inner->ShowWith(4135, 4136, pairs);
}

int CCstMessage_35::ShowWith(const MessagePairs& pairs) {
  std::unique_ptr<CCstMessage_16> inner(new (std::nothrow) CCstMessage_16(innerDataMgr_, innerModule_, innerOwner_, {}));
  if (!inner) return -1;
  return inner->ShowWith(4137, 4138, pairs);
}

int CCstMessage_24::Show() {
  std::vector<std::u16string> inserts = FWithLimits();
  // Index 2 is the maximum, by the order FWithLimits returns. The appended part becomes the fourth
  // insert; a change of that order would silently divide another text.
  inserts.push_back(Part(inserts[2], 2));
  return ShowBox(kStyleWarning, 4016, 4017, inserts);
}

int CCstMessage_X24::Show() {
  std::vector<std::u16string> inserts = FWithLimits();
  // Differs from CCstMessage_24 in the divisor and the text IDs: a maximum of 127 gives 42 here,
  // not 63.
  inserts.push_back(Part(inserts[2], 3));
  return ShowBox(kStyleWarning, 4172, 4173, inserts);
}

int CCstMessage_29::Show() { return ShowBox(kStyleWarning, 4018, 4019, {F(), Decimal(number_)}); }

namespace {

// F and the text, then one line per pair.
CMessage PairListBox(CMessage box, UINT title, UINT body,
                     const std::vector<std::u16string>& inserts, const MessagePairs& pairs,
                     const std::function<bool(CMessage*, const MessagePair&)>& line) {
  // The box comes in by value and is returned unshown, so a caller can append more after the pairs
  // or show it at once.
  box.SetCaptionById(title);
  box.AppendText(body, inserts);
  for (const MessagePair& pair : pairs) line(&box, pair);
  return box;
}

}  // namespace

bool CCstMessage_59::ShowFor(const MessagePairs& pairs) {
  CMessage box = PairListBox(MakeBox(kStyleOkCancel), 4139, 4140, {F(), text_}, pairs,
                             [this](CMessage* b, const MessagePair& p) {
                               return AppendLine(b, p.feature.c_str(), p.option.c_str());
                             });
  // This part has to follow the pairs, which is why the box is kept in a variable here and not
  // shown directly on the returned value.
  box.AppendText(4141, {text_});
  return IsAccepted(box.Show());
}

bool CCstMessage_60::ShowFor(const MessagePairs& pairs) {
  PairListBox(MakeBox(kStyleWarning), 4142, 4143, {F(), text_}, pairs,
              [this](CMessage* b, const MessagePair& p) { return AppendLine(b, p.feature.c_str(), p.option.c_str()); })
      .Show();
  // The box only informs, so its answer is dropped and the caller goes on in each case.
  return true;
}

bool CCstMessage_61::ShowFor(const MessagePairs& pairs) {
  PairListBox(MakeBox(kStyleWarning), 4146, 4147, {F(), text_}, pairs,
              [this](CMessage* b, const MessagePair& p) { return AppendLine(b, p.feature.c_str(), p.option.c_str()); })
      .Show();
  return true;
}

int CCstMessage_36::Show() {
  std::u16string value;
  GetDataMgr()->GetOptionW(feature_.c_str(), &value);
  // Goes through the virtual ShowWith, so a derived class that overrides it also changes what Show
  // displays.
  return ShowWith(value);
}

bool CCstMessage_42_forNullDocName::ShowWith(UINT textId, const char* feature) {
  // Both labels are looked up by control name, because one feature can carry a separate text for
  // each control that shows it.
  auto variant = [this](const char* name, const char* key) { return FeatureTextForKey(name, key); };
  CMessage box = MakeBox(kStyleWarning);
  box.SetCaptionById(4038);
  box.AppendText(4039, {LoadText(this, textId), variant(feature, "CMB_D005_RetrieveDocType")});
  box.AppendText(kItemLineId, {variant("RetrieveDocName", "EDT_D005_RetrieveDocName"), LoadText(this, 4042)});
  return IsAccepted(box.Show());
}

bool CCstMessage_42_forNullMailboxNumber::ShowWith(const char* feature, const char* option) {
  std::vector<std::u16string> trigger;
  if (!GetItemTexts(feature, option, &trigger)) return false;
  CMessage box = MakeBox(kStyleWarning);
  box.SetCaptionById(4038);
  box.AppendText(4039, trigger);
  std::u16string mailbox;
  GetFeatureText("MailboxNumber", &mailbox);
  box.AppendText(kItemLineId, {mailbox, LoadText(this, 4041)});
  return IsAccepted(box.Show());
}

int CCstMessage_48::Show() {
  std::u16string min, max;
  GetLengthLimits("FormFolder", &min, &max);
  std::vector<std::string> formName;
  GetDataMgr()->GetFeatureAttribute("FormName", "*MaxLength:", &formName);
  // The third insert is half of the folder's maximum. The check for an empty list keeps front()
  // from being called without an element; the fourth insert is then empty.
  return ShowBox(kStyleWarning, 4069, 4070,
                 {min, max, Part(max, 2), formName.empty() ? u"" : Utf8ToWString(formName.front())});
}

int CCstMessage_55::ShowWith(const char* feature, LONG number) {
  std::u16string text, min, max;
  GetFeatureText(feature, &text);
  // GetLengthLimits fills both bounds, but this body takes only the maximum, after the label and
  // the number.
  GetLengthLimits(feature, &min, &max);
  return ShowBox(kStyleWarning, 4026, 4027, {text, Decimal(number), max});
}

int CCstMessage_86::ShowWith(const char* feature, const std::u16string& first, const std::u16string& second) {
  std::u16string text;
  GetFeatureText(feature, &text);
  CMessage box = MakeBox(kStyleWarning);
  box.SetCaptionById(4097);
  box.AppendText(4098, {text});
  // Both inserts come ready from the caller and are not looked up.
  box.AppendText(kItemLineId, {first, second});
  return box.Show();
}

int CCstMessage_96::ShowWith(const char* feature) {
  std::u16string text, min, max;
  GetFeatureText(feature, &text);
  GetLengthLimits(feature, &min, &max);
  return ShowBox(kStyleWarning, 4095, 4096, {text, max});
}

}  // namespace Qvpf
