#include "jobheader/maker/structural_items.h"

namespace Qvpf {

void CPjlItem_Uel::Make(std::string& out) { WriteUel(out); }

void CPjlItem_EndOfJob::Make(std::string& out) {
  if (style_ == kPjlStyleShort) {
    WriteCommand(out, "@EOJO");
  } else if (style_ != kPjlStyleNone) {
    WriteCommand(out, "@PJL EOJ");
  }
}

void CPjlItem_EnterLanguage::Make(std::string& out) {
  struct Language {
    const char* shortForm;
    const char* setForm;
  };
  static constexpr Language kLanguages[] = {
      {"@PL>PostScript", "@PJL ENTER LANGUAGE=POSTSCRIPT"},
      {"@PL>PCLXL", "@PJL ENTER LANGUAGE=PCLXL"},
      {"@PL>DQZ", "@PJL ENTER LANGUAGE=DQZ"},
      {"@PL>RQTM", "@PJL ENTER LANGUAGE=RQTM"},
  };
  if (pdl_ < kPdlPostScript || pdl_ > kPdlRqtm || style_ == kPjlStyleNone) return;
  const Language& language = kLanguages[pdl_];
  WriteCommand(out, style_ == kPjlStyleShort ? language.shortForm : language.setForm);
}

void CPjlItem_StringCodeSet::Make(std::string& out) {
  if (IsUtf8()) WriteSet(out, "STRINGCODESET", "UTF8", false);
}

}  // namespace Qvpf
