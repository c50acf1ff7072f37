#pragma once
// The display states through which constraint results reach the controls:
// the state of a feature, made from its constraint state, and the state of
// one option of a list, made from the option's constraint state.
namespace Qvpf {

using DisplayState = int;

// Display states of a feature (and of options where the same number is used).
enum : DisplayState {
  kDisplayNormal = 0,
  kDisplayChecked = 7,
  kDisplayDisabled = 8,
  kDisplayHidden = 9,
  kDisplayReadOnly = 10,
};

// The feature's display state for a constraint state; `previous` for a
// number the table does not know.
DisplayState FeatureDisplayState(int constraintState, DisplayState previous);

// One option's display state. `warnings`: the user wants warnings shown;
// `locked`: the customisation locks the feature to this very option.
DisplayState OptionDisplayState(int constraintState, DisplayState previous, bool warnings, bool locked);

}  // namespace Qvpf
