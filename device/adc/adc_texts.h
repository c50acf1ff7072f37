#pragma once
// The library's texts for its message boxes.
namespace adc {

enum AdcText : int {
  kTextWarning = 4001,
  kTextError = 4002,
  kTextInternal = 4003,
  kTextNoMemory = 4004,
  kTextNoNetwork = 4005,
  kTextNoStatusNetwork = 4006,
  kTextListedFailed = 4101,
  kTextTypedFailed = 4102,
  kTextNotFound = 4103,
};

// The text with the id, in UTF-16; empty for an unknown id.
const char16_t* AdcTextOf(int id);

}  // namespace adc
