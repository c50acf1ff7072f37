#pragma once
// Form files: print files with a PJL job header whose page-description
// body is sent again behind a form-registration header. Finds the body
// between the line that enters the language and the last UEL.
#include <functional>
#include <string>

#include "description/file/qv_file.h"

namespace Qvpf {

// How the body was found.
enum FormPdlKind : WORD {
  kFormPdlNone = 0,
  kFormPdlPl = 1,             // behind a line beginning "@PL>"
  kFormPdlEnterLanguage = 2,  // behind "@PJL ENTER LANGUAGE="
  kFormPdlOwnEnd = 3,         // the tail has its own job end: send to the end of the file
};

struct FormPdlBody {
  WORD kind = kFormPdlNone;
  DWORD fileSize = 0;
  DWORD start = 0;  // the byte after the marker line
  DWORD end = 0;    // the ESC of the last UEL
};

// Reads up to `count` bytes at `offset`; the count read.
using FormReadAt = std::function<DWORD(DWORD offset, void* buffer, DWORD count)>;

// False for a file without a marker line, with a line of more than 1,024
// bytes not ended by a line break, a 0 byte or no UEL within its last
// 1,024 bytes, or a body whose start lies after its end.
bool FindPdlBody(const FormReadAt& read, DWORD fileSize, FormPdlBody* body);

class CQvFormFile : public CQvFile {
 public:
  CQvFormFile() = default;
  ~CQvFormFile() override = default;

  bool OpenForm(LPCWSTR path, int mode, const std::u16string& extension);
  // The file name without the folder, and without the extension when that
  // is four characters (".frm") and ends the name.
  std::u16string GetFormName() const;
  bool FindPdlBody();
  // Moves to `offset` from the start of the file.
  bool Seek(DWORD offset);
  const FormPdlBody& Body() const { return body_; }

 private:
  std::u16string path_;
  std::u16string extension_;
  FormPdlBody body_;
};

}  // namespace Qvpf
