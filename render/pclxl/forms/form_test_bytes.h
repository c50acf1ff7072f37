#pragma once
// A form file for the tests: the drawing of a red box at (10, 10)-(100,
// 100), made at 600 dpi in colour, as a form job writes one.
namespace xl_form_testing {

inline constexpr char kRedBoxForm[] =
    ") HP-PCL XL;2;1;form\n"
    "\xC8\xC1\x0D\x00" "FormResoX=600" "\xF8\x81\x47"
    "\xC8\xC1\x0D\x00" "FormResoY=600" "\xF8\x81\x47"
    "\xC8\xC1\x0B\x00" "ColorMode=2" "\xF8\x81\x47"
    "\x61\xC0\x02\xF8\x03\x6A\xC0\x00\xF8\x05\x79\xC8\xC0\x03\xFF\x00\x00\xF8\x0B\x63"
    "\xE0\x0A\x0A\x64\x64\xF8\x42\xA0\x60"
    "\xC8\xC1\x06\x00" "EndJob" "\xF8\x81\x47";

}  // namespace xl_form_testing
