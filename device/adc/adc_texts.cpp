/*
 * Turns a message id into its fixed UTF-16 wording by walking a constant table from top to bottom.
 * The texts are string literals, so a returned pointer stays valid for as long as the module is
 * loaded and the caller must not free it.
 */
#include "adc_texts.h"

namespace adc {

namespace {

struct TextRow {
  int id;
  const char16_t* text;
};

// Rows are found by id, so their order is free; with a repeated id the first row would win.
constexpr TextRow kTexts[] = {
    {kTextWarning, u"Warning"},
    {kTextError, u"Error"},
    {kTextInternal, u"An internal error has occurred."},
    {kTextNoMemory, u"Internal error. It is possible that the computer\u2019s virtual memory is insufficient."},
    {kTextNoNetwork, u"As there is no usable network, configuration information cannot be acquired."},
    {kTextNoStatusNetwork,
     u"A web browser is used when viewing printer status.\nWith the current computer environment, [Status] cannot "
     u"be displayed.\nCheck the Windows network settings."},
    {kTextListedFailed,
     u"Information could not be acquired from the selected printer.\n\nThere are cases where information can be "
     u"acquired through one of the following methods.\n\n\u2022 Enter and specify printer address directly\n\u2022 "
     u"Select a different detected printer"},
    {kTextTypedFailed,
     u"Information could not be acquired from the printer at the entered address.\n\nCheck the following.\n\n\u2022 "
     u"The entered address is correct\n\u2022 The printer is turned on\n\u2022 The printer is properly connected to "
     u"the network\n\u2022 The model is compatible"},
    {kTextNotFound, u"Printer [%s] could not be found on the network."},
};

}  // namespace

const char16_t* AdcTextOf(int id) {
  for (const TextRow& row : kTexts)
    if (row.id == id) return row.text;
  // An unknown id, such as 4007 in the gap before 4101, gets an empty string and not null.
  return u"";
}

}  // namespace adc
