#pragma once
// The job summary that PostScript jobs of devices off the Selvor platform
// carry as a block of comments: language level, kind of job, copies,
// duplex, colour, pages per sheet, booklet, staple and punch.
#include "jobheader/maker/pjl_item.h"

namespace Qvpf {

class CPjlItem_PrintJobInfo : public CPjlItem {
 public:
  using CPjlItem::CPjlItem;
  void Make(std::string& out) override;

 private:
  void WriteInfoLine(std::string& out, std::string_view key, std::string_view value);
  void WritePdlType(std::string& out);
  // Answers whether the job is a print job (not fax, not form).
  bool WriteJobType(std::string& out);
  void WriteCopies(std::string& out);
  void WriteDuplexType(std::string& out);
  void WriteColorMode(std::string& out);
  void WriteNup(std::string& out);
  void WriteBookletType(std::string& out);
  void WriteStaple(std::string& out);
  void WritePunch(std::string& out);
  bool Read(const char* feature, std::string* option) const;
};

}  // namespace Qvpf
