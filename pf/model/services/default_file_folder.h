#pragma once
// The folder the file dialogs of the model open first.
#include <string>

namespace Qvpf {

struct FeatureResourceRef;

// The common documents folder, then "\" and the model's string 20836, then
// "\" and the reference's string; each text only when it is not empty.
// Nothing is made on disk beyond what the system keeps.
std::u16string GetDefaultFileFolder(const FeatureResourceRef& reference);

}  // namespace Qvpf
