/*
 * Composes message boxes from text parts, supplies the feature and option texts they show, and
 * creates the message object for a given name or action kind. A creator passes its data manager,
 * string module and owner window to the message, which hands them on to each box it makes. A box
 * only collects patterns and inserts until it is shown, when ComposeText joins them. GetItemTexts
 * decides whether a pair is named at all, and AppendLine relies on it.
 */
#include "constraint/message/message.h"

#include <algorithm>
#include <new>

#include "constraint/message/numbered.h"
#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "velwin/msgbox.h"

namespace Qvpf {

CMessage::CMessage(IMessageDataMgr* dataMgr, std::u16string stringModule, HWND owner, UINT style)
    : dataMgr_(dataMgr), stringModule_(std::move(stringModule)), owner_(owner), style_(style) {}

void CMessage::SetCaption(const std::u16string& text) { caption_ = text; }

void CMessage::SetCaptionById(UINT id) {
  std::u16string text;
  if (dataMgr_ != nullptr && dataMgr_->LoadString(stringModule_, id, &text)) caption_ = text;
}

void CMessage::AppendString(const std::u16string& pattern, const std::vector<std::u16string>& inserts) {
  parts_.push_back({pattern, inserts});
}

void CMessage::AppendText(UINT id, const std::vector<std::u16string>& inserts) {
  std::u16string text;
  if (dataMgr_ != nullptr) dataMgr_->LoadString(stringModule_, id, &text);
  // The part is added even if no text was loaded; an empty pattern then adds nothing to the
  // message.
  parts_.push_back({std::move(text), inserts});
}

// Parts are joined in the order they were appended, with no separator, so line breaks have to be
// in the patterns. The pattern "%1: %2?" with Duplex and Long edge gives "Duplex: Long edge?".
std::u16string CMessage::ComposeText() const {
  std::u16string out;
  for (const MessagePart& part : parts_) {
    // Without inserts the pattern is taken literally, so a percent sign in it stays as it is.
    if (part.inserts.empty()) {
      out += part.pattern;
      continue;
    }
    // The patterns come from resource libraries: the counted form refuses a
    // pattern naming more inserts than there are, and that part stays empty.
    std::vector<DWORD_PTR> args;
    args.reserve(part.inserts.size());
    // The arguments point into the inserts held by the part, which has to stay unchanged until the
    // formatting is done.
    for (const std::u16string& insert : part.inserts) args.push_back(reinterpret_cast<DWORD_PTR>(insert.c_str()));
    std::u16string formatted;
    if (velwin::FormatMessageArgs(part.pattern, args, &formatted)) out += formatted;
  }
  return out;
}

int CMessage::Show() {
  const std::u16string text = ComposeText();
  return MessageBoxW(owner_, reinterpret_cast<LPCWSTR>(text.c_str()), reinterpret_cast<LPCWSTR>(caption_.c_str()),
                     style_);
}

// Once the user has ticked the check, the shell function returns defaultResult without showing a
// box. The choice is stored under valueName, so messages that share a name also share the answer.
int CMessage::ShowWithCheck(int defaultResult, const std::u16string& valueName) {
  const std::u16string text = ComposeText() + u"\n";
  return SHMessageBoxCheckW(owner_, reinterpret_cast<LPCWSTR>(text.c_str()),
                            reinterpret_cast<LPCWSTR>(caption_.c_str()), style_, defaultResult,
                            reinterpret_cast<LPCWSTR>(valueName.c_str()));
}

// The base lets the change go ahead without asking. Its Show differs: it answers 0, which
// IsAccepted does not count as accepting.
bool CCstMessage::ShowFor(const MessagePairs&) { return true; }

bool CCstMessage::ShowConflicts(const char*, const char*, const MessagePairs&) { return true; }

void CCstMessage::GetFeatureText(const char* feature, std::u16string* text) {
  *text = FeatureTextForKey(feature, "");
}

std::u16string CCstMessage::FeatureTextForKey(const char* feature, const char* key) {
  std::u16string name;
  if (dataMgr_ != nullptr) dataMgr_->GetFeatureDisplayName(feature, &name);
  // The variant is picked from the full text first, and mnemonics are removed only from the chosen
  // one.
  return RemoveMnemonics(SelectMessageVariant(key, name));
}

// Appends two texts, feature then option, or nothing at all when it returns false. That order is
// the one the inserts of kItemLineId expect.
bool CCstMessage::GetItemTexts(const char* feature, const char* option, std::vector<std::u16string>* texts) {
  std::u16string featureText;
  GetFeatureText(feature, &featureText);
  featureText = GetMessageHead(featureText);
  if (featureText.empty()) return false;

  std::vector<std::string> hidden;
  // If the macro cannot be expanded, no feature counts as hidden.
  if (dataMgr_->ExpandMacro("@CM_NoConstraintMessageFeatures", "", &hidden) &&
      std::find(hidden.begin(), hidden.end(), std::string(feature)) != hidden.end()) {
    return false;
  }

  const std::string_view name(feature);
  const bool emptyOption = option == nullptr || *option == '\0';
  std::u16string optionText;
  if (name == "wmName") {
    if (!emptyOption) {
      // The text is the current setting, not the option passed in, which here only tells whether
      // there is a watermark.
      dataMgr_->GetOptionW("wmName", &optionText);
    } else {
      dataMgr_->GetOptionDisplayName("Watermark", "None", &optionText);
    }
  } else if (name == "HFUserNamePosition" || name == "HFUserIDPosition" || name == "HFDocNamePosition" ||
             name == "HFPageNumberPosition" || name == "HFDatePosition" || name == "HFTimePosition") {
    if (!emptyOption) {
      dataMgr_->GetOptionDisplayName(feature, option, &optionText);
    } else {
      // An empty position is worded with the "Off" text of HFUserIDToPrint, for all six position
      // features alike.
      dataMgr_->GetOptionDisplayName("HFUserIDToPrint", "Off", &optionText);
    }
  } else if (name == "HFFont") {
    // The option is shown as it is, converted from UTF-8, with no display name looked up.
    optionText = Utf8ToWString(emptyOption ? "" : option);
  } else {
    dataMgr_->GetOptionDisplayName(feature, emptyOption ? "" : option, &optionText);
  }
  // An empty option text is no failure: the line is still listed, with just the feature named.
  optionText = RemoveMnemonics(SelectMessageVariant("", optionText));
  texts->push_back(RemoveMnemonics(featureText));
  texts->push_back(std::move(optionText));
  return true;
}

bool CCstMessage::GetLengthLimits(const char* feature, std::u16string* minimum, std::u16string* maximum) {
  std::vector<std::string> values;
  dataMgr_->GetFeatureAttribute(feature, "*MinLength:", &values);
  *minimum = values.empty() ? u"0" : Utf8ToWString(values.front());
  // Values are appended, so without this the front would still be the minimum: limits of 4 and 8
  // would come out as 4 and 4.
  values.clear();
  dataMgr_->GetFeatureAttribute(feature, "*MaxLength:", &values);
  // The minimum has already been written at this point, even though the call fails.
  if (values.empty()) return false;
  *maximum = Utf8ToWString(values.front());
  return true;
}

bool CCstMessage::AppendLine(CMessage* box, const char* feature, const char* option) {
  std::vector<std::u16string> texts;
  if (!GetItemTexts(feature, option, &texts)) return false;
  box->AppendText(kItemLineId, texts);
  return true;
}

// The caller owns the returned message, here and in the Create methods.
CCstMessage* CCstMessageCreator::CreateByName(const std::string& name) {
  if (name == "WARNING_113") return new (std::nothrow) CCstMessage_113(dataMgr_, stringModule_, owner_);
  if (name == "WARNING_115") return new (std::nothrow) CCstMessage_115(dataMgr_, stringModule_, owner_);
  return new (std::nothrow) CCstMessage(dataMgr_, stringModule_, owner_);
}

// Kinds are not the class numbers: 6 makes message 07 and 4 makes message 08. Kinds 3 and 4 ask
// with the same Yes/No style and differ in the class, and kind 2 starts with an empty list of
// pairs.
CCstMessage* CCstMessageCreator::Create(int kind, const std::string&) {
  switch (kind) {
    case 6:
      return new (std::nothrow) CCstMessage_07(dataMgr_, stringModule_, owner_);
    case 4:
      return new (std::nothrow) CCstMessage_08(dataMgr_, stringModule_, owner_, kStyleYesNo);
    case 3:
      return new (std::nothrow) CCstMessage_08_WithCheck(dataMgr_, stringModule_, owner_, kStyleYesNo);
    case 2:
      return new (std::nothrow) CCstMessage_16(dataMgr_, stringModule_, owner_, MessagePairs{});
    default:
      return new (std::nothrow) CCstMessage(dataMgr_, stringModule_, owner_);
  }
}

// The two form names are checked first and win over any kind. CreateByName is inherited unchanged,
// so it does not know them and makes the silent base message.
CCstMessage* CCstMessageCreator_AddCustomForm::Create(int kind, const std::string& name) {
  if (name == "WARNING_99") return new (std::nothrow) CCstMessage_99(dataMgr_, stringModule_, owner_);
  if (name == "WARNING_100") return new (std::nothrow) CCstMessage_100(dataMgr_, stringModule_, owner_);
  return CCstMessageCreator::Create(kind, name);
}

}  // namespace Qvpf
