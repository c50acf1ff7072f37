#pragma once
// Works a script's steps on an open property sheet and on the modal
// dialogs its controls open, and keeps the journal of what the user saw:
// message boxes with the buttons they returned, the menus shown, the file,
// colour and font dialogs with their set-up (each also snapped as
// file-N, color-N or font-N) and the layout check's findings on every
// snapshot. A menu that no menu step waits for is dismissed; a common
// dialog that no step answers is cancelled.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui_script.h"
#include "velwin/win_types.h"

namespace velui_run {

class SheetDriver {
 public:
  // Snapshots go to `out`. Installs the message-box policy, the modal
  // dialogs' and the menus' hooks for its lifetime.
  SheetDriver(std::vector<Step> steps, std::filesystem::path out);
  ~SheetDriver();
  SheetDriver(const SheetDriver&) = delete;
  SheetDriver& operator=(const SheetDriver&) = delete;

  // Works steps until one closes the sheet, the script ends or a step fails.
  void DriveSheet(HWND sheet);
  // For a host with no sheet of its own (a print job): a message box or a
  // common dialog that comes takes the script's next answer steps (answer,
  // file, color, font, wait) when none is queued; the modal dialogs it
  // opens are worked as on a sheet.
  void AnswerFromScript() { pull_answers_ = true; }

  // The first step that failed ("line 4: ..."), empty when none did.
  const std::string& Error() const { return error_; }
  const std::vector<std::string>& Journal() const { return journal_; }
  // Steps left unworked when the sheet closed.
  size_t StepsLeft() const { return steps_.size() - next_; }

 private:
  // Works steps on `front` (the sheet, or a modal dialog) until it closes.
  void Drive(HWND front, bool sheet);
  void DriveDialog(HWND dialog);
  // One step; false (error_ set) when it could not be done.
  bool Work(const Step& step, HWND front, bool sheet);
  HWND Control(HWND front, bool sheet, int id) const;
  bool Fail(const Step& step, const std::string& what);
  int AnswerBox(const std::u16string& caption, const std::u16string& text, unsigned type);
  void RecordMenu(HWND window, HMENU menu);
  // The menu step's entry picked in the open menu (its text for the
  // journal), or the step failed and the menu is dismissed.
  bool PickEntry(const Step& step, HWND window, HMENU menu, std::string* picked);

  std::vector<Step> steps_;
  size_t next_ = 0;
  std::filesystem::path out_;
  std::deque<int> answers_;
  std::vector<std::string> journal_;
  std::string error_;
  const Step* picking_ = nullptr;  // the menu step whose menu is awaited

  // The common dialogs: answered by the file, color and font steps.
  void InstallDialogPolicies();
  // NAME.png and NAME.txt of the window, the layout check's findings in
  // the journal; false when a file could not be written.
  bool Snap(HWND window, const std::string& name);
  std::string SnapDialog(HWND window, const char* kind);
  std::deque<const Step*> file_answers_, color_answers_, font_answers_;
  bool pull_answers_ = false;
  // With pull_answers_: queues the script's next steps while they answer
  // something to come.
  void PullAnswers();
  int dialogs_snapped_ = 0;
};

}  // namespace velui_run
