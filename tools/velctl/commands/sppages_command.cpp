/*
 * Lists, adds and removes special pages by taking the dialogs' steps on the same data and list
 * model. SpecialPages loads the preferences, refreshes the constraint manager and reads the stored
 * summary into the model before it runs one action. An action that changes the model passes
 * through Store, which writes the summary, runs the rules and saves, and then prints the new list.
 * The list model and the constraint manager are both obtained for the session's data manager and
 * are released once the action returns.
 */
#include "commands/sppages_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "cli/text_fields.h"
#include "page_ranges.h"
#include "printer_session.h"
#include "commands/settings_commands.h"
#include "sp_constraint_mgr.h"
#include "sp_constraint_rules.h"
#include "sp_dialog_steps.h"
#include "sp_list_model.h"
#include "user_changes.h"
#include "velwin/utf.h"

namespace velctl {
namespace {

using Usage = velcli::UsageError;

const char* KindWord(int kind) {
  switch (kind) {
    case Qvpf::kSPFrontCover: return "front-cover";
    case Qvpf::kSPBackCover: return "back-cover";
    case Qvpf::kSPInsert: return "insert";
    case Qvpf::kSPException: return "exception";
    default: return "?";
  }
}

// Gives the attribute's first value as a number, or `fallback` when the attribute is missing or
// has no values. atoi makes 0 of text that does not begin with a number.
int AttributeNumber(Qvpf::CDataMgr& data, const std::string& feature, const char* keyword, int fallback) {
  std::vector<std::string> values;
  if (data.GetFeatureAttribute(feature, keyword, &values) != S_OK || values.empty()) return fallback;
  return std::atoi(values.front().c_str());
}

// The settings a dialog's controls would take: options from their lists,
// page lists through the page box's check, other texts as typed.
void ApplySettings(PrinterSession& session, const Changes& pairs) {
  Qvpf::CDataMgr& data = session.Data();
  std::vector<std::string> features;
  data.EnumFeatures(&features);
  // Pairs are applied in the order given and the first bad one throws, with those before it
  // already set. Add relies on its catch block to cancel the dialog then.
  for (const auto& [feature, value] : pairs) {
    if (std::find(features.begin(), features.end(), feature) == features.end())
      throw Failure("no feature " + velcli::Escaped(feature));
    std::vector<std::string> options;
    data.EnumOptions(feature, &options, 0);
    // A listed feature takes only an exact match, case included; one without a list skips this
    // check.
    if (!options.empty() && std::find(options.begin(), options.end(), value) == options.end())
      throw Failure(velcli::Escaped(feature) + " has no option " + velcli::Escaped(value));
    if (feature == "InsertPages" || feature == "ExceptionPages") {
      const int code = Qvpf::CheckPageText(value, AttributeNumber(data, feature, "*MinValue:", 0),
                                           AttributeNumber(data, feature, "*MaxValue:", 0));
      // Indexed by the code of CheckPageText, so the texts must stay in the order of its codes.
      static const char* const kWhy[] = {"", "holds characters other than digits, '-', ',' and spaces",
                                         "names no page", "names a page outside the printer's range",
                                         "has a range that ends before it starts",
                                         "has more than one open range between two commas"};
      if (code != Qvpf::kPageTextValid)
        throw Failure(feature + " " + velcli::Escaped(value) + " " + kWhy[code]);
    }
    // A feature without options is set directly. One with options goes through ApplyOptionFor and
    // the session's handler, where the printer's constraints can refuse the choice.
    if (options.empty()) {
      if (data.SetOption(feature, value) != S_OK) throw Failure(velcli::Escaped(feature) + " cannot be set");
    } else if (!data.ApplyOptionFor(feature, value, &session.Handler(), nullptr)) {
      throw Failure(feature + "=" + value + " is refused by the printer's constraints");
    }
  }
}

// Numbers the pages from 1 in the model's order, and Remove takes these same numbers. Removing
// page 2 of 4 turns 3 and 4 into 2 and 3, so the list is printed again after a change.
void PrintList(PrinterSession& session, Qvpf::CSP_ListViewDisplayInfo& model) {
  Qvpf::CDataMgr& data = session.Data();
  int index = 1;
  for (const auto& e : model.Elements()) {
    std::string pages = velwin::ToUtf8(e->GetPagesText(&data));
    std::printf("%d %s %s: size %s, colour %s, type %s", index++, KindWord(e->GetKind()), pages.c_str(),
                e->GetPaperSize().c_str(), e->GetPaperColor().c_str(), e->GetPaperType().c_str());
    // The measures are tenths of a millimetre: 2100x2970 stands for 210 by 297 mm.
    if (e->GetPaperSize() == "SpecifySize")
      std::printf(" %dx%d (0.1 mm)", e->GetCustomWidth(), e->GetCustomLength());
    switch (e->GetKind()) {
      case Qvpf::kSPFrontCover:
      case Qvpf::kSPBackCover:
        std::printf(", covers %s, printing %s, inserter %s", e->GetCoverOptions().c_str(),
                    e->GetCoverPrintingOptions().c_str(), e->GetTray8Inserter().c_str());
        break;
      case Qvpf::kSPInsert:
        std::printf(", %d sheet(s), inserter %s", e->GetQuantity(), e->GetTray8Inserter().c_str());
        break;
      default:
        std::printf(", duplex %s", e->GetExceptionDuplex().c_str());
    }
    std::printf("\n");
  }
  if (model.Elements().empty()) std::printf("no special pages\n");
}

// Leaving the special-pages page: the rules run, then the list and the
// items are kept with the printing preferences.
void Store(PrinterSession& session, Qvpf::CSP_ListViewDisplayInfo& model) {
  Qvpf::CDataMgr& data = session.Data();
  // The summary is written first so that the rules run on data holding the new list; the save
  // comes last so that it covers what both steps have written.
  if (!Qvpf::StoreSummary(&data, &model)) throw Failure("the special pages could not be stored");
  Qvpf::CSPConstraintRules(&data).Run();
  std::vector<std::string> marked;
  for (const auto& item : Qvpf::SpecialPagesRuleItems()) {
    std::string value;
    if (data.GetOption(item, &value) == S_OK && value == "True") marked.push_back(item);
  }
  if (!marked.empty()) {
    std::printf("rule items set:");
    for (const auto& item : marked) std::printf(" %s", item.c_str());
    std::printf("\n");
  }
  // No changed features are passed, so SaveSettings prints just its "saved" line and the list it
  // answers is empty.
  SaveSettings(session, SaveTarget{"preferences", ""});
}

// The word picks both the dialog and the open mode, which have to belong together. There are three
// ends: unchanged covers return 0 with nothing saved, a refused confirmation throws, and kSPDone
// goes on to store and print.
int Add(PrinterSession& session, Qvpf::CSP_ListViewDisplayInfo& model, const std::string& what,
        const Changes& pairs) {
  Qvpf::CDataMgr& data = session.Data();
  Qvpf::SPDialog dialog;
  int mode;
  if (what == "cover" || what == "covers") {
    dialog = Qvpf::SPDialog::kCovers;
    mode = Qvpf::kSPOpenAddCovers;
  } else if (what == "insert" || what == "inserts") {
    dialog = Qvpf::SPDialog::kInserts;
    mode = Qvpf::kSPOpenAddInserts;
  } else if (what == "exception" || what == "exceptions") {
    dialog = Qvpf::SPDialog::kExceptions;
    mode = Qvpf::kSPOpenAddExceptions;
  } else {
    throw Usage("add takes cover, insert or exception, not " + what);
  }
  // The page's add button: nothing selected, the dialog's mode set.
  for (auto& e : model.Elements()) e->SetState(0);
  model.SetOpenMode(mode);
  Qvpf::OpenAddDialog(&data, &model, dialog);
  // An open dialog must be either confirmed or cancelled, so each exception cancels it here and is
  // then passed on unchanged for its message.
  try {
    ApplySettings(session, pairs);
  } catch (...) {
    Qvpf::CancelAddDialog(&data, dialog);
    throw;
  }
  std::string limit;
  const int result = Qvpf::ConfirmAddDialog(&data, &model, dialog, &limit);
  // Reset ahead of the result checks, so that no return or throw below leaves the model in an add
  // mode.
  model.SetOpenMode(Qvpf::kSPOpenNone);
  if (result == Qvpf::kSPCoversUnchanged) {
    std::printf("the covers are unchanged\n");
    return 0;
  }
  if (result != Qvpf::kSPDone) {
    // A filled `limit` names what was exceeded; without it the message can only give the result
    // code.
    if (!limit.empty())
      throw Failure("not added: " + limit + " would pass the limit of 250 or name a page the printer cannot hold");
    throw Failure("not added: the pages name no page the printer can hold (code " + std::to_string(result) + ")");
  }
  model.SetLastAction(mode);
  Store(session, model);
  PrintList(session, model);
  return 0;
}

int Remove(PrinterSession& session, Qvpf::CSP_ListViewDisplayInfo& model, const std::vector<std::string>& which) {
  if (which.empty()) throw Usage("remove needs the numbers of the special pages (as list shows them) or all");
  Qvpf::CDataMgr& data = session.Data();
  bool removed = false;
  if (which.size() == 1 && which[0] == "all") {
    removed = model.DeleteAllAndSync(&data);
  } else {
    // Words are all checked before a page is marked, so one bad number leaves the list as it was.
    // The set makes a number given twice count once.
    std::set<long> numbers;
    for (const auto& word : which) {
      char* end = nullptr;
      const long n = std::strtol(word.c_str(), &end, 10);
      // strtol stops at the first character it cannot use, so `*end` catches "3x". With 4 pages, 0
      // and 5 are refused as well, and a number too large for long comes back as LONG_MAX and
      // fails the upper bound.
      if (word.empty() || *end || n < 1 || n > static_cast<long>(model.Elements().size()))
        throw Usage("no special page " + velcli::Escaped(word) + " (list shows their numbers)");
      numbers.insert(n);
    }
    long index = 1;
    // Pages not named are set to 0, which clears an older selection that DeleteSelectedAndSync
    // would otherwise take along. "remove 1 3" marks the first and third page.
    for (auto& e : model.Elements()) e->SetState(numbers.count(index++) ? Qvpf::kSPSelected : 0);
    removed = model.DeleteSelectedAndSync(&data);
  }
  // Returns before Store, so a removal that changed nothing saves nothing.
  if (!removed) {
    std::printf("no special pages to remove\n");
    return 0;
  }
  Store(session, model);
  PrintList(session, model);
  return 0;
}

}  // namespace

int SpecialPages(const velcli::Invocation& in) {
  const std::string& action = in.Arg(1);
  const std::vector<std::string> rest(in.Args().begin() + 2, in.Args().end());
  PrinterSession session(in.Arg(0));
  Qvpf::CDataMgr& data = session.Data();
  OpenPreferences(session);
  Qvpf::CSP_ListViewDisplayInfo& model = *Qvpf::CSP_ListViewDisplayInfo::GetInstance(&data, 0);
  // Entering the special-pages page.
  Qvpf::CSPConstraintMgr::GetInstance(&data)->Refresh(&data);
  // Read after OpenPreferences, so that the model starts from the list kept in the user's
  // preferences.
  model.ReadSummary(&data);
  int result = 0;
  if (action == "list") {
    if (!rest.empty()) throw Usage("list takes no more words");
    PrintList(session, model);
  } else if (action == "add") {
    if (rest.empty()) throw Usage("add needs cover, insert or exception");
    // The first word names the kind and the others are the settings: "insert InsertPages=3" gives
    // the kind "insert" and one pair.
    result = Add(session, model, rest[0], ParseChanges({rest.begin() + 1, rest.end()}));
  } else if (action == "remove") {
    result = Remove(session, model, rest);
  } else {
    throw Usage("specialpages takes list, add or remove, not " + action);
  }
  // Both instances were obtained with this data manager, so they are released while the session
  // that holds it still exists.
  Qvpf::CSP_ListViewDisplayInfo::ReleaseInstances(&data);
  Qvpf::CSPConstraintMgr::ReleaseInstance(&data);
  return result;
}

}  // namespace velctl
