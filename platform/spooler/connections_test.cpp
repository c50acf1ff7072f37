// Printers of a print server: another machine, in a root of its own, that
// this machine reaches by name.
#include <gtest/gtest.h>

#include "store/store.h"
#include "spooler/test_support.h"
#include "velwin/forms.h"
#include "velwin/rpc.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace velwin::spooler::testing {
namespace {

// Plays two machines in one process by switching the system root. The server PRINTSRV has Shared,
// shared as SHR, and Private, which is not shared; the client has Local and knows the servers
// PRINTSRV and GONE. Each test starts with the client's root current.
class ConnectionsTest : public velwin::testing::SysRootTest {
 protected:
  ConnectionsTest() {
    // The server's machine: its root is the current one until switched.
    client_ = root();
    // The client's root was saved just before, as root switching is the only way back to it.
    SetSystemRoot(server_.path());
    SetMachineSetting("machine.name", "PRINTSRV");
    AddPrinter(u"Shared");
    AddPrinter(u"Private");
    {
      // The inner block closes this handle before the root changes again.
      Printer shared(u"Shared");
      Share(shared, u"SHR");
      std::u16string id = u"Vel Test Driver:1234";
      // The size is in bytes and includes the terminator: 20 characters and a zero make 42.
      EXPECT_EQ(SetPrinterDataW(shared, const_cast<LPWSTR>(u"PRNID"), REG_SZ, reinterpret_cast<LPBYTE>(id.data()),
                                static_cast<DWORD>((id.size() + 1) * 2)),
                0u);
    }
    SetSystemRoot(client_);
    // The folder exists but holds no machine, so GONE is a known name with nothing behind it.
    gone_ = client_ / "gone";
    std::filesystem::create_directories(gone_);
    // Entries have the form NAME=folder and are separated by semicolons; this is set in the
    // client's root, after the switch back.
    SetMachineSetting("net.print_servers", "PRINTSRV=" + server_.path().string() + ";GONE=" + gone_.string());
    AddPrinter(u"Local");
  }

  // Reads the whole level 2 record, changes the share name and flag and writes it back, so the
  // other fields keep their values. The by-value parameter supplies writable storage that lives
  // past SetPrinterW.
  static void Share(HANDLE printer, std::u16string share) {
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
    info->pShareName = share.data();
    info->Attributes |= PRINTER_ATTRIBUTE_SHARED;
    ASSERT_TRUE(SetPrinterW(printer, 2, buffer.data(), 0)) << GetLastError();
  }

  // Runs `body` on the server's machine, then comes back.
  template <typename Body>
  void OnServer(Body&& body) {
    SetSystemRoot(server_.path());
    // A failed ASSERT inside a lambda body returns from that lambda alone, so the client's root is
    // still restored afterwards.
    body();
    SetSystemRoot(client_);
  }

  static std::vector<BYTE> Get(HANDLE printer, DWORD level) {
    DWORD needed = 0;
    GetPrinterW(printer, level, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(GetPrinterW(printer, level, buffer.data(), needed, &needed)) << GetLastError();
    return buffer;
  }

  // Names EnumPrintersW lists at a level (1, 2 or 4).
  static std::vector<std::u16string> Listed(DWORD flags, DWORD level) {
    DWORD needed = 0, returned = 0;
    // With nothing to list, the sizing call may succeed outright; the error is checked only when
    // it fails.
    if (!EnumPrintersW(flags, nullptr, level, nullptr, 0, &needed, &returned)) {
      EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
    }
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(EnumPrintersW(flags, nullptr, level, buffer.data(), needed, &needed, &returned)) << GetLastError();
    std::vector<std::u16string> names;
    for (DWORD i = 0; i < returned; ++i) {
      // The records form an array at the start of the buffer, so the cast must match the level to
      // get the stride right. Any level but 4 and 2 is read as level 1.
      const WCHAR* name = level == 4   ? reinterpret_cast<PRINTER_INFO_4W*>(buffer.data())[i].pPrinterName
                          : level == 2 ? reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())[i].pPrinterName
                                       : reinterpret_cast<PRINTER_INFO_1W*>(buffer.data())[i].pName;
      // The name is copied out because the view points into buffer, which dies on return.
      names.emplace_back(WideView(name));
    }
    return names;
  }

  // The server's database as the server's spooler sees it.
  store::Db& ServerDb() { return store::Db::ForRoot(server_.path()); }

  // Taking the name by value gives the API the writable string its parameter type asks for.
  static BOOL Connect(std::u16string name) { return AddPrinterConnectionW(name.data()); }
  static BOOL Disconnect(std::u16string name) { return DeletePrinterConnectionW(name.data()); }

  std::filesystem::path client_, gone_;
  velwin::testing::TempRoot server_;
};

TEST_F(ConnectionsTest, OpensTheSharedPrintersOfAServerByName) {
  // An error of 0 means the printer opens. The names are looked up on the machine they mention:
  // Local is not found on PRINTSRV, nor Shared on VELHOST, though each exists on the other
  // machine.
  struct Case {
    std::u16string name;
    DWORD error;
  } cases[] = {
      {u"\\\\PRINTSRV\\Shared", 0},
      {u"\\\\printsrv\\shr", 0},                        // share name, any case
      {u"\\\\VELHOST\\Local", 0},                       // this machine by name
      {u"\\\\PRINTSRV\\Private", ERROR_INVALID_PRINTER_NAME},  // not shared
      {u"\\\\PRINTSRV\\Local", ERROR_INVALID_PRINTER_NAME},
      {u"\\\\PRINTSRV\\", ERROR_INVALID_PRINTER_NAME},
      {u"\\\\ELSEWHERE\\Shared", ERROR_INVALID_PRINTER_NAME},
      {u"\\\\VELHOST\\Shared", ERROR_INVALID_PRINTER_NAME},
      {u"\\\\GONE\\Shared", RPC_S_SERVER_UNAVAILABLE},  // known, but no machine there
  };
  // The check after the loop depends on the GONE row having run, since that is the open that might
  // have created a database.
  for (const auto& c : cases) {
    Printer p(c.name, PRINTER_ACCESS_USE);
    EXPECT_EQ(p.error(), c.error) << ToUtf8(c.name);
  }
  // Reaching a server never makes a machine where there was none.
  EXPECT_FALSE(std::filesystem::exists(gone_ / "machine.db"));
}

TEST_F(ConnectionsTest, AServersPrinterIsANetworkPrinterWithItsDataOnTheServer) {
  DWORD type = 0, needed = 0, seven = 7;
  {
    // Opened by share name in another case, yet the answers below give the server's and printer's
    // own spelling.
    Printer p(u"\\\\printsrv\\SHR");
    ASSERT_TRUE(p.ok()) << p.error();
    auto two = Get(p, 2);
    const auto* i2 = reinterpret_cast<PRINTER_INFO_2W*>(two.data());
    EXPECT_EQ(WideView(i2->pServerName), u"\\\\PRINTSRV");
    EXPECT_EQ(WideView(i2->pPrinterName), u"\\\\PRINTSRV\\Shared");
    EXPECT_EQ(WideView(i2->pShareName), u"SHR");
    EXPECT_EQ(WideView(i2->pDriverName), u"Vel Test Driver");
    // Masks out unrelated attributes, so the comparison also proves that the LOCAL flag is absent.
    const DWORD kinds = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_SHARED;
    EXPECT_EQ(i2->Attributes & kinds, DWORD{PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_SHARED});
    auto five = Get(p, 5);
    EXPECT_EQ(reinterpret_cast<PRINTER_INFO_5W*>(five.data())->Attributes & kinds,
              DWORD{PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_SHARED});
    // A name with this machine's own host in it still counts as local and not as a network
    // printer.
    Printer local(u"\\\\VELHOST\\Local");
    auto localFive = Get(local, 5);
    EXPECT_EQ(reinterpret_cast<PRINTER_INFO_5W*>(localFive.data())->Attributes & kinds,
              DWORD{PRINTER_ATTRIBUTE_LOCAL});

    // Printer data is the server's: read there, written there with rights.
    WCHAR id[64] = {};
    ASSERT_EQ(
        GetPrinterDataW(p, const_cast<LPWSTR>(u"PRNID"), &type, reinterpret_cast<LPBYTE>(id), sizeof id, &needed),
        0u);
    EXPECT_EQ(WideView(id), u"Vel Test Driver:1234");
    EXPECT_EQ(SetPrinterDataW(p, const_cast<LPWSTR>(u"N"), REG_DWORD, reinterpret_cast<LPBYTE>(&seven), 4), 0u);
    // Use access is enough to open the printer but not to write its data.
    Printer user(u"\\\\PRINTSRV\\Shared", PRINTER_ACCESS_USE);
    EXPECT_EQ(SetPrinterDataW(user, const_cast<LPWSTR>(u"N"), REG_DWORD, reinterpret_cast<LPBYTE>(&seven), 4),
              DWORD{ERROR_ACCESS_DENIED});
    // The value N written through the server's printer must not turn up on the local one.
    EXPECT_EQ(GetPrinterDataW(local, const_cast<LPWSTR>(u"N"), &type, nullptr, 0, &needed),
              DWORD{ERROR_FILE_NOT_FOUND});

    // This machine's copy of the driver drives it; the server's forms are read.
    DWORD size = 0;
    // This call is made for the size alone; its result is checked by the second call.
    GetPrinterDriverW(p, nullptr, 1, nullptr, 0, &size);
    std::vector<BYTE> driver(size);
    ASSERT_TRUE(GetPrinterDriverW(p, nullptr, 1, driver.data(), size, &size)) << GetLastError();
    EXPECT_EQ(WideView(reinterpret_cast<DRIVER_INFO_1W*>(driver.data())->pName), u"Vel Test Driver");
    DWORD returned = 0;
    // Failing for lack of room, rather than with another error, shows that there are forms to list
    // through this handle.
    EXPECT_FALSE(EnumFormsW(p, 1, nullptr, 0, &size, &returned));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});

    // Printing to, changing and deleting a server's printer are the server's.
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"doc"), nullptr, nullptr};
    EXPECT_EQ(StartDocPrinterW(p, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_SUPPORTED});
    // The record is the one read from this same handle, unchanged, so the refusal cannot be due to
    // its contents.
    EXPECT_FALSE(SetPrinterW(p, 2, two.data(), 0));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_SUPPORTED});
    EXPECT_FALSE(DeletePrinter(p));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_SUPPORTED});
  }
  // (Handles do not outlive a switch of machine: each block opens its own.)
  OnServer([&] {
    Printer there(u"Shared");
    DWORD value = 0;
    // Reads on the server itself what was written from the client, so the 7 must have reached the
    // server's store.
    EXPECT_EQ(GetPrinterDataW(there, const_cast<LPWSTR>(u"N"), &type, reinterpret_cast<LPBYTE>(&value), 4, &needed),
              0u);
    EXPECT_EQ(value, 7u);
  });

  // The server deletes the printer under an open handle.
  Printer p(u"\\\\PRINTSRV\\Shared");
  ASSERT_TRUE(p.ok());
  store::Db& server = ServerDb();
  // The row is removed straight from the server's database, because switching roots to call
  // DeletePrinter would end the handle p that this step is about.
  store::Statement(server, "DELETE FROM spl_printers WHERE name = 'Shared'").Run();
  // The handle was valid when opened, so the error names a deleted printer, not a bad handle.
  EXPECT_FALSE(GetPrinterW(p, 5, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PRINTER_DELETED});
  EXPECT_EQ(GetPrinterDataW(p, const_cast<LPWSTR>(u"PRNID"), &type, nullptr, 0, &needed),
            DWORD{ERROR_PRINTER_DELETED});
}

TEST_F(ConnectionsTest, ConnectionsAreTheUsersAndListedApartFromLocalPrinters) {
  // Covers a missing name, one without a server, a server without a printer, and printers that are
  // local, unshared, on an unknown server or on an unreachable one.
  struct Case {
    const char16_t* name;
    DWORD error;
  } refused[] = {
      {nullptr, ERROR_INVALID_PRINTER_NAME},
      {u"Shared", ERROR_INVALID_PRINTER_NAME},
      {u"\\\\PRINTSRV", ERROR_INVALID_PRINTER_NAME},
      {u"\\\\VELHOST\\Local", ERROR_INVALID_PRINTER_NAME},  // a printer of this machine
      {u"\\\\PRINTSRV\\Private", ERROR_INVALID_PRINTER_NAME},
      {u"\\\\ELSEWHERE\\Shared", ERROR_INVALID_PRINTER_NAME},
      {u"\\\\GONE\\Shared", RPC_S_SERVER_UNAVAILABLE},
  };
  for (const auto& c : refused) {
    SetLastError(0);
    EXPECT_FALSE(AddPrinterConnectionW(const_cast<LPWSTR>(c.name)));
    EXPECT_EQ(GetLastError(), c.error) << (c.name ? ToUtf8(c.name) : "null");
  }

  ASSERT_TRUE(Connect(u"\\\\printsrv\\shr")) << GetLastError();
  // Connecting by share name and by printer name leads to one entry, listed below under the
  // printer's own name.
  ASSERT_TRUE(Connect(u"\\\\PRINTSRV\\Shared"));  // the same connection again
  const std::vector<std::u16string> connection{u"\\\\PRINTSRV\\Shared"};
  EXPECT_EQ(Listed(PRINTER_ENUM_CONNECTIONS, 4), connection);
  EXPECT_EQ(Listed(PRINTER_ENUM_CONNECTIONS, 2), connection);
  EXPECT_EQ(Listed(PRINTER_ENUM_LOCAL, 4), std::vector<std::u16string>{u"Local"});
  // Vectors compare in order, so this also fixes that local printers come before connections.
  EXPECT_EQ(Listed(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, 4),
            (std::vector<std::u16string>{u"Local", u"\\\\PRINTSRV\\Shared"}));
  {
    DWORD needed = 0, returned = 0;
    EnumPrintersW(PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_CONNECTIONS, nullptr, 4, buffer.data(), needed, &needed, &returned));
    const auto* info = reinterpret_cast<PRINTER_INFO_4W*>(buffer.data());
    EXPECT_EQ(WideView(info->pServerName), u"\\\\PRINTSRV");
    // An exact comparison: at level 4 a connection carries the network flag and no other, not even
    // the shared one seen at level 2.
    EXPECT_EQ(info->Attributes, DWORD{PRINTER_ATTRIBUTE_NETWORK});
  }

  // Another user of the machine has connections of their own.
  SetMachineSetting("user.name", "other");
  EXPECT_TRUE(Listed(PRINTER_ENUM_CONNECTIONS, 4).empty());
  SetMachineSetting("user.name", "user");

  // A connection whose server cannot be asked is still the user's, but
  // only the levels that need no server show it.
  SetMachineSetting("net.print_servers", "PRINTSRV=" + gone_.string());
  // Level 4 still lists the connection, while level 2 leaves it out because its details would come
  // from the server.
  EXPECT_EQ(Listed(PRINTER_ENUM_CONNECTIONS, 4), connection);
  EXPECT_TRUE(Listed(PRINTER_ENUM_CONNECTIONS, 2).empty());
  // GONE is not put back; nothing after this point in the test uses it.
  SetMachineSetting("net.print_servers", "PRINTSRV=" + server_.path().string());

  // Deleted by the share name it was made with; then there is none.
  EXPECT_TRUE(Disconnect(u"\\\\PRINTSRV\\SHR")) << GetLastError();
  EXPECT_TRUE(Listed(PRINTER_ENUM_CONNECTIONS, 4).empty());
  // The share name above removed the same entry, so deleting it by printer name must now fail.
  EXPECT_FALSE(Disconnect(u"\\\\PRINTSRV\\Shared"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PRINTER_NAME});
  EXPECT_FALSE(DeletePrinterConnectionW(nullptr));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PRINTER_NAME});

  // A connection outlives its server's printer; it can still be deleted.
  ASSERT_TRUE(Connect(u"\\\\PRINTSRV\\Shared"));
  // The printer is deleted on the server, with a handle opened and closed inside the block.
  OnServer([] {
    Printer there(u"Shared");
    ASSERT_TRUE(DeletePrinter(there));
  });
  EXPECT_EQ(Listed(PRINTER_ENUM_CONNECTIONS, 4), connection);
  // Level 1 drops the connection once the printer is gone, although the server itself can still be
  // reached.
  EXPECT_TRUE(Listed(PRINTER_ENUM_CONNECTIONS, 1).empty());
  EXPECT_TRUE(Disconnect(u"\\\\PRINTSRV\\Shared"));
}

TEST_F(ConnectionsTest, AConnectionNeedsThisMachinesCopyOfTheDriver) {
  OnServer([this] {
    // The driver named here is set up for the server's printer while the client does not have it
    // yet.
    AddPrinter(u"Other", u"Server Only Driver");
    Printer other(u"Other");
    Share(other, u"");
  });
  EXPECT_FALSE(Connect(u"\\\\PRINTSRV\\Other"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_UNKNOWN_PRINTER_DRIVER});
  // Runs with the client's root current again, so the driver lands on this machine. The same
  // connection then succeeds, which shows that the missing driver was what stopped it.
  InstallDriver(u"Server Only Driver");
  EXPECT_TRUE(Connect(u"\\\\PRINTSRV\\Other")) << GetLastError();
}

}  // namespace
}  // namespace velwin::spooler::testing
