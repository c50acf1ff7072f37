/*
 * Prints the job ticket that CJTKFMaker builds from the session's settings, once the preferences
 * are loaded into it.
 */
#include "commands/jobticket_command.h"

#include <cstdio>
#include <string>

#include "jobticket/jtkf_maker.h"
#include "printer_session.h"
#include "commands/settings_commands.h"

namespace velctl {

int JobTicket(const velcli::Invocation& in) {
  PrinterSession session(in.Arg(0));
  // The special pages are kept with the printing preferences.
  OpenPreferences(session);
  Qvpf::CJTKFMaker maker(&session.Manager());
  std::string ticket;
  maker.MakeHeader(ticket);
  // An empty ticket is the maker's way of saying there is nothing to send.
  if (ticket.empty())
    throw Failure("no job ticket: the settings hold no special pages that the description maps to a ticket");
  std::fwrite(ticket.data(), 1, ticket.size(), stdout);
  std::fputc('\n', stdout);
  // The note goes to standard error, so standard output holds only the ticket.
  if (!maker.IsEnabled())
    std::fprintf(stderr, "note: pfsst_JTKF_SpecialPages is not ON; the driver sends the job header without it\n");
  return 0;
}

}  // namespace velctl
