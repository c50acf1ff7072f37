#pragma once
// The dialogs and message boxes a print job opens, worked by a velui-run
// script as a user would work them: --ui-script SCRIPT [--ui-out DIR].
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velui_run {
class SheetDriver;
}

namespace velprint {

class JobUiScript {
 public:
  // Reads the script (its faults name their line) and installs its
  // answers for the job; snapshots and journal.txt go to `out`.
  JobUiScript(const std::string& script_path, std::filesystem::path out);
  // The fax recipient dialog answered with these numbers (--fax): each
  // typed and added, then OK. Nothing is written; the journal is printed.
  explicit JobUiScript(const std::vector<std::string>& fax_numbers);
  // Writes the journal, also when the job failed (and prints it then).
  ~JobUiScript();
  JobUiScript(const JobUiScript&) = delete;
  JobUiScript& operator=(const JobUiScript&) = delete;

  // After the job: the journal printed; throws velcli::Failure naming the
  // step that failed.
  void Finish();

 private:
  void WriteJournal();
  std::filesystem::path out_;
  std::unique_ptr<velui_run::SheetDriver> driver_;
  bool written_ = false;
  bool finished_ = false;
};

}  // namespace velprint
