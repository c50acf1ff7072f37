/*
 * Checks the printer data calls through one open printer handle: values written with the set calls
 * are read back, enumerated and deleted, and the returned error codes and sizes are compared. The
 * fixture adds printer P and opens it before each test, and the tests share that handle. Writes go
 * mostly through the fixture's helpers, while reads call the API directly so that size, type and
 * buffer handling stay visible. The last test works on the same data from the registry side,
 * showing that both views are one store.
 */
#include <cstring>

#include "spooler/test_support.h"
#include "velwin/testing/temp_root.h"

namespace velwin::spooler {
namespace {

using namespace velwin::spooler::testing;

class PrinterDataTest : public velwin::testing::SysRootTest {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can use the handle without
  // checking it again.
  void SetUp() override {
    AddPrinter(u"P");
    printer_ = std::make_unique<Printer>(u"P");
    ASSERT_TRUE(printer_->ok());
  }
  HANDLE h() const { return *printer_; }

  // Returns the call's error code unchecked, so one helper serves both the writes that must
  // succeed and those that must fail.
  DWORD Set(const WCHAR* key, const WCHAR* name, DWORD type, const void* data, DWORD size) {
    return SetPrinterDataExW(h(), key, name, type, static_cast<LPBYTE>(const_cast<void*>(data)), size);
  }
  // The size counts the closing zero, so "text" is sent as (4 + 1) * 2 = 10 bytes. The view must
  // therefore be followed by a zero in memory, as a view of a literal is.
  DWORD SetString(const WCHAR* key, const WCHAR* name, std::u16string_view text) {
    return Set(key, name, REG_SZ, text.data(), static_cast<DWORD>((text.size() + 1) * 2));
  }
  DWORD SetDword(const WCHAR* key, const WCHAR* name, DWORD value) { return Set(key, name, REG_DWORD, &value, 4); }

  std::unique_ptr<Printer> printer_;
};

TEST_F(PrinterDataTest, ValuesRoundTripIgnoringCase) {
  ASSERT_EQ(SetDword(u"PrinterDriverData", u"Count", 42), DWORD{ERROR_SUCCESS});
  ASSERT_EQ(SetString(u"PrinterDriverData\\DriverSettings", u"Name", u"Gr\u00fcn"), DWORD{ERROR_SUCCESS});

  DWORD type = 0, value = 0, needed = 0;
  EXPECT_EQ(GetPrinterDataExW(h(), u"printerdriverdata", u"COUNT", &type, reinterpret_cast<LPBYTE>(&value), 4, &needed),
            DWORD{ERROR_SUCCESS});
  EXPECT_EQ(type, DWORD{REG_DWORD});
  EXPECT_EQ(value, 42u);
  EXPECT_EQ(needed, 4u);

  // Size query: no buffer gives ERROR_MORE_DATA with the type and size.
  type = 0;
  EXPECT_EQ(GetPrinterDataExW(h(), u"PRINTERDRIVERDATA\\driversettings", u"name", &type, nullptr, 0, &needed),
            DWORD{ERROR_MORE_DATA});
  EXPECT_EQ(type, DWORD{REG_SZ});
  // Four letters and the closing zero, at two bytes each.
  EXPECT_EQ(needed, 10u);
  // Nine bytes, one too few: a string that lacks just half of its terminator is still refused, not
  // cut short.
  std::vector<BYTE> shorter(needed - 1);
  EXPECT_EQ(GetPrinterDataExW(h(), u"PrinterDriverData\\DriverSettings", u"Name", &type, shorter.data(), needed - 1,
                              &needed),
            DWORD{ERROR_MORE_DATA});
  // The call writes 10 bytes: 8 fill the four characters and the closing zero lands on the
  // string's own terminator, so the text compares equal without trimming.
  std::u16string text(4, u'\0');
  EXPECT_EQ(GetPrinterDataExW(h(), u"PrinterDriverData\\DriverSettings", u"Name", &type,
                              reinterpret_cast<LPBYTE>(text.data()), 10, &needed),
            DWORD{ERROR_SUCCESS});
  EXPECT_EQ(text, u"Gr\u00fcn");

  // The plain form works on "PrinterDriverData"; rewriting changes the type.
  ASSERT_EQ(SetPrinterDataW(h(), const_cast<LPWSTR>(u"count"), REG_BINARY, reinterpret_cast<LPBYTE>(text.data()), 3),
            DWORD{ERROR_SUCCESS});
  // "count" was stored as the DWORD "Count" above; the rewrite replaces type and size under the
  // same name, whatever its case.
  EXPECT_EQ(GetPrinterDataW(h(), const_cast<LPWSTR>(u"Count"), &type, nullptr, 0, &needed), DWORD{ERROR_MORE_DATA});
  EXPECT_EQ(type, DWORD{REG_BINARY});
  EXPECT_EQ(needed, 3u);

  // An empty value answers the size query with success and size 0.
  ASSERT_EQ(Set(u"PrinterDriverData", u"Empty", REG_BINARY, nullptr, 0), DWORD{ERROR_SUCCESS});
  // A value that cannot be the right answer shows that the call really writes the size.
  needed = 99;
  EXPECT_EQ(GetPrinterDataExW(h(), u"PrinterDriverData", u"Empty", &type, nullptr, 0, &needed), DWORD{ERROR_SUCCESS});
  EXPECT_EQ(needed, 0u);
}

TEST_F(PrinterDataTest, ErrorsAreReturned) {
  DWORD type = 0, needed = 0;
  struct Case {
    const char* what;
    HANDLE handle;
    const WCHAR* key;
    const WCHAR* name;
    DWORD error;
  } cases[] = {
      {"missing value", h(), u"PrinterDriverData", u"None", ERROR_FILE_NOT_FOUND},
      {"missing key", h(), u"PrinterDriverData\\None", u"X", ERROR_FILE_NOT_FOUND},
      {"bad handle", reinterpret_cast<HANDLE>(0x77), u"PrinterDriverData", u"X", ERROR_INVALID_HANDLE},
      {"no key", h(), nullptr, u"X", ERROR_INVALID_PARAMETER},
      {"empty key", h(), u"", u"X", ERROR_INVALID_PARAMETER},
  };
  for (auto& c : cases) {
    EXPECT_EQ(GetPrinterDataExW(c.handle, c.key, c.name, &type, nullptr, 0, &needed), c.error) << c.what;
    // Writing creates a missing key or value, so the two "missing" cases apply to reading alone. A
    // bad handle or key must fail the same way in both directions.
    if (c.error != ERROR_FILE_NOT_FOUND) {
      EXPECT_EQ(SetPrinterDataExW(c.handle, c.key, c.name, REG_DWORD, reinterpret_cast<LPBYTE>(&type), 4), c.error)
          << c.what;
    }
  }
  // Empty path parts are refused, both between two separators and after a trailing one.
  EXPECT_EQ(SetDword(u"PrinterDriverData\\\\Twice", u"X", 1), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_EQ(SetDword(u"PrinterDriverData\\", u"X", 1), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_EQ(DeletePrinterDataExW(h(), u"PrinterDriverData", u"None"), DWORD{ERROR_FILE_NOT_FOUND});
  EXPECT_EQ(DeletePrinterKeyW(h(), u"PrinterDriverData\\None"), DWORD{ERROR_FILE_NOT_FOUND});
  // An empty name opens the print server itself, which has no printer data here.
  Printer server(u"");
  EXPECT_EQ(GetPrinterDataExW(server, u"PrinterDriverData", u"X", &type, nullptr, 0, &needed),
            DWORD{ERROR_NOT_SUPPORTED});
}

TEST_F(PrinterDataTest, DeleteValue) {
  ASSERT_EQ(SetDword(u"PrinterDriverData", u"Gone", 1), DWORD{ERROR_SUCCESS});
  EXPECT_EQ(DeletePrinterDataExW(h(), u"printerdriverdata", u"GONE"), DWORD{ERROR_SUCCESS});
  DWORD needed = 0;
  // Type and data pointers may both be null; the call then just tells whether the value exists.
  EXPECT_EQ(GetPrinterDataExW(h(), u"PrinterDriverData", u"Gone", nullptr, nullptr, 0, &needed),
            DWORD{ERROR_FILE_NOT_FOUND});
  ASSERT_EQ(SetDword(u"PrinterDriverData", u"Plain", 1), DWORD{ERROR_SUCCESS});
  EXPECT_EQ(DeletePrinterDataW(h(), const_cast<LPWSTR>(u"Plain")), DWORD{ERROR_SUCCESS});
}

TEST_F(PrinterDataTest, EnumValuesPacksNamesAndData) {
  // "Second" is written before "First", so the results below show creation order and not
  // alphabetical order.
  ASSERT_EQ(SetString(u"PrinterDriverData\\K", u"Second", u"text"), DWORD{ERROR_SUCCESS});
  ASSERT_EQ(SetDword(u"PrinterDriverData\\K", u"First", 7), DWORD{ERROR_SUCCESS});
  ASSERT_EQ(SetDword(u"PrinterDriverData\\K\\Below", u"NotListed", 1), DWORD{ERROR_SUCCESS});
  ASSERT_EQ(SetDword(u"PrinterDriverData\\K", u"second", 8), DWORD{ERROR_SUCCESS});  // rewrites in place

  // The count starts at 5 to prove that a failing call resets it to 0.
  DWORD needed = 0, count = 5;
  ASSERT_EQ(EnumPrinterDataExW(h(), u"PrinterDriverData\\K", nullptr, 0, &needed, &count), DWORD{ERROR_MORE_DATA});
  EXPECT_EQ(count, 0u);
  std::vector<BYTE> shorter(needed - 1);
  DWORD again = 0;
  EXPECT_EQ(EnumPrinterDataExW(h(), u"PrinterDriverData\\K", shorter.data(), needed - 1, &again, &count),
            DWORD{ERROR_MORE_DATA});
  EXPECT_EQ(again, needed);
  std::vector<BYTE> buffer(needed);
  // The size goes in by value and comes back through the pointer, so one variable can serve for
  // both.
  ASSERT_EQ(EnumPrinterDataExW(h(), u"PrinterDriverData\\K", buffer.data(), needed, &needed, &count),
            DWORD{ERROR_SUCCESS});
  ASSERT_EQ(count, 2u);
  auto* values = reinterpret_cast<PRINTER_ENUM_VALUESW*>(buffer.data());
  // The rewrite as "second" kept the first spelling and the first place, and changed just the type
  // and data.
  EXPECT_EQ(WideView(values[0].pValueName), u"Second");
  // In bytes with the closing zero: (6 + 1) * 2.
  EXPECT_EQ(values[0].cbValueName, 14u);
  EXPECT_EQ(values[0].dwType, DWORD{REG_DWORD});
  EXPECT_EQ(WideView(values[1].pValueName), u"First");
  ASSERT_EQ(values[1].cbData, 4u);
  DWORD first = 0;
  // Copied out because packed data need not be aligned for a DWORD.
  std::memcpy(&first, values[1].pData, 4);
  EXPECT_EQ(first, 7u);
  // The data must lie inside the caller's buffer, from its start to its end.
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(values[i].pData, buffer.data());
    EXPECT_LE(values[i].pData + values[i].cbData, buffer.data() + buffer.size());
  }

  // A key without values enumerates nothing; a missing key is an error.
  EXPECT_EQ(EnumPrinterDataExW(h(), u"PrinterDriverData", nullptr, 0, &needed, &count), DWORD{ERROR_SUCCESS});
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(EnumPrinterDataExW(h(), u"PrinterDriverData\\None", nullptr, 0, &needed, &count),
            DWORD{ERROR_FILE_NOT_FOUND});
}

TEST_F(PrinterDataTest, KeysEnumerateAndDeleteAsATree) {
  // Writing one deep value also makes the key A in between, which holds no value itself.
  ASSERT_EQ(SetDword(u"PrinterDriverData\\A\\Deep", u"V", 1), DWORD{ERROR_SUCCESS});
  // AB begins with the letters of A, so a delete that matched by text prefix would wrongly take it
  // too.
  ASSERT_EQ(SetDword(u"PrinterDriverData\\AB", u"V", 2), DWORD{ERROR_SUCCESS});
  // Asks for the size, then for the names. Sizes are in bytes, hence the halving for UTF-16 units.
  // EXPECT is used because ASSERT cannot stand in a lambda that returns a value.
  auto list = [&](const WCHAR* key) {
    DWORD needed = 0;
    EXPECT_EQ(EnumPrinterKeyW(h(), key, nullptr, 0, &needed), DWORD{ERROR_MORE_DATA});
    std::u16string buffer(needed / 2, u'\0');
    EXPECT_EQ(EnumPrinterKeyW(h(), key, buffer.data(), needed, &needed), DWORD{ERROR_SUCCESS});
    return buffer;
  };
  // The explicit length keeps the embedded zeros: 17 letters, the name's zero and the list's
  // closing zero make 19.
  EXPECT_EQ(list(u""), std::u16string(u"PrinterDriverData\0\0", 19));
  EXPECT_EQ(list(u"printerdriverdata"), std::u16string(u"A\0AB\0\0", 6));
  // A key without subkeys gives just the list's closing zero, so the size query still answers
  // ERROR_MORE_DATA.
  EXPECT_EQ(list(u"PrinterDriverData\\A\\Deep"), std::u16string(1, u'\0'));
  DWORD needed = 0;
  EXPECT_EQ(EnumPrinterKeyW(h(), u"PrinterDriverData\\Z", nullptr, 0, &needed), DWORD{ERROR_FILE_NOT_FOUND});

  ASSERT_EQ(DeletePrinterKeyW(h(), u"PrinterDriverData\\a"), DWORD{ERROR_SUCCESS});
  EXPECT_EQ(list(u"PrinterDriverData"), std::u16string(u"AB\0\0", 4));
  EXPECT_EQ(GetPrinterDataExW(h(), u"PrinterDriverData\\A\\Deep", u"V", nullptr, nullptr, 0, &needed),
            DWORD{ERROR_FILE_NOT_FOUND});
  // ERROR_MORE_DATA means the value is still there: AB outlived the delete of A.
  EXPECT_EQ(GetPrinterDataExW(h(), u"PrinterDriverData\\AB", u"V", nullptr, nullptr, 0, &needed),
            DWORD{ERROR_MORE_DATA});
}

// Other parts of the system read and write a printer's data straight in the
// registry, at the path Windows keeps it under.
TEST_F(PrinterDataTest, DataIsThePrintersRegistryKey) {
  {
    MachineKey fresh(kPrintersKey + u"P\\PrinterDriverData");
    ASSERT_EQ(fresh.status(), ERROR_SUCCESS);
    // Starting at 9 shows that the zeros expected below come from the call.
    DWORD subkeys = 9, values = 9;
    EXPECT_EQ(RegQueryInfoKeyW(fresh, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 0u);
    EXPECT_EQ(values, 0u);
  }

  const char table[] = "Arial\0Helvetica\0Courier\0Courier New\0";  // closed by the literal's own zero
  // sizeof counts every zero: 6 + 10 + 8 + 12 bytes for the four names and 1 for the literal's
  // own, 37 in total.
  ASSERT_EQ(Set(u"PrinterDriverData", u"FontSubTable", REG_BINARY, table, sizeof table), DWORD{ERROR_SUCCESS});
  ASSERT_EQ(SetDword(u"PrinterDriverData", u"FontSubTableSize", sizeof table), DWORD{ERROR_SUCCESS});
  MachineKey data(kPrintersKey + u"P\\PrinterDriverData", KEY_ALL_ACCESS);
  ASSERT_EQ(data.status(), ERROR_SUCCESS);
  DWORD type = 0;
  std::vector<BYTE> bytes;
  ASSERT_EQ(data.Read(u"FontSubTable", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD{REG_BINARY});
  EXPECT_EQ(bytes, std::vector<BYTE>(table, table + sizeof table));
  ASSERT_EQ(data.Read(u"FontSubTableSize", &type, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD{REG_DWORD});
  ASSERT_EQ(bytes.size(), 4u);
  DWORD size = 0;
  std::memcpy(&size, bytes.data(), 4);
  EXPECT_EQ(size, DWORD{sizeof table});

  // The other way: a key and value made in the registry are printer data.
  HKEY caps = nullptr;
  // The lower-case path must lead into the printer's existing key. RegCreateKeyExW makes the
  // missing levels, DriverSettings and Capabilities, in one call.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                            (kPrintersKey + u"p\\printerdriverdata\\DriverSettings\\Capabilities").c_str(), 0,
                            nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &caps, nullptr),
            ERROR_SUCCESS);
  const FILETIME stamp{0x11223344, 0x01D90000};
  ASSERT_EQ(RegSetValueExW(caps, u"FormDBTime", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&stamp), sizeof stamp),
            ERROR_SUCCESS);
  FILETIME read{};
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataExW(h(), u"PrinterDriverData\\DriverSettings\\Capabilities", u"formdbtime", &type,
                              reinterpret_cast<LPBYTE>(&read), sizeof read, &needed),
            DWORD{ERROR_SUCCESS});
  EXPECT_EQ(type, DWORD{REG_BINARY});
  EXPECT_EQ(std::memcmp(&read, &stamp, sizeof stamp), 0);
  // Room for 32 units, passed as 64 bytes; the answer takes 14, and the rest is cut off before
  // comparing.
  std::u16string keys(32, u'\0');
  ASSERT_EQ(EnumPrinterKeyW(h(), u"PrinterDriverData\\DriverSettings", keys.data(), 64, &needed),
            DWORD{ERROR_SUCCESS});
  EXPECT_EQ(keys.substr(0, needed / 2), std::u16string(u"Capabilities\0\0", 14));

  // Deleting on either side is seen on the other.
  ASSERT_EQ(RegDeleteValueW(data, u"FontSubTableSize"), ERROR_SUCCESS);
  EXPECT_EQ(GetPrinterDataW(h(), const_cast<LPWSTR>(u"FontSubTableSize"), &type, nullptr, 0, &needed),
            DWORD{ERROR_FILE_NOT_FOUND});
  // The key goes although caps is still open below it; that handle then answers ERROR_KEY_DELETED
  // but must still be closed.
  ASSERT_EQ(DeletePrinterKeyW(h(), u"PrinterDriverData\\DriverSettings"), DWORD{ERROR_SUCCESS});
  EXPECT_EQ(RegQueryValueExW(caps, u"FormDBTime", nullptr, &type, nullptr, &needed), ERROR_KEY_DELETED);
  RegCloseKey(caps);
}

}  // namespace
}  // namespace velwin::spooler
