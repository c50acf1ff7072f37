#pragma once
// Plays documents into a print target: a drawing script page by page as it
// is read, or a page image band by band. A fault of the document is an
// InputError (its file and line); a call the target refuses a PlayError.
#include <stdexcept>
#include <string>

#include "page_image.h"
#include "print_script.h"
#include "print_target.h"

namespace velprint {

struct PlayError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Lines of a page image handed to the target at once.
inline constexpr int32_t kBandLines = 128;

class DocumentPlayer {
 public:
  explicit DocumentPlayer(IPrintTarget& target) : target_(target) {}
  // Plays the escapes before the first page and every page; the number of
  // pages played.
  int32_t PlayScript(ScriptReader& script, const std::string& name);
  // Plays one page of the image.
  void PlayImage(PageImageReader& image, const std::string& name);

 private:
  void Check(bool ok, const std::string& where, const char* call) const;

  IPrintTarget& target_;
};

// The command's name in the script ("fill", "escape", ...).
const char* CommandName(const CommandData& command);

}  // namespace velprint
