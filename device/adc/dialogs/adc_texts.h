#pragma once
// Ids of the library's texts in its string table (resources/veladc.rc).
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
  kTextBadAddress = 4104,
  kTextNoSelection = 4105,
  kTextBadCommunity = 4106,
  // The wizard's buttons, in the wizard's language rather than the sheet's.
  kTextBack = 4201,
  kTextNext = 4202,
  kTextFinish = 4203,
  kTextCancel = 4204,
};

}  // namespace adc
