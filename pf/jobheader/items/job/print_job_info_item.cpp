#include "print_job_info_item.h"

#include "model/manager/device_model_mgr.h"

namespace Qvpf {

bool CPjlItem_PrintJobInfo::Read(const char* feature, std::string* option) const {
  return manager_ && manager_->GetOption(feature, option) == S_OK;
}

void CPjlItem_PrintJobInfo::WriteInfoLine(std::string& out, std::string_view key, std::string_view value) {
  Sink(out).WriteInfoComment(key, PjlText::Ansi(value));
}

void CPjlItem_PrintJobInfo::Make(std::string& out) {
  if (pdl_ == kPdlPcl || pdl_ == kPdlDqz || OnSelvorPlatform()) return;
  WriteInfoLine(out, "VERSION", "1.3.0");
  WriteCommand(out, "@PJL COMMENT PRINTJOBINFO BEGIN");
  WritePdlType(out);
  const bool print = WriteJobType(out);
  if (print) {
    WriteCopies(out);
    WriteDuplexType(out);
  }
  WriteColorMode(out);
  WriteNup(out);
  if (print) {
    WriteBookletType(out);
    WriteStaple(out);
    WritePunch(out);
  }
  WriteCommand(out, "@PJL COMMENT PRINTJOBINFO END");
}

void CPjlItem_PrintJobInfo::WritePdlType(std::string& out) {
  std::string level;
  if (Read("OutputPSLevel", &level)) WriteInfoLine(out, "PDLTYPE", "PDL[POSTSCRIPT]:VERSION[" + level + "]");
}

bool CPjlItem_PrintJobInfo::WriteJobType(std::string& out) {
  std::string type;
  if (!Read("JobType", &type)) return true;
  if (type == "Fax") {
    WriteInfoLine(out, "JOBTYPE", "SENDOVA");
    return false;
  }
  if (type == "Form") {
    WriteInfoLine(out, "JOBTYPE", "FORMREGISTRATION");
    return false;
  }
  WriteInfoLine(out, "JOBTYPE", "PRINT");
  return true;
}

void CPjlItem_PrintJobInfo::WriteCopies(std::string& out) {
  // The copies item's count: none that a DEVMODE cannot hold.
  const auto copies = ReadCopies();
  std::string collate, deviceCollate;
  if (!copies || !Read("Collate", &collate) || !Read("DeviceCollate", &deviceCollate)) return;
  std::string jobCopies = "1", pageCopies = "1";
  if (collate == "Off") {
    pageCopies = copies->text;
  } else if (deviceCollate == "True") {
    jobCopies = copies->text;
  }
  WriteInfoLine(out, "JOBCOPIES", jobCopies);
  WriteInfoLine(out, "PAGECOPIES", pageCopies);
}

void CPjlItem_PrintJobInfo::WriteDuplexType(std::string& out) {
  std::string duplex;
  if (OptionEquals("BookletLayout", "On")) {
    WriteInfoLine(out, "DUPLEXTYPE", "TUMBLE");
  } else if (Read("Duplex", &duplex)) {
    WriteInfoLine(out, "DUPLEXTYPE", duplex == "None" ? "SIMPLEX" : duplex == "DuplexLongEdge" ? "DUPLEX" : "TUMBLE");
  }
}

void CPjlItem_PrintJobInfo::WriteColorMode(std::string& out) {
  std::string color;
  if (!Read("OutputColor", &color)) return;
  const char* mode = "UNICOLOR";
  if (color == "Auto") {
    mode = "COLOR";
  } else if (color == "Gray") {
    mode = "GRAYSCALE";
  } else {
    for (const char* dual : {"DualColorRed", "DualColorGreen", "DualColorBlue", "DualColorCyan", "DualColorMagenta",
                             "DualColorYellow"}) {
      if (color == dual) mode = "BICOLOR";
    }
  }
  WriteInfoLine(out, "COLORMODE", mode);
}

void CPjlItem_PrintJobInfo::WriteNup(std::string& out) {
  std::string nup;
  if (!Read("MultipleUp", &nup)) return;
  const char* value = "1";
  for (const char* n : {"2", "4", "6", "9", "16"}) {
    if (nup == std::string(n) + "Up") value = n;
  }
  WriteInfoLine(out, "NUP", value);
}

void CPjlItem_PrintJobInfo::WriteBookletType(std::string& out) {
  if (!OptionEquals("PageLayout", "Booklet")) {
    WriteInfoLine(out, "BOOKLETTYPE", "TYPE[NOBOOKLET]");
    return;
  }
  std::string divide, threshold;
  if (!Read("Divide", &divide)) return;
  std::string value;
  if (divide == "AutoSubsets") {
    value = "TYPE[AUTODIVIDE]";
    std::string maximum;
    if (Read("MaxBookletNumber", &maximum) && maximum.find('_') != std::string::npos)
      value += ":THRESHOLD[" + maximum.substr(maximum.rfind('_') + 1) + "]";
  } else if (divide == "CustomSubsets") {
    value = "TYPE[MANUALDIVIDE]";
    if (Read("SheetsPerSubsets", &threshold)) value += ":THRESHOLD[" + threshold + "]";
  } else {
    value = "TYPE[NONEDIVIDE]";
  }
  WriteInfoLine(out, "BOOKLETTYPE", value);
}

void CPjlItem_PrintJobInfo::WriteStaple(std::string& out) {
  std::string staple;
  if (Read("StapleInMenu", &staple)) WriteInfoLine(out, "STAPLE", staple == "Off" ? "OFF" : "ON");
}

void CPjlItem_PrintJobInfo::WritePunch(std::string& out) {
  std::string punch;
  if (Read("PunchHoleInMenu", &punch)) WriteInfoLine(out, "PUNCH", punch == "None" ? "OFF" : "ON");
}

}  // namespace Qvpf
