#include "display_state.h"

namespace Qvpf {

DisplayState FeatureDisplayState(int constraintState, DisplayState previous) {
  switch (constraintState) {
    case 0:
    case 7: return kDisplayNormal;
    case 8: return kDisplayChecked;
    case 9: return kDisplayDisabled;
    case 10: return kDisplayHidden;
    case 11: return kDisplayReadOnly;
    default: return previous;
  }
}

DisplayState OptionDisplayState(int constraintState, DisplayState previous, bool warnings, bool locked) {
  switch (constraintState) {
    case 1: return 1;
    case 2: return warnings ? 2 : 1;
    case 3: return warnings ? 3 : 1;
    case 4: return 3;
    case 5: return warnings ? 4 : 5;
    case 6: return 6;
    case 7: return 0;
    case 9: return kDisplayDisabled;
    // The option the customisation locks the feature to stays listed.
    case 10: return locked ? previous : kDisplayHidden;
    default: return previous;
  }
}

}  // namespace Qvpf
