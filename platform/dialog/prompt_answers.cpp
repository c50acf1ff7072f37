/*
 * Keeps one process-wide table of answers keyed by prompt, guarded by a lock; setting a prompt
 * again replaces its values, and a lookup returns a copy.
 */
#include "velwin/prompt_answers.h"

#include <map>
#include <mutex>

namespace velwin::prompts {
namespace {

struct Answers {
  std::mutex lock;
  std::map<std::string, std::vector<std::string>, std::less<>> values;
};

Answers& State() {
  static Answers answers;
  return answers;
}

}  // namespace

void SetAnswer(std::string_view prompt, std::vector<std::string> values) {
  Answers& a = State();
  std::lock_guard<std::mutex> guard(a.lock);
  a.values[std::string(prompt)] = std::move(values);
}

std::optional<std::vector<std::string>> Answer(std::string_view prompt) {
  Answers& a = State();
  std::lock_guard<std::mutex> guard(a.lock);
  const auto it = a.values.find(prompt);
  // A prompt that was never set gives nullopt; one set to an empty list gives an empty vector.
  if (it == a.values.end()) return std::nullopt;
  return it->second;
}

void ClearAnswers() {
  Answers& a = State();
  std::lock_guard<std::mutex> guard(a.lock);
  a.values.clear();
}

}  // namespace velwin::prompts
