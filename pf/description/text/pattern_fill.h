#pragma once
// Texts from description and resource files that carry placeholders (the
// custom-size entry, the zoom read-out): only the placeholder the caller
// names is filled, from the inserts given and never past them; any other
// conversion stays text, so a pattern can never make us read what was not
// passed.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Qvps {

// The conversions a caller fills: strings ("%s", "%ls", "%S") or decimal
// numbers ("%d", "%i", "%u"), the numbers already written as text.
enum class PatternInsert { kString, kNumber };

// "%%" is one "%" wherever it stands. A placeholder of the named kind takes
// the next insert; one left over when the inserts run out stays as it is.
// The result holds at most maxChars UTF-16 units and never ends inside a
// surrogate pair.
std::u16string FillPattern(std::u16string_view pattern, PatternInsert kind, std::span<const std::u16string> inserts,
                           size_t maxChars);

}  // namespace Qvps
