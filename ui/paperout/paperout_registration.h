#pragma once
// The paper/output tab's classes made by name: the mixed paper sizes dialog
// and its texts, the summaries, pictures and buttons of the tab.
namespace Qvpf {

void RegisterPaperOutputClasses();

}  // namespace Qvpf
