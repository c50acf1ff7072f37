#pragma once
// What the rest of the layer asks of the message boxes.

namespace velwin::msgbox {

// Whether a host or test answers the boxes (a policy is set).
bool Answered();

}  // namespace velwin::msgbox
