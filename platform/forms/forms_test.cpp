/*
 * Runs the forms calls through printer and server handles and compares whole states: what
 * enumeration reports and what the registry's forms key holds. Forms() turns an enumeration into
 * tuples and FormsKeyValues() turns the key into a map, so a test can compare snapshots from
 * before and after a step. The tests lean on the enumeration order: built-in forms fill the first
 * DMPAPER_LAST places and added forms follow in the order of their adding, so forms.back() is the
 * newest form the handle sees. ProbeAccessLevel() replays a driver's add, change and delete
 * sequence and must leave both states as they were.
 */
#include <array>
#include <cstring>
#include <map>
#include <tuple>

#include "spooler/test_support.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace velwin::spooler {
namespace {

using namespace velwin::spooler::testing;

// The tests start with one printer, P; the test that needs a second one adds it itself.
class FormsTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { AddPrinter(u"P"); }
};

using FormTuple = std::tuple<std::u16string, DWORD, LONG, LONG, LONG, LONG, LONG, LONG>;

// Enumerates in two calls, as a Windows client does: the first without a buffer to learn the size,
// the second to fill it. The names are copied into strings because the structures lie in a buffer
// that ends with this function.
std::vector<FormTuple> Forms(HANDLE h) {
  // The count starts at 7 so that the later check for 0 proves that the failing call wrote it.
  DWORD needed = 0, returned = 7;
  EXPECT_FALSE(EnumFormsW(h, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
  EXPECT_EQ(returned, 0u);
  std::vector<BYTE> buffer(needed);
  EXPECT_TRUE(EnumFormsW(h, 1, buffer.data(), needed, &needed, &returned)) << GetLastError();
  std::vector<FormTuple> forms;
  auto* infos = reinterpret_cast<FORM_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) {
    const auto& f = infos[i];
    forms.emplace_back(std::u16string(WideView(f.pName)), f.Flags, f.Size.cx, f.Size.cy, f.ImageableArea.left,
                       f.ImageableArea.top, f.ImageableArea.right, f.ImageableArea.bottom);
  }
  return forms;
}

// The imageable area covers the whole sheet, which is the largest area ValidSize() accepts. The
// structure keeps the caller's name pointer, so the name must outlive it; string literals do.
FORM_INFO_1W MakeForm(const WCHAR* name, LONG cx, LONG cy, DWORD flags = FORM_USER) {
  return FORM_INFO_1W{flags, const_cast<LPWSTR>(name), {cx, cy}, {0, 0, cx, cy}};
}

// Takes the form by value so that the result of MakeForm() can be passed directly and still has an
// address to hand on.
BOOL Add(HANDLE h, FORM_INFO_1W form) { return AddFormW(h, 1, reinterpret_cast<LPBYTE>(&form)); }

// Written out instead of built from FormsKeyLevels(), so that a change of the levels there fails
// these tests.
const std::u16string kFormsKey = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms";

// The forms key's values, by name, as a reader of the registry sees them.
std::map<std::u16string, std::vector<BYTE>> FormsKeyValues() {
  MachineKey key(kFormsKey);
  EXPECT_EQ(key.status(), ERROR_SUCCESS);
  std::map<std::u16string, std::vector<BYTE>> values;
  for (DWORD i = 0;; ++i) {
    WCHAR name[64];
    // The call overwrites both sizes, so they are set anew in each round. The name size goes in as
    // the room in characters and comes back as the length without the terminator.
    DWORD name_size = 64, type = 0;
    BYTE data[64];
    DWORD size = sizeof data;
    const LSTATUS status = RegEnumValueW(key, i, name, &name_size, nullptr, &type, data, &size);
    if (status == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(status, ERROR_SUCCESS);
    // EXPECT_EQ records the failure and goes on, so without this break an error that persists
    // would keep the loop running for ever.
    if (status != ERROR_SUCCESS) break;
    EXPECT_EQ(type, DWORD{REG_BINARY});
    values[std::u16string(name, name_size)] = std::vector<BYTE>(data, data + size);
  }
  return values;
}

// A form's value in the forms key: size and imageable area, then flags.
std::vector<BYTE> FormValue(std::array<LONG, 7> fields) {
  // Seven LONGs make 28 bytes, in the machine's own byte order, just as WriteFormValue() copies
  // them.
  std::vector<BYTE> bytes(sizeof fields);
  std::memcpy(bytes.data(), fields.data(), sizeof fields);
  return bytes;
}

TEST_F(FormsTest, BuiltinFormsFollowPaperNumbers) {
  Printer p(u"P", PRINTER_ACCESS_USE);
  auto forms = Forms(p);
  // An assertion rather than an expectation, because the loop below indexes the vector by paper
  // number.
  ASSERT_EQ(forms.size(), size_t{DMPAPER_LAST});
  struct Expect {
    int paper;
    std::u16string name;
    LONG cx, cy;
  } expected[] = {{DMPAPER_LETTER, u"Letter", 215900, 279400}, {DMPAPER_LEGAL, u"Legal", 215900, 355600},
                  {DMPAPER_A3, u"A3", 297000, 420000},         {DMPAPER_A4, u"A4", 210000, 297000},
                  {DMPAPER_A5, u"A5", 148000, 210000},         {DMPAPER_B4, u"B4 (JIS)", 257000, 364000},
                  {DMPAPER_B5, u"B5 (JIS)", 182000, 257000},   {DMPAPER_ENV_DL, u"Envelope DL", 110000, 220000},
                  {DMPAPER_A6, u"A6", 105000, 148000},
                  {DMPAPER_PENV_10_ROTATED, u"PRC Envelope #10 Rotated", 458000, 324000}};
  for (auto& e : expected) {
    // Paper numbers start at 1 and the vector at 0: A4 is paper 9 and so stands at index 8.
    const auto& f = forms[e.paper - 1];
    EXPECT_EQ(std::get<0>(f), e.name);
    EXPECT_EQ(std::get<1>(f), DWORD{FORM_BUILTIN});
    EXPECT_EQ(std::make_tuple(std::get<2>(f), std::get<3>(f)), std::make_tuple(e.cx, e.cy)) << ToUtf8(e.name);
    EXPECT_EQ(std::make_tuple(std::get<4>(f), std::get<5>(f), std::get<6>(f), std::get<7>(f)),
              std::make_tuple(0, 0, e.cx, e.cy));
  }

  // The lookup ignores case, but the result carries the table's own spelling.
  auto buffer = Query([&](LPBYTE b, DWORD cb, LPDWORD n) { return GetFormW(p, u"a4", 1, b, cb, n); });
  EXPECT_EQ(WideView(reinterpret_cast<FORM_INFO_1W*>(buffer.data())->pName), u"A4");
  DWORD needed = 0;
  // The name and the level are checked before the buffer size, so a null buffer is enough to see
  // these errors.
  EXPECT_FALSE(GetFormW(p, u"No Such Form", 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FORM_NAME});
  EXPECT_FALSE(GetFormW(p, u"A4", 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_LEVEL});
  DWORD returned = 0;
  EXPECT_FALSE(EnumFormsW(reinterpret_cast<HANDLE>(0x55), 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

TEST_F(FormsTest, AddSetDeleteRules) {
  Printer p(u"P");
  // Each row breaks a single rule, so the error can come from that rule alone. The limits are hit
  // closely: a right edge of 1001 on a sheet 1000 wide is one too far, and an area from 10 to 10
  // has no width.
  struct Case {
    const char* what;
    FORM_INFO_1W form;
    DWORD error;
  } cases[] = {
      {"builtin name", MakeForm(u"a4", 1000, 1000), ERROR_FILE_EXISTS},
      {"empty name", MakeForm(u"", 1000, 1000), ERROR_INVALID_FORM_NAME},
      {"name longer than a DEVMODE holds", MakeForm(u"Card of thirty-two characters!!!", 1000, 1000),
       ERROR_INVALID_FORM_NAME},
      {"zero width", MakeForm(u"X", 0, 1000), ERROR_INVALID_FORM_SIZE},
      {"area outside", {FORM_USER, const_cast<LPWSTR>(u"X"), {1000, 1000}, {0, 0, 1001, 1000}}, ERROR_INVALID_FORM_SIZE},
      {"empty area", {FORM_USER, const_cast<LPWSTR>(u"X"), {1000, 1000}, {10, 0, 10, 1000}}, ERROR_INVALID_FORM_SIZE},
      {"builtin flag", MakeForm(u"X", 1000, 1000, FORM_BUILTIN), ERROR_INVALID_PARAMETER},
  };
  for (auto& c : cases) {
    // Clears the error of the row before, so that a call which fails without setting one is
    // noticed.
    SetLastError(0);
    EXPECT_FALSE(AddFormW(p, 1, reinterpret_cast<LPBYTE>(&c.form))) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }

  // 31 characters is the longest name accepted; the row above with 32 fails.
  ASSERT_TRUE(Add(p, MakeForm(u"Card of thirty-one characters!!", 1000, 1000))) << GetLastError();
  ASSERT_TRUE(Add(p, MakeForm(u"Card", 100000, 150000))) << GetLastError();
  EXPECT_FALSE(Add(p, MakeForm(u"CARD", 1000, 1000)));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_EXISTS});

  auto changed = MakeForm(u"Card", 110000, 160000);
  // Keeping its own name must not count as a clash: NameTaken() leaves out the row being changed.
  // The row also keeps its id, so Card is still the last form below.
  ASSERT_TRUE(SetFormW(p, u"card", 1, reinterpret_cast<LPBYTE>(&changed))) << GetLastError();
  auto forms = Forms(p);
  EXPECT_EQ(forms.back(), FormTuple(u"Card", FORM_USER, 110000, 160000, 0, 0, 110000, 160000));

  auto a4 = MakeForm(u"A4", 1000, 1000);
  EXPECT_FALSE(SetFormW(p, u"A4", 1, reinterpret_cast<LPBYTE>(&a4)));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_FALSE(DeleteFormW(p, u"Letter"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_FALSE(DeleteFormW(p, u"Nothing"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FORM_NAME});
  EXPECT_FALSE(SetFormW(p, u"Nothing", 1, reinterpret_cast<LPBYTE>(&changed)));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FORM_NAME});
  EXPECT_TRUE(DeleteFormW(p, u"CARD"));
  EXPECT_TRUE(DeleteFormW(p, u"Card of thirty-one characters!!"));
  // The count is back to the built-in forms, so both deletions took effect, including the one that
  // spelled the name in another case.
  EXPECT_EQ(Forms(p).size(), size_t{DMPAPER_LAST});
}

TEST_F(FormsTest, ChangesNeedAdministerAccess) {
  Printer admin(u"P");
  ASSERT_TRUE(Add(admin, MakeForm(u"Mine", 1000, 1000)));
  Printer use(u"P", PRINTER_ACCESS_USE);
  auto form = MakeForm(u"Other", 1000, 1000);
  // The form itself is valid, so the refusal comes from the handle's access, which FormsHandle()
  // checks before it looks at the other arguments.
  EXPECT_FALSE(Add(use, form));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  EXPECT_FALSE(SetFormW(use, u"Mine", 1, reinterpret_cast<LPBYTE>(&form)));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  EXPECT_FALSE(DeleteFormW(use, u"Mine"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  // User forms are machine-wide: the server handle sees them too.
  Printer server(u"", SERVER_ACCESS_ADMINISTER);
  auto forms = Forms(server);
  EXPECT_EQ(std::get<0>(forms.back()), u"Mine");
  // A printer form is stored with the id of its printer, which a server handle does not have.
  EXPECT_FALSE(Add(server, MakeForm(u"Printer Only", 1000, 1000, FORM_PRINTER)));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST_F(FormsTest, PrinterFormsBelongToTheirPrinter) {
  AddPrinter(u"Q");
  Printer p(u"P"), q(u"Q");
  ASSERT_TRUE(Add(p, MakeForm(u"P Form", 1000, 2000, FORM_PRINTER)));
  ASSERT_TRUE(Add(q, MakeForm(u"User Form", 3000, 4000)));
  // P sees its own form and the user form added through Q, in the order of adding.
  auto on_p = Forms(p);
  ASSERT_EQ(on_p.size(), size_t{DMPAPER_LAST} + 2);
  EXPECT_EQ(std::get<0>(on_p[DMPAPER_LAST]), u"P Form");
  EXPECT_EQ(std::get<1>(on_p[DMPAPER_LAST]), DWORD{FORM_PRINTER});
  EXPECT_EQ(std::get<0>(on_p[DMPAPER_LAST + 1]), u"User Form");
  auto on_q = Forms(q);
  ASSERT_EQ(on_q.size(), size_t{DMPAPER_LAST} + 1);
  DWORD needed = 0;
  EXPECT_FALSE(GetFormW(q, u"P Form", 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FORM_NAME});
  // Names stay unique across printers.
  EXPECT_FALSE(Add(q, MakeForm(u"p form", 1000, 2000, FORM_PRINTER)));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_EXISTS});
  ASSERT_TRUE(DeletePrinter(p));
  Printer server(u"");
  // The server handle sees the forms of all printers, so the missing form shows that deleting P
  // removed the row and did not merely hide it.
  EXPECT_EQ(Forms(server).size(), size_t{DMPAPER_LAST} + 1);
}

// Drivers tell whether the forms changed from the forms key's last-write
// time alone; the forms that are not built in are that key's values.
TEST_F(FormsTest, FormsKeyMovesWithEveryChange) {
  Printer p(u"P");
  MachineKey key(kFormsKey);
  ASSERT_EQ(key.status(), ERROR_SUCCESS);
  EXPECT_TRUE(FormsKeyValues().empty());
  auto time = key.LastWriteTime();
  // Tells whether the key changed since the previous call, and remembers the new time. Each check
  // therefore covers just the steps after the last one.
  auto moved = [&] {
    const auto now = key.LastWriteTime();
    const bool changed = now != time;
    time = now;
    return changed;
  };

  Forms(p);
  DWORD needed = 0;
  EXPECT_FALSE(GetFormW(p, u"A4", 1, nullptr, 0, &needed));
  EXPECT_FALSE(moved()) << "reading the forms";

  ASSERT_TRUE(Add(p, MakeForm(u"Card", 100000, 150000)));
  EXPECT_TRUE(moved()) << "adding";
  ASSERT_TRUE(Add(p, MakeForm(u"Own", 1000, 2000, FORM_PRINTER)));
  EXPECT_TRUE(moved()) << "adding a printer form";
  using Values = std::map<std::u16string, std::vector<BYTE>>;
  EXPECT_EQ(FormsKeyValues(), (Values{{u"Card", FormValue({100000, 150000, 0, 0, 100000, 150000, FORM_USER})},
                                      {u"Own", FormValue({1000, 2000, 0, 0, 1000, 2000, FORM_PRINTER})}}));

  // The six measures all differ, so a mix-up in the order of the stored fields would show. The new
  // name must also replace the old value, not join it.
  FORM_INFO_1W renamed{FORM_USER, const_cast<LPWSTR>(u"Big Card"), {120000, 170000}, {1000, 2000, 119000, 168000}};
  ASSERT_TRUE(SetFormW(p, u"card", 1, reinterpret_cast<LPBYTE>(&renamed))) << GetLastError();
  EXPECT_TRUE(moved()) << "changing";
  EXPECT_EQ(FormsKeyValues(), (Values{{u"Big Card", FormValue({120000, 170000, 1000, 2000, 119000, 168000, FORM_USER})},
                                      {u"Own", FormValue({1000, 2000, 0, 0, 1000, 2000, FORM_PRINTER})}}));

  // Failed changes leave the key as it was.
  EXPECT_FALSE(Add(p, MakeForm(u"big card", 1000, 1000)));
  EXPECT_FALSE(DeleteFormW(p, u"Nothing"));
  EXPECT_FALSE(moved()) << "failed changes";

  ASSERT_TRUE(DeleteFormW(p, u"Big Card"));
  EXPECT_TRUE(moved()) << "deleting";
  // Own is the last value left and belongs to P, so it must go with the printer.
  ASSERT_TRUE(DeletePrinter(p));
  EXPECT_TRUE(moved()) << "deleting the printer of a printer form";
  EXPECT_TRUE(FormsKeyValues().empty());
}

// How the driver learns how far it may change the forms database: it finds
// an unused name, adds a form, changes it and deletes it again.
int ProbeAccessLevel(HANDLE h) {
  // Compares without case because the database refuses names that differ in case alone.
  auto exists = [&](const std::u16string& name) {
    for (auto& f : Forms(h))
      if (EqualNoCase(std::get<0>(f), name)) return true;
    return false;
  };
  std::u16string name = u"FormForTryDBAccess";
  // The numbers pile up on the name: a taken FormForTryDBAccess leads to FormForTryDBAccess0, and
  // if that is taken too, to FormForTryDBAccess01.
  for (int i = 0; exists(name) && i < 100; ++i) name += ToUtf16(std::to_string(i));
  if (exists(name)) return 1;
  FORM_INFO_1W form{0, name.data(), {210000, 297000}, {0, 0, 210000, 297000}};
  if (!AddFormW(h, 1, reinterpret_cast<LPBYTE>(&form))) return 1;
  // The sheet grows while the imageable area stays at 210000 by 297000, which still fits, so the
  // change is valid.
  form.Size = {212000, 299000};
  const bool updated = SetFormW(h, name.c_str(), 1, reinterpret_cast<LPBYTE>(&form));
  DeleteFormW(h, name.c_str());
  // 3 means that adding and changing worked, 2 that adding alone did, and 1, returned above, that
  // nothing could be added.
  return updated ? 3 : 2;
}

TEST_F(FormsTest, AccessProbeLeavesNothingBehind) {
  {
    Printer admin(u"P");
    ASSERT_TRUE(Add(admin, MakeForm(u"FormForTryDBAccess", 1000, 1000)));  // the probe must pick another name
    const auto before = Forms(admin);
    const auto key_before = FormsKeyValues();
    EXPECT_EQ(ProbeAccessLevel(admin), 3);
    EXPECT_EQ(Forms(admin), before);
    EXPECT_EQ(FormsKeyValues(), key_before);
  }
  {
    SetMachineSetting("user.admin", "0");
    Printer use(u"P", PRINTER_ACCESS_USE);
    const auto before = Forms(use);
    // The first AddFormW is refused, so the probe stops at 1 without having touched the database.
    EXPECT_EQ(ProbeAccessLevel(use), 1);
    EXPECT_EQ(Forms(use), before);
  }
}

}  // namespace
}  // namespace velwin::spooler
