// The address-book interface library's stand-in. Its book files hold one
// entry a line, fields split by tabs, UTF-8:
//   P  PASSWORD                               (device books: the 4 digits)
//   C  ID  NAME  NUMBER  [COMPANY  NOTE  MODE]  a contact
//   G  NAME  ID,ID,...                        a group (a fax group in a device book)
// Records go to the caller at the offsets of the interface: phone-book
// contacts of 1056 bytes, groups of 245, device contacts of 407 and device
// fax groups of 417.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "velwin/export.h"
#include "velwin/paths.h"
#include "velwin/utf.h"
#include "velwin/win_types.h"

namespace {

constexpr DWORD kOverflow = 0x20000002;
constexpr DWORD kWrongPassword = 0x20000003;
constexpr DWORD kNothing = 0x20000004;
constexpr DWORD kBadFile = 0x20000005;
constexpr DWORD kRegistered = 0x20000010;
constexpr DWORD kNotFound = 2;
constexpr DWORD kUsable = 0x21000001;

struct Contact {
  uint16_t id = 0;
  std::u16string name, number, company, note;
  uint8_t mode = 0;
  int64_t time = 0;
};
struct Group {
  std::u16string name;
  std::vector<uint16_t> members;
};
struct Book {
  std::string password;
  std::vector<Contact> contacts;
  std::vector<Group> groups;
};
struct Data {
  Book phone;   // the user's phone book (MyFax)
  Book device;  // the device book
};

void Record(const std::string& line) {
  const char* file = std::getenv("VEL_ABIF_RECORD");
  if (!file || !*file) return;
  std::ofstream(file, std::ios::app) << line << "\n";
}

std::string Utf8(const char16_t* text) { return text ? velwin::ToUtf8(velwin::WideView(text)) : std::string(); }

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, by);) parts.push_back(part);
  // An empty last field is a field too.
  if (!line.empty() && line.back() == by) parts.emplace_back();
  return parts;
}

// false for a file that is there but not a book.
bool ReadBook(const std::filesystem::path& path, Book* book, bool* found) {
  std::ifstream in(path);
  *found = static_cast<bool>(in);
  if (!in) return true;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> f = Split(line, '\t');
    if (f[0] == "P" && f.size() == 2) {
      book->password = f[1];
    } else if (f[0] == "C" && f.size() >= 4) {
      Contact c;
      c.id = static_cast<uint16_t>(std::atoi(f[1].c_str()));
      c.name = velwin::ToUtf16(f[2]);
      c.number = velwin::ToUtf16(f[3]);
      if (f.size() > 4) c.company = velwin::ToUtf16(f[4]);
      if (f.size() > 5) c.note = velwin::ToUtf16(f[5]);
      if (f.size() > 6) c.mode = static_cast<uint8_t>(std::atoi(f[6].c_str()));
      book->contacts.push_back(c);
    } else if (f[0] == "G" && f.size() >= 2) {
      Group g;
      g.name = velwin::ToUtf16(f[1]);
      if (f.size() > 2)
        for (const std::string& id : Split(f[2], ',')) g.members.push_back(static_cast<uint16_t>(std::atoi(id.c_str())));
      book->groups.push_back(g);
    } else {
      return false;
    }
  }
  return true;
}

void PutText(uint8_t* record, size_t from, size_t to, const std::u16string& text) {
  const size_t room = (to - from) / 2 - 1;
  for (size_t i = 0; i < text.size() && i < room; ++i) {
    record[from + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
    record[from + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
}

void PutWord(uint8_t* record, size_t at, uint16_t value) {
  record[at] = static_cast<uint8_t>(value & 0xFF);
  record[at + 1] = static_cast<uint8_t>(value >> 8);
}

std::u16string TextAt(const uint8_t* record, size_t from, size_t to) {
  std::u16string text;
  for (size_t at = from; at + 1 < to; at += 2) {
    const auto c = static_cast<char16_t>(record[at] | record[at + 1] << 8);
    if (!c) break;
    text.push_back(c);
  }
  return text;
}

std::filesystem::path StandInFile(const std::u16string& name) {
  return velwin::HostPath(u"C:\\ProgramData\\VelAbif\\" + name);
}

// The device a device context names, as a file name.
std::u16string DeviceName(const void* context) {
  const auto* bytes = static_cast<const uint8_t*>(context);
  const uint16_t kind = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  if (kind == 0) return u"device-usb.book";
  std::u16string address = TextAt(bytes, 2, 522);
  for (char16_t& c : address)
    if (c == u'\\' || c == u'/' || c == u':') c = u'_';
  return u"device-" + address + u".book";
}

}  // namespace

VEL_EXPORT_C DWORD Abif_Initialize(WORD language, const char16_t* model) {
  Record("Abif_Initialize " + std::to_string(language) + " " + Utf8(model));
  return 0;
}

VEL_EXPORT_C void Abif_SetHelpFileName(const char16_t* path) { Record("Abif_SetHelpFileName " + Utf8(path)); }

VEL_EXPORT_C void* ABIFData_Create() { return new Data; }

VEL_EXPORT_C void ABIFData_Delete(void* data) {
  Record("ABIFData_Delete");
  delete static_cast<Data*>(data);
}

// The tool's import hands over the contacts of import.book.
VEL_EXPORT_C DWORD Abif_Import(void*, DWORD, DWORD kind, void* data, DWORD) {
  Record("Abif_Import " + std::to_string(kind));
  Book book;
  bool found = false;
  if (!ReadBook(StandInFile(u"import.book"), &book, &found)) return kBadFile;
  if (!found || book.contacts.empty()) return kNothing;
  static_cast<Data*>(data)->phone = book;
  return 0;
}

VEL_EXPORT_C int ABIFData_GetCount_MyFax(void* data) { return static_cast<int>(static_cast<Data*>(data)->phone.contacts.size()); }
VEL_EXPORT_C int ABIFData_GetCount_MyFaxGroup(void* data) { return static_cast<int>(static_cast<Data*>(data)->phone.groups.size()); }
VEL_EXPORT_C int ABIFData_GetCount_Contact(void* data) { return static_cast<int>(static_cast<Data*>(data)->device.contacts.size()); }
VEL_EXPORT_C int ABIFData_GetCount_FaxGroup(void* data) { return static_cast<int>(static_cast<Data*>(data)->device.groups.size()); }

VEL_EXPORT_C DWORD ABIFData_GetAt_MyFax(void* data, int index, uint8_t* record) {
  const auto& all = static_cast<Data*>(data)->phone.contacts;
  if (index < 0 || static_cast<size_t>(index) >= all.size()) return kNotFound;
  const Contact& c = all[static_cast<size_t>(index)];
  std::memset(record, 0, 1056);
  PutWord(record, 0, c.id);
  PutText(record, 2, 175, c.name);
  PutText(record, 175, 277, c.number);
  PutText(record, 277, 407, c.company);
  PutText(record, 407, 917, c.note);
  record[917] = c.mode;
  for (size_t i = 0; i < 8; ++i) record[918 + i] = static_cast<uint8_t>(static_cast<uint64_t>(c.time) >> (8 * i));
  return 0;
}

VEL_EXPORT_C DWORD ABIFData_GetAt_MyFaxGroup(void* data, int index, uint8_t* record) {
  const auto& all = static_cast<Data*>(data)->phone.groups;
  if (index < 0 || static_cast<size_t>(index) >= all.size()) return kNotFound;
  const Group& g = all[static_cast<size_t>(index)];
  std::memset(record, 0, 245);
  PutText(record, 2, 183, g.name);
  // The count as the book has it: the caller checks it against the room.
  PutWord(record, 183, static_cast<uint16_t>(g.members.size()));
  for (size_t i = 0; i < g.members.size() && i < 30; ++i) PutWord(record, 185 + 2 * i, g.members[i]);
  return 0;
}

VEL_EXPORT_C DWORD ABIFData_GetAt_Contact(void* data, int index, uint8_t* record) {
  const auto& all = static_cast<Data*>(data)->device.contacts;
  if (index < 0 || static_cast<size_t>(index) >= all.size()) return kNotFound;
  const Contact& c = all[static_cast<size_t>(index)];
  std::memset(record, 0, 407);
  PutWord(record, 0, c.id);
  PutText(record, 2, 305, c.name);
  PutText(record, 305, 407, c.number);
  return 0;
}

VEL_EXPORT_C DWORD ABIFData_GetAt_FaxGroup(void* data, int index, uint8_t* record) {
  const auto& all = static_cast<Data*>(data)->device.groups;
  if (index < 0 || static_cast<size_t>(index) >= all.size()) return kNotFound;
  const Group& g = all[static_cast<size_t>(index)];
  std::memset(record, 0, 417);
  PutText(record, 2, 175, g.name);
  PutWord(record, 175, static_cast<uint16_t>(g.members.size()));
  for (size_t i = 0; i < g.members.size() && i < 120; ++i) PutWord(record, 177 + 2 * i, g.members[i]);
  return 0;
}

VEL_EXPORT_C DWORD ABIFData_Add_MyFax(void* data, int count, const uint8_t* records) {
  Record("ABIFData_Add_MyFax " + std::to_string(count));
  for (int i = 0; i < count; ++i) {
    const uint8_t* r = records + 1056 * static_cast<size_t>(i);
    Contact c;
    c.id = static_cast<uint16_t>(r[0] | r[1] << 8);
    c.name = TextAt(r, 2, 175);
    c.number = TextAt(r, 175, 277);
    c.mode = r[917];
    static_cast<Data*>(data)->phone.contacts.push_back(c);
  }
  return 0;
}

VEL_EXPORT_C DWORD AbifGADFile_Read(const char16_t* path, void* data, DWORD) {
  Record("AbifGADFile_Read " + Utf8(path));
  Book book;
  bool found = false;
  if (!path || !ReadBook(velwin::HostPath(path), &book, &found)) return kBadFile;
  if (!found) return kNotFound;
  static_cast<Data*>(data)->phone = book;
  return 0;
}

VEL_EXPORT_C DWORD AbifGADFile_Add(const char16_t* path, void* data, DWORD) {
  Record("AbifGADFile_Add " + Utf8(path));
  if (!path || !*path) return kOverflow;
  Book book;
  bool found = false;
  const std::filesystem::path file = velwin::HostPath(path);
  if (!ReadBook(file, &book, &found)) return kBadFile;
  const auto& adding = static_cast<Data*>(data)->phone.contacts;
  for (const Contact& c : adding)
    for (const Contact& had : book.contacts)
      if (had.name == c.name && had.number == c.number) return kRegistered;
  std::ofstream out(file, std::ios::app);
  if (!out) return kOverflow;
  for (const Contact& c : adding)
    out << "C\t" << c.id << "\t" << velwin::ToUtf8(c.name) << "\t" << velwin::ToUtf8(c.number) << "\t\t\t"
        << int(c.mode) << "\n";
  return out.flush() ? 0 : kOverflow;
}

VEL_EXPORT_C DWORD AbifDevice_SetDestinationDevice(void* context, WORD kind, const char16_t* address, DWORD version) {
  Record("AbifDevice_SetDestinationDevice " + std::to_string(kind) + " " + Utf8(address) + " " +
         std::to_string(version));
  auto* bytes = static_cast<uint8_t*>(context);
  PutWord(bytes, 0, kind);
  PutText(bytes, 2, 522, address ? std::u16string(velwin::WideView(address)) : std::u16string());
  return 0;
}

VEL_EXPORT_C DWORD AbifDevice_GetStatus(void*, DWORD) { return kUsable; }

VEL_EXPORT_C DWORD AbifDevice_ReadData(void* context, void* data, DWORD what, const char16_t* password) {
  // The password is checked, never recorded.
  Record("AbifDevice_ReadData " + std::to_string(what));
  Book book;
  bool found = false;
  if (!ReadBook(StandInFile(DeviceName(context)), &book, &found)) return kBadFile;
  if (!found) return kNothing;
  if (!book.password.empty() && Utf8(password) != book.password) return kWrongPassword;
  static_cast<Data*>(data)->device = book;
  return 0;
}
