#include "secure_print_entry.h"

#include "coredriver/ui/ui_core.h"
#include "user_changes.h"
#include "velwin/prompt_answers.h"

namespace velprint {

void GiveSecurePrintEntry(velctl::PrinterSession& session, const std::string& passcode) {
  std::string user;
  if (session.Data().GetOption("SecurePrintUserID", &user) != S_OK) user.clear();
  // The dialog's passcode box takes only what the feature allows.
  if (!passcode.empty()) velctl::CheckNames(session.Data(), {{velctl::kPasscodeFeature, passcode}});
  // Only the document events carry a passcode to the job: without them a
  // secure-print job would be held with none.
  std::string type;
  const bool secure = session.Data().GetOption("JobType", &type) == S_OK && type == "SecurePrint";
  if ((secure || !passcode.empty()) && !velwin::coredriver::UiCore::Load(session.Printer()))
    throw velctl::Failure("the printer's driver has no UI plug-in, whose document events carry a secure-print "
                          "passcode to the job, so no secure-print job can be printed on it; nothing was printed");
  if (user.empty() && passcode.empty()) return;
  velwin::prompts::SetAnswer(velwin::prompts::kSecurePrintEntry, {user, passcode});
}

}  // namespace velprint
