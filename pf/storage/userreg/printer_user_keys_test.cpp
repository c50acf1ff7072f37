#include "storage/userreg/printer_user_keys.h"

#include <gtest/gtest.h>

#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "description/userreg/current_user_reg.h"
#include "storage/userreg/favorite_reg_info.h"
#include "velwin/registry.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

using testing::InstallPrinter;
using testing::PrinterHandle;

// Printers without a description: their family's base key is the fallback.
const std::u16string kBase = u"Software\\Undefined\\Print Driver Data";

class PrinterUserKeys : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    InstallPrinter(u"One", u"VEL Test", {});
    InstallPrinter(u"Two", u"VEL Test", {});
  }
  static std::u16string KeyOf(HANDLE printer) {
    std::u16string path;
    EXPECT_TRUE(GetPrinterUserKeyPath(printer, &path));
    return path;
  }
  static DWORD Stamp(const std::u16string& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return 0xFFFFFFFF;
    DWORD stamp = 0, size = 4, type = 0;
    RegQueryValueExW(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(&stamp), &size);
    RegCloseKey(h);
    return type == REG_BINARY && size == 4 ? stamp : 0xFFFFFFFE;
  }
};

TEST_F(PrinterUserKeys, FirstWriteCreatesTheStampedKey) {
  PrinterHandle one(u"One");
  const std::u16string key = KeyOf(one);
  EXPECT_EQ(key.rfind(kBase + u"\\VEL Test:", 0), 0u) << velwin::ToUtf8(key);
  EXPECT_FALSE(CCurrentUserRegAccess(key).KeyExists());
  ASSERT_TRUE(WritePrinterUserDword(one, u"Sub", u"Value", 7));
  EXPECT_NE(Stamp(key) & 0x40, 0u);
  DWORD value = 0;
  ASSERT_TRUE(ReadPrinterUserDword(one, u"Sub", u"Value", &value));
  EXPECT_EQ(value, 7u);
  std::vector<BYTE> bytes{9};
  ASSERT_TRUE(WritePrinterUserBlob(one, u"Sub", u"Blob", reinterpret_cast<const BYTE*>("ab"), 2));
  ASSERT_TRUE(ReadPrinterUserBinary(one, u"Sub", u"Blob", &bytes));
  EXPECT_EQ(bytes, (std::vector<BYTE>{'a', 'b', 9}));
  EXPECT_TRUE(DeletePrinterUserValue(one, u"Sub", u"Value"));
  EXPECT_FALSE(ReadPrinterUserDword(one, u"Sub", u"Value", &value));
}

TEST_F(PrinterUserKeys, PurgeTakesOnlyKeysOfDeletedLocalPrinters) {
  std::u16string oneKey, connectionKey;
  {
    PrinterHandle one(u"One");
    oneKey = KeyOf(one);
    ASSERT_TRUE(WritePrinterUserString(one, u"Sub", u"v", u"x"));
    ASSERT_TRUE(DeletePrinter(one));
  }
  // A key of a printer connection (stamp without the local bit), the
  // family's watermarks and forms, and an unstamped key.
  connectionKey = kBase + u"\\Remote:1";
  const DWORD networkStamp = 0x10;
  ASSERT_TRUE(CCurrentUserRegAccess(connectionKey).SetBinary(u"", reinterpret_cast<const BYTE*>(&networkStamp), 4));
  ASSERT_TRUE(CCurrentUserRegAccess(kBase + u"\\WaterMark\\w").SetString(u"a", u"b"));
  ASSERT_TRUE(CCurrentUserRegAccess(kBase + u"\\CustomForms").SetString(u"a", u"b"));

  PrinterHandle two(u"Two");
  EXPECT_TRUE(CCurrentUserRegAccess(oneKey).KeyExists());  // stays until another key is made
  ASSERT_TRUE(WritePrinterUserString(two, u"Sub", u"v", u"y"));
  EXPECT_FALSE(CCurrentUserRegAccess(oneKey).KeyExists());
  EXPECT_TRUE(CCurrentUserRegAccess(connectionKey).KeyExists());
  EXPECT_TRUE(CCurrentUserRegAccess(kBase + u"\\WaterMark\\w").KeyExists());
  EXPECT_TRUE(CCurrentUserRegAccess(kBase + u"\\CustomForms").KeyExists());
  EXPECT_TRUE(CCurrentUserRegAccess(KeyOf(two)).KeyExists());

  EXPECT_TRUE(DeleteUserWatermarks(two));
  EXPECT_FALSE(CCurrentUserRegAccess(kBase + u"\\WaterMark").KeyExists());
}

TEST_F(PrinterUserKeys, RemovingUserDataKeepsKeysWithoutTheLocalBit) {
  PrinterHandle one(u"One");
  ASSERT_TRUE(WritePrinterUserString(one, u"Sub", u"v", u"x"));
  std::u16string id;
  ASSERT_TRUE(GetOrCreatePrinterId(one, &id));
  const std::u16string dontShow = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\DontShowMeThisDialogAgain";
  ASSERT_TRUE(CCurrentUserRegAccess(dontShow).SetString(id, u"1"));
  const DWORD networkStamp = 0x10;
  ASSERT_TRUE(CCurrentUserRegAccess(KeyOf(one)).SetBinary(u"", reinterpret_cast<const BYTE*>(&networkStamp), 4));
  EXPECT_TRUE(RemovePrinterUserData(one));
  EXPECT_TRUE(CCurrentUserRegAccess(KeyOf(one)).KeyExists());
  std::u16string text;
  EXPECT_TRUE(CCurrentUserRegAccess(dontShow).GetString(id, &text));

  const DWORD localStamp = 0x40;
  ASSERT_TRUE(CCurrentUserRegAccess(KeyOf(one)).SetBinary(u"", reinterpret_cast<const BYTE*>(&localStamp), 4));
  EXPECT_TRUE(RemovePrinterUserData(one));
  EXPECT_FALSE(CCurrentUserRegAccess(KeyOf(one)).KeyExists());
  EXPECT_FALSE(CCurrentUserRegAccess(dontShow).GetString(id, &text));
}

TEST_F(PrinterUserKeys, FavouriteKeysAreHexEncoded) {
  EXPECT_EQ(MakeFavoriteSubKey(u"Ab"), u"Favorite\\00410062");
  PrinterHandle one(u"One");
  ASSERT_TRUE(WritePrinterUserString(one, MakeFavoriteSubKey(u"Ab"), u"Copies", u"2"));
  ASSERT_TRUE(WritePrinterUserString(one, MakeFavoriteSubKey(u"\u00e9t\u00e9"), u"Copies", u"3"));
  ASSERT_TRUE(WritePrinterUserString(one, u"Favorite\\004", u"Copies", u"4"));
  const std::u16string tooLong(64, u'x');
  EXPECT_FALSE(IsListableFavoriteName(tooLong));
  EXPECT_TRUE(IsListableFavoriteName(std::u16string(63, u'x')));
  // Its key (256 units) could not even be made.
  EXPECT_FALSE(WritePrinterUserString(one, MakeFavoriteSubKey(tooLong), u"Copies", u"5"));

  CFavoriteRegInfo favorites(one);
  EXPECT_EQ(favorites.KeyPath(), KeyOf(one) + u"\\Favorite");
  ASSERT_EQ(favorites.GetCount(), 3u);
  DWORD index = 99;
  EXPECT_TRUE(favorites.FindIndex(u"\u00e9t\u00e9", &index));
  EXPECT_TRUE(favorites.FindIndex(u"", &index));  // "004" decodes to nothing
  EXPECT_FALSE(favorites.FindIndex(u"ab", &index));
  EXPECT_EQ(favorites.GetName(3), u"");
  EXPECT_TRUE(favorites.Delete(u"Ab"));
  EXPECT_EQ(favorites.GetCount(), 2u);
  EXPECT_FALSE(favorites.FindIndex(u"Ab", &index));
}

TEST_F(PrinterUserKeys, NoIdentityNoKey) {
  // A user who may not write the printer's data cannot give it an identity:
  // nothing is read or written under a path shared by every printer.
  velwin::SetMachineSetting("user.admin", "0");
  PrinterHandle one(u"One");
  std::u16string path;
  EXPECT_FALSE(GetPrinterUserKeyPath(one, &path));
  EXPECT_FALSE(WritePrinterUserString(one, u"Sub", u"v", u"x"));
  EXPECT_EQ(GetFavoriteKeyPath(one), u"");
  CFavoriteRegInfo favorites(one);
  EXPECT_EQ(favorites.GetCount(), 0u);
  EXPECT_FALSE(favorites.Delete(u"x"));
  EXPECT_FALSE(CCurrentUserRegAccess(kBase).KeyExists());
}

// A print server: another machine, reached by name, whose printer "Shared"
// this user connects to. Its per-user key is stamped from what the
// connection shows: a network printer, not a local one.
class PrinterUserKeysWithServer : public PrinterUserKeys {
 protected:
  PrinterUserKeysWithServer() {
    client_ = root();
    velwin::SetSystemRoot(server_.path());
    velwin::SetMachineSetting("machine.name", "PRINTSRV");
    InstallPrinter(u"Shared", u"VEL Test", {});
    {
      PrinterHandle shared(u"Shared");
      DWORD needed = 0;
      GetPrinterW(shared, 2, nullptr, 0, &needed);
      std::vector<BYTE> buffer(needed);
      EXPECT_TRUE(GetPrinterW(shared, 2, buffer.data(), needed, &needed));
      auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
      info->Attributes |= PRINTER_ATTRIBUTE_SHARED;
      EXPECT_TRUE(SetPrinterW(shared, 2, buffer.data(), 0)) << GetLastError();
    }
    velwin::SetSystemRoot(client_);
    ServerIs(server_.path());
  }
  static void ServerIs(const std::filesystem::path& root) {
    velwin::SetMachineSetting("net.print_servers", "PRINTSRV=" + root.string());
  }
  // The identity of the server's printer, as the server keeps it.
  std::u16string ServerIdentity() {
    velwin::SetSystemRoot(server_.path());
    std::u16string id;
    {
      PrinterHandle shared(u"Shared");
      EXPECT_TRUE(GetPrinterDataString(shared, u"", u"PRNID", &id));
    }
    velwin::SetSystemRoot(client_);
    return id;
  }

  const std::u16string kConnection = u"\\\\PRINTSRV\\Shared";
  std::filesystem::path client_;
  velwin::testing::TempRoot server_;
};

TEST_F(PrinterUserKeysWithServer, ConnectionKeysLackTheLocalBitAndOutliveThePurge) {
  std::u16string connection = kConnection;
  ASSERT_TRUE(AddPrinterConnectionW(connection.data())) << GetLastError();
  std::u16string connectionKey, oneKey;
  {
    // The first write gives the server's printer its identity, on the server.
    PrinterHandle shared(kConnection);
    ASSERT_NE(static_cast<HANDLE>(shared), nullptr);
    connectionKey = KeyOf(shared);
    ASSERT_TRUE(WritePrinterUserString(shared, u"Sub", u"v", u"c"));
    EXPECT_EQ(Stamp(connectionKey) & (PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK),
              DWORD{PRINTER_ATTRIBUTE_NETWORK});
  }
  // (Handles do not outlive a switch of machine: none is open here.)
  const std::u16string id = ServerIdentity();
  EXPECT_EQ(connectionKey, kBase + u"\\" + id);
  {
    PrinterHandle one(u"One");
    oneKey = KeyOf(one);
    ASSERT_TRUE(WritePrinterUserString(one, u"Sub", u"v", u"x"));
    EXPECT_EQ(Stamp(oneKey) & (PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK), DWORD{PRINTER_ATTRIBUTE_LOCAL});
    ASSERT_TRUE(DeletePrinter(one));
  }
  {
    // The next new key purges: the deleted local printer's key goes, the
    // connection's stays although no local printer carries its identity.
    PrinterHandle two(u"Two");
    ASSERT_TRUE(WritePrinterUserString(two, u"Sub", u"v", u"y"));
    EXPECT_FALSE(CCurrentUserRegAccess(oneKey).KeyExists());
    EXPECT_TRUE(CCurrentUserRegAccess(connectionKey).KeyExists());
  }
  // Removing the connection's per-user data (its deletion, a protected
  // browser) keeps the key and the dialog switches, and still succeeds.
  const std::u16string dontShow =
      u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\DontShowMeThisDialogAgain";
  ASSERT_TRUE(CCurrentUserRegAccess(dontShow).SetString(id, u"1"));
  {
    PrinterHandle shared(kConnection);
    EXPECT_TRUE(RemovePrinterUserData(shared));
    EXPECT_FALSE(DeleteLocalPrinterUserKeys(shared, {id}));
  }
  EXPECT_TRUE(CCurrentUserRegAccess(connectionKey).KeyExists());
  std::u16string text;
  EXPECT_TRUE(CCurrentUserRegAccess(dontShow).GetString(id, &text));

  // Once the connection is gone, and with its server out of reach, later
  // purges still keep its key: only the user may know whether it returns.
  ASSERT_TRUE(DeletePrinterConnectionW(connection.data()));
  ServerIs(root() / "nowhere");
  InstallPrinter(u"Three", u"VEL Test", {});
  PrinterHandle three(u"Three");
  ASSERT_TRUE(WritePrinterUserString(three, u"Sub", u"v", u"z"));
  EXPECT_TRUE(CCurrentUserRegAccess(connectionKey).KeyExists());
  EXPECT_TRUE(CCurrentUserRegAccess(KeyOf(three)).KeyExists());
}

TEST_F(PrinterUserKeysWithServer, AConnectionWithoutIdentityOrServerReachesNoKey) {
  std::u16string connection = kConnection;
  ASSERT_TRUE(AddPrinterConnectionW(connection.data()));
  {
    // A user without rights on the server cannot give its printer an
    // identity: nothing is written for it.
    velwin::SetMachineSetting("user.admin", "0");
    std::u16string name = kConnection;
    HANDLE shared = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &shared, nullptr));
    EXPECT_FALSE(WritePrinterUserString(shared, u"Sub", u"v", u"c"));
    EXPECT_FALSE(RemovePrinterUserData(shared));
    ClosePrinter(shared);
    velwin::SetMachineSetting("user.admin", "1");
  }
  std::u16string connectionKey;
  {
    PrinterHandle shared(kConnection);
    connectionKey = KeyOf(shared);
    ASSERT_TRUE(WritePrinterUserString(shared, u"Sub", u"v", u"c"));
  }
  // The server's printer is deleted: its connection reads no identity, so
  // its user data cannot be removed, and nothing else is touched.
  velwin::SetSystemRoot(server_.path());
  {
    PrinterHandle gone(u"Shared");
    ASSERT_TRUE(DeletePrinter(gone));
  }
  velwin::SetSystemRoot(client_);
  HANDLE stale = nullptr;
  std::u16string name = kConnection;
  EXPECT_FALSE(OpenPrinterW(name.data(), &stale, nullptr));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PRINTER_NAME});
  EXPECT_TRUE(CCurrentUserRegAccess(connectionKey).KeyExists());
}

}  // namespace
}  // namespace Qvpf
