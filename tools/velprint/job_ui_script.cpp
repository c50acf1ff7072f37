/*
 * Answers the dialogs of one print job through a SheetDriver and reports its journal. Both
 * constructors install the answers, so the object must exist before printing starts. Finish
 * reports after a spooled job, and the destructor covers one that threw.
 */
#include "job_ui_script.h"

#include <cstdio>
#include <system_error>

#include "cli/command_line.h"
#include "cli/files.h"
#include "fax_recipient_steps.h"
#include "sheet_driver.h"
#include "ui_script.h"

namespace velprint {
namespace {

constexpr size_t kScriptLimit = 1 << 20;

}  // namespace

JobUiScript::JobUiScript(const std::string& script_path, std::filesystem::path out) : out_(std::move(out)) {
  const std::vector<char> text = velcli::ReadWholeFile(script_path, kScriptLimit);
  // Parsed before the folder is made, so a faulty script leaves no new folder behind.
  std::vector<velui_run::Step> steps = velui_run::ParseScript(std::string(text.begin(), text.end()));
  std::error_code error;
  std::filesystem::create_directories(out_, error);
  if (!std::filesystem::is_directory(out_)) throw velcli::Failure("cannot make the folder " + out_.string());
  driver_ = std::make_unique<velui_run::SheetDriver>(std::move(steps), out_);
  driver_->AnswerFromScript();
}

JobUiScript::JobUiScript(const std::vector<std::string>& fax_numbers) {
  // Makes WriteJournal do nothing, as this job has no output folder.
  written_ = true;
  driver_ = std::make_unique<velui_run::SheetDriver>(FaxRecipientSteps(fax_numbers), std::filesystem::path());
  driver_->AnswerFromScript();
}

JobUiScript::~JobUiScript() {
  // An exception leaving a destructor would end the program, so a journal that cannot be written
  // is passed over here.
  try {
    WriteJournal();
    // What the dialogs said tells why a job that failed was not printed.
    if (!finished_)
      for (const auto& line : driver_->Journal()) std::printf("ui: %s\n", line.c_str());
  } catch (...) {
    // The job's own failure is the one to report.
  }
}

void JobUiScript::WriteJournal() {
  if (written_) return;
  // Set before the write, so a write that fails in Finish is not tried again by the destructor.
  written_ = true;
  std::string text;
  for (const auto& line : driver_->Journal()) text += line + "\n";
  velcli::WriteWholeFile((out_ / "journal.txt").string(), std::span<const char>(text.data(), text.size()));
}

void JobUiScript::Finish() {
  // Set first, so the destructor does not print the journal a second time when a step's error is
  // thrown below.
  finished_ = true;
  WriteJournal();
  for (const auto& line : driver_->Journal()) std::printf("ui: %s\n", line.c_str());
  if (!driver_->Error().empty()) throw velcli::Failure("ui script " + driver_->Error());
  if (driver_->StepsLeft() > 0) std::printf("%zu ui script step(s) were not worked\n", driver_->StepsLeft());
}

}  // namespace velprint
