/*
 * Builds the boxes whose text depends on feature and option pairs or on form limits. The flow is
 * alike throughout: resolve the trigger's texts where they are needed, make a box, set its
 * caption, append body and lines in display order, then show it. Display is virtual, so
 * CCstMessage_08_WithCheck changes how the box is presented while ShowWith keeps composing it.
 */
#include "constraint/message/numbered.h"

#include <cstdlib>
#include <set>

#include "description/customize/customize.h"
#include "description/driver/printer_data.h"
#include "description/system/platform_queries.h"
#include "description/text/string_convert.h"

namespace Qvpf {

bool CCstMessage_07::ShowConflicts(const char* feature, const char* option, const MessagePairs& pairs) {
  std::vector<std::u16string> trigger;
  // A trigger without texts, such as a hidden feature, returns false with no box, so false need
  // not mean that the user refused.
  if (!GetItemTexts(feature, option, &trigger)) return false;
  CMessage box = MakeBox(kStyleWarning);
  box.SetCaptionById(4011);
  box.AppendText(4012, trigger);
  std::set<std::string> seen;
  for (const MessagePair& pair : pairs) {
    // Insertion fails for a feature already seen: after Duplex/Long, Duplex/Off adds no line.
    if (!seen.insert(pair.feature).second) continue;
    AppendLine(&box, pair.feature.c_str(), pair.option.c_str());
  }
  return IsAccepted(box.Show());
}

bool CCstMessage_08::ShowWith(const char* feature, const char* option, const MessagePairs& first,
                              const MessagePairs& second) {
  std::vector<std::u16string> trigger;
  if (!GetItemTexts(feature, option, &trigger)) return false;
  CMessage box = MakeBox(style_);
  box.SetCaptionById(4013);
  box.AppendText(4014, trigger);
  // Compared by feature alone, so own pairs are skipped whatever their option. The feature must
  // not be null.
  const std::string_view own(feature);
  for (const MessagePair& pair : first) {
    if (pair.feature != own) AppendLine(&box, pair.feature.c_str(), pair.option.c_str());
  }
  box.AppendText(4015, {});
  for (const MessagePair& pair : second) {
    if (pair.feature != own) AppendLine(&box, pair.feature.c_str(), pair.option.c_str());
  }
  if (!IsWindowsVistaOrLater()) box.AppendString(u"\n\n", {});
  return IsAccepted(Display(&box));
}

int CCstMessage_08_WithCheck::Display(CMessage* box) {
  std::u16string printerId;
  // The printer ID names the stored choice; without one the question cannot be silenced, so the
  // plain box is used.
  if (!GetOrCreatePrinterId(GetDataMgr()->GetPrinter(), &printerId)) return box->Show();
  CCustomizeInfo customize(GetDataMgr()->GetDeviceModelMgr());
  if (customize.IsLockedToOption("WarningDisplaying", "Show")) return box->Show();
  return box->ShowWithCheck(IDOK, printerId);
}

void CCstMessage_08_WithCheck::GetFeatureText(const char* feature, std::u16string* text) {
  CCstMessage::GetFeatureText(std::string_view(feature) == "wmName" ? "Watermark" : feature, text);
}

int CCstMessage_16::Show() { return ShowWith(4127, 4128, pairs_); }

int CCstMessage_16::ShowWith(UINT title, UINT text, const MessagePairs& pairs) {
  CMessage box = MakeBox(kStyleWarning);
  box.SetCaptionById(title);
  box.AppendText(text, {});
  for (const MessagePair& pair : pairs) AppendLine(&box, pair.feature.c_str(), pair.option.c_str());
  return box.Show();
}

bool CCstMessage_16::ShowConflicts(const char* feature, const char* option, const MessagePairs& pairs) {
  CMessage box = MakeBox(kStyleWarning);
  box.SetCaptionById(4127);
  box.AppendText(4128, {});
  const std::string_view f(feature);
  // A view cannot be built from null, so a null option counts as empty.
  const std::string_view o(option == nullptr ? "" : option);
  for (const MessagePair& pair : pairs) {
    // Feature and option must both match to be skipped; for trigger Duplex/Long, Duplex/Off is
    // still listed.
    if (pair.feature != f || pair.option != o) AppendLine(&box, pair.feature.c_str(), pair.option.c_str());
  }
  box.Show();
  return true;
}

void CCstMessage_16::GetFeatureText(const char* feature, std::u16string* text) {
  CCstMessage::GetFeatureText(std::string_view(feature) == "wmName" ? "Watermark" : feature, text);
}

namespace {

// A description limit read as a signed number and written back as decimal.
std::u16string FormLimit(IMessageDataMgr* dataMgr, const char* keyword) {
  std::string value;
  dataMgr->GetDescriptionString(keyword, &value);
  // strtol stops at the first non-digit and gives 0 for an empty value, so "30" stays "30" and ""
  // becomes "0".
  return Utf8ToWString(IntToString(static_cast<LONG>(std::strtol(value.c_str(), nullptr, 10))));
}

}  // namespace

bool CCstMessage_99::ShowConflicts(const char*, const char*, const MessagePairs&) {
  CMessage box = MakeBox(kStyleOkCancel);
  box.SetCaptionById(4079);
  box.AppendText(4080, {FormLimit(GetDataMgr(), "*MaxCommonForm:")});
  return IsAccepted(box.Show());
}

bool CCstMessage_100::ShowConflicts(const char*, const char*, const MessagePairs&) {
  std::string share;
  // Without a readable sharing setting no limit can be chosen. Any value other than "Off" selects
  // the common one.
  if (FAILED(GetDataMgr()->GetOption("ShareCustomForm", &share))) return false;
  const char* keyword = share == "Off" ? "*MaxLocalForm:" : "*MaxCommonForm:";
  CMessage box = MakeBox(kStyleWarning);
  box.SetCaptionById(4081);
  box.AppendText(4082, {FormLimit(GetDataMgr(), keyword)});
  // The answer is ignored: this box only informs.
  box.Show();
  return true;
}

}  // namespace Qvpf
