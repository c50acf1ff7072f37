#pragma once
// Pictures compared with a reviewed reference within a stated tolerance:
// both files are decoded by cairo, not by the code that wrote them.
#include <filesystem>
#include <string>

#include "velwin/win_types.h"

namespace velwin::testing {

// True when the two PNG files have the same size and at most max_pixels
// pixels differ, none of them by more than max_delta in any channel;
// otherwise false with the reason in *why.
bool PngMatches(const std::filesystem::path& got, const std::filesystem::path& reference, int max_pixels,
                int max_delta, std::string* why);

// With VEL_UPDATE_REFERENCES set, copies the new picture over the reference
// (for a person to review before it is committed).
void UpdateReferenceIfAsked(const std::filesystem::path& got, const std::filesystem::path& reference);

// A window tree's snapshot against its reference the same way: written to
// a temporary file (copied over the reference when asked), compared, and
// removed again.
bool SnapshotMatches(HWND window, const std::filesystem::path& reference, int max_pixels, int max_delta,
                     std::string* why);

}  // namespace velwin::testing
