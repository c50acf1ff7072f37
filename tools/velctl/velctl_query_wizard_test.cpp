// velctl query as the user asks: the printer's port names no printer, so the
// configuration library's search wizard opens and a script works it as a
// user would, against Net-SNMP's agent on loopback.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api/printer_agent.h"
#include "codec/udp_relay.h"
#include "transport/namespace_lab.h"
#include "velctl_fixture.h"
#include "velwin/sysroot.h"
#include "velwin/testing/png_compare.h"

namespace {

using velwin::testing::ToolRun;

class VelctlQueryWizard : public velctl_test::VelctlFixture {
 protected:
  void SetUp() override {
    VelctlFixture::SetUp();
    InstallSample(true, {"libvelsnmp.so", "libveladdreso.so", "libveladc.so"});
    std::string why;
    const pmc_test::PrinterAgent* agent =
        pmc_test::DeviceAgent(std::string(VEL_QUERY_TESTDATA) + "/corvus_small.txt", &why);
    ASSERT_NE(agent, nullptr) << why;
    agent_port_ = agent->port();
  }
  // The script in a file of the test's root; its snapshots and journal in
  // the folder `out`.
  // `launcher` runs velctl (`ip netns exec NAME`, say).
  ToolRun Query(const std::string& script, const std::string& extra = "", const std::string& launcher = "") {
    const std::filesystem::path file = root() / "wizard.txt";
    std::ofstream(file) << script;
    return velwin::testing::RunTool(Machine() + launcher + Bin() + "velctl query Corvus --ui-script " +
                                    file.string() + " --ui-out " + Out().string() + " " + extra);
  }
  // The field's "255" is cleared as a user does, and the octet typed.
  static std::string Octet(int field, const std::string& value) {
    const std::string id = std::to_string(field);
    return "click " + id + "\n" + Clear(3) + "type " + id + " " + value + "\n";
  }
  // Up to n characters on either side of the caret go.
  static std::string Clear(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "key delete\nkey backspace\n";
    return keys;
  }
  // The layout check's findings on every snapshot of the journal, one a
  // line; empty when every page and dialog showed all its texts.
  std::string Findings() const {
    std::string found;
    std::istringstream lines(Journal());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("layout of ", 0) == 0 && line.find(": no finding") == std::string::npos) found += line + "\n";
    return found;
  }
  std::filesystem::path Out() const { return root() / "ui"; }
  uint16_t agent_port_ = 0;
  std::string Journal() const { return Read("journal.txt"); }
  // A snapshot's text: the windows, their texts and states.
  std::string Read(const std::string& name) const {
    std::ifstream in(Out() / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Page 3002 with the search details set to the agent's address (a directed
// search: no traffic leaves loopback), Next, the search's progress dialog,
// the printers found on page 3003, Finish and the connection's progress
// dialog; the printer's answers are the printer's features in a new process.
TEST_F(VelctlQueryWizard, SearchListsThePrinterAndFinishReadsIt) {
  const ToolRun run = Query(
      std::string("snap method\n"
                  "click 3201\n"
                  "click 3206\n") +
          Octet(3301, "127") + Octet(3302, "0") + Octet(3303, "0") + Octet(3304, "1") +
      "snap details\n"
      "ok\n"
      "click 12324\n"
      "snap searching\n"
      "await 60000\n"
      "snap list\n"
      "click 12325\n"
      "await 60000\n",
      "--save device");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal() << Read("details.txt");
  EXPECT_TRUE(Has(run.out, "queried 127.0.0.1\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "\n  HardDisk = False\n")) << run.out;
  const std::string listed = Read("list.txt");
  EXPECT_TRUE(Has(listed, "127.0.0.1\t")) << listed;
  for (const char* snap : {"method.png", "details.png", "searching.png", "list.png"})
    EXPECT_TRUE(std::filesystem::exists(Out() / snap)) << snap;
  EXPECT_EQ(Findings(), "");
  const ToolRun after = Tool("features Corvus");
  EXPECT_TRUE(Has(after.out, "\nNetworkAddress = 127.0.0.1\n")) << after.out;
  EXPECT_TRUE(Has(after.out, "\nHardDisk = False\n")) << after.out;
}

// The progress dialog's UI time-out (60 s) against a printer that never
// answers, fired by the script's wait (no test waits that long): warning
// 4103 names the printer and the wizard is back on page 3002. The search's
// thread, still in its requests, is left to the device's closing thread.
TEST_F(VelctlQueryWizard, UiTimeOutEndsTheSearch) {
  const int silent = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(silent, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t size = sizeof address;
  ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
  ASSERT_TRUE(velwin::SetMachineSetting("net.udp_ports", "161=" + std::to_string(ntohs(address.sin_port))));
  const ToolRun run = Query(std::string("click 3201\nclick 3206\n") + Octet(3301, "127") + Octet(3302, "0") +
                            Octet(3303, "0") + Octet(3304, "1") + "ok\nclick 12324\nwait 60000\nsnap back\ncancel\n");
  close(silent);
  EXPECT_TRUE(Has(run.out, "(result 4)")) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "Printer [VEL Corvus C40] could not be found on the network.")) << Journal();
  EXPECT_TRUE(Has(Read("back.txt"), "Printer Searching Method")) << Read("back.txt");
}

// Page 3004: a typed address is read at once, or with "Get Information from
// Printer Now" cleared kept as the printer's address unasked (result 8).
// IPX has no transport here: its button and fields are greyed.
TEST_F(VelctlQueryWizard, TypedAddressIsReadOrKept) {
  struct Case {
    const char* typed;
    bool now;
    const char* printed;
  };
  const Case cases[] = {
      {"127.0.0.1", true, "queried 127.0.0.1\n"},
      {"printer01", false, "kept printer01 without asking the printer\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const ToolRun run = Query(std::string("click 3203\nclick 12324\nsnap address\ntype 3350 ") + c.typed + "\n" +
                              (c.now ? "" : "click 3355\n") + "click 12325\n" + (c.now ? "await 60000\n" : ""),
                              "--save device");
    ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
    EXPECT_TRUE(Has(run.out, c.printed)) << run.out;
    EXPECT_TRUE(Has(Tool("features Corvus").out, std::string("\nNetworkAddress = ") + c.typed + "\n"));
    const std::string page = Read("address.txt");
    EXPECT_TRUE(Has(page, "Button id=3205 \"IP&X\" style=")) << page;
    EXPECT_TRUE(Has(page, "id=3205 \"IP&X\" style=58")) << "greyed: " << page;
    EXPECT_EQ(Findings(), "");
  }
}

// Typed texts the page refuses: a character no address has is taken back
// with a beep; an empty field gives warning 4104 and the wizard stays.
TEST_F(VelctlQueryWizard, RefusedAddressKeepsThePage) {
  const ToolRun run = Query("click 3203\nclick 12324\ntype 3350 pr!nter\nsnap typed\ncancel\n");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_TRUE(Has(run.out, "(result 4)")) << run.out;
  EXPECT_TRUE(Has(Read("typed.txt"), "Edit id=3350 \"prnter\"")) << Read("typed.txt");
  EXPECT_TRUE(Has(Journal(), "beep:")) << Journal();
  const ToolRun empty = Query("click 3203\nclick 12324\nclick 12325\nanswer ok\ncancel\n");
  EXPECT_TRUE(Has(empty.out, "(result 4)")) << empty.out << Journal();
  EXPECT_TRUE(Has(Journal(), "The address entered is invalid.")) << Journal();
}

// Cancel in the search's progress dialog ends it at once: no message, page
// 3002 again, and the wizard's Cancel gives result 4. The search's thread
// finishes on the device's closing thread.
TEST_F(VelctlQueryWizard, CancelledSearch) {
  const ToolRun run = Query("click 12324\nsnap searching\ncancel\nsnap back\ncancel\n");
  EXPECT_EQ(run.exit_code, 1) << run.out << Journal();
  EXPECT_TRUE(Has(run.out, "(result 4)")) << run.out;
  EXPECT_FALSE(Has(Journal(), "message box")) << Journal();
  EXPECT_TRUE(Has(Read("searching.txt"), "\"Searching for a Printer\"")) << Read("searching.txt");
  EXPECT_TRUE(Has(Read("back.txt"), "Printer Searching Method")) << Read("back.txt");
}

// The community name the printer keeps is shown masked (and so in the
// snapshot); a full-width character is refused with warning 4106 and the
// kept name comes back.
TEST_F(VelctlQueryWizard, CommunityFieldIsMaskedAndChecked) {
  ASSERT_EQ(Tool("set Corvus --save device CommunityName=secret").exit_code, 0);
  const ToolRun run = Query(
      "snap masked\nclick 3309\n" + Clear(6) +
      std::string("type 3309 \xef\xbc\xa1\nsnap fullwidth\nclick 12324\nanswer ok\nsnap refused\ncancel\n"));
  EXPECT_TRUE(Has(run.out, "(result 4)")) << run.out << Journal();
  const std::string masked = Read("masked.txt");
  EXPECT_TRUE(Has(masked, "Edit id=3309 \"******\"")) << masked;
  EXPECT_FALSE(Has(masked + Journal(), "secret"));
  EXPECT_TRUE(Has(Read("fullwidth.txt"), "Edit id=3309 \"\xef\xbc\xa1\"")) << Read("fullwidth.txt");
  EXPECT_TRUE(Has(Journal(), "[Community Name]")) << Journal();
  EXPECT_TRUE(Has(Read("refused.txt"), "Edit id=3309 \"******\"")) << Read("refused.txt");
}

// Every page and dialog in each language of the library, in the language
// the driver names (its string 8308, in the user's UI language where the
// driver has it, else English): the frame's caption and the sheet's
// buttons too. The layout check finds no cut text.
TEST_F(VelctlQueryWizard, PagesInTheUsersLanguage) {
  struct Case {
    const char* lcid;
    const char* title;    // page 3002's title
    const char* caption;  // the wizard's frame
    const char* next;     // the sheet's Next
    const char* pictures = nullptr;  // the references' language, when another's
    const char* ui = nullptr;        // the UI language, when not the locale's
  };
  const Case cases[] = {
      {"1033", "Printer Searching Method", "Search Printer", "&Next >"},
      {"1041", "プリンターの検索方法", "プリンターの検索", "次へ(&N) >"},
      {"2052", "打印机搜索方法", "搜索打印机", "下一步(&N) >"},
      {"1049", "Способ поиска принтера", "Поиск принтера", "&Далее >"},
      {"1031", "Suchmethode für den Drucker", "Drucker suchen", "&Weiter >"},
      {"1036", "Méthode de recherche de l'imprimante", "Rechercher une imprimante", "&Suivant >"},
      {"1042", "프린터 검색 방법", "프린터 검색", "다음(&N) >"},
      {"1028", "印表機搜尋方法", "搜尋印表機", "下一步(&N) >"},
      {"1029", "Způsob vyhledání tiskárny", "Hledat tiskárnu", "&Další >"},
      {"1032", "Μέθοδος αναζήτησης εκτυπωτή", "Αναζήτηση εκτυπωτή", "&Επόμενο >"},
      {"1038", "Nyomtatókeresés módja", "Nyomtató keresése", "&Tovább >"},
      {"1040", "Metodo di ricerca della stampante", "Cerca stampante", "&Avanti >"},
      {"1045", "Metoda wyszukiwania drukarki", "Wyszukaj drukarkę", "&Dalej >"},
      {"1046", "Método de pesquisa da impressora", "Pesquisar impressora", "&Avançar >"},
      {"1048", "Metoda de căutare a imprimantei", "Căutare imprimantă", "Î&nainte >"},
      {"1054", "วิธีการค้นหาเครื่องพิมพ์", "ค้นหาเครื่องพิมพ์", "ถัดไป(&N) >"},
      {"1055", "Yazıcı Arama Yöntemi", "Yazıcı Ara", "İ&leri >"},
      {"1057", "Metode Pencarian Printer", "Cari Printer", "&Berikutnya >"},
      {"1066", "Phương thức tìm máy in", "Tìm máy in", "&Tiếp >"},
      {"3082", "Método de búsqueda de la impresora", "Buscar impresora", "&Siguiente >"},
      // No resources in Dutch: the system's choice, English.
      {"1043", "Printer Searching Method", "Search Printer", "&Next >", "1033"},
      // A Japanese sublanguage without resources of its own: none are tagged
      // with the neutral sublanguage either, so the system chooses English.
      {"0x0811", "Printer Searching Method", "Search Printer", "&Next >", "1033"},
      // German formats with a Japanese UI: the driver's texts are Japanese,
      // and so is the wizard, not German as the locale alone would make it.
      {"1031", "プリンターの検索方法", "プリンターの検索", "次へ(&N) >", "1041", "1041"},
      // A UI language the driver lacks: it names English, and the wizard
      // follows it rather than the German locale.
      {"1031", "Printer Searching Method", "Search Printer", "&Next >", "1033", "1043"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcid) + (c.ui ? std::string(" ui ") + c.ui : ""));
    ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", c.lcid));
    ASSERT_TRUE(c.ui ? velwin::SetMachineSetting("locale.uilanguage", c.ui)
                     : velwin::DeleteMachineSetting("locale.uilanguage"));
    const ToolRun run = Query(
        "snap method\nclick 3201\nsnap details\ncancel\nclick 3203\nclick 12324\nsnap address\n"
        "click 12323\nclick 3202\nclick 12324\nsnap searching\ncancel\ncancel\n");
    EXPECT_TRUE(Has(run.out, "(result 4)")) << run.out << Journal();
    const std::string method = Read("method.txt");
    EXPECT_TRUE(Has(method, c.title)) << method;
    EXPECT_TRUE(Has(method, std::string("\"") + c.caption + "\" style=")) << method;
    EXPECT_TRUE(Has(method, std::string("Button id=12324 \"") + c.next + "\"")) << method;
    EXPECT_EQ(Findings(), "");
    // The pictures as reviewed: the same machine draws them alike, so a few
    // pixels of slack only (text drawn without antialiasing).
    for (const char* name : {"method", "details", "address", "searching"}) {
      const std::filesystem::path got = Out() / (std::string(name) + ".png");
      const std::filesystem::path reference =
          std::filesystem::path(VEL_QUERY_TESTDATA) / "wizard" / (std::string(c.pictures ? c.pictures : c.lcid) + "-" + name + ".png");
      if (!c.pictures) velwin::testing::UpdateReferenceIfAsked(got, reference);
      std::string why;
      EXPECT_TRUE(velwin::testing::PngMatches(got, reference, 20, 48, &why)) << name << ": " << why;
    }
  }
}

// A device closed after a cancelled directed search dies on its own thread, still
// waiting for the search whose request the agent has not answered; velctl's
// exit waits for that thread rather than running the program's destructors
// under it. The answer is held until velctl ends or 3 s pass: held, the
// search cannot end before its find time-out (2 s), nor can velctl.
TEST_F(VelctlQueryWizard, ExitWaitsForTheClosingDevice) {
  using Clock = std::chrono::steady_clock;
  std::mutex lock;
  std::condition_variable changed;
  bool held = false, released = false, exited = false;
  Clock::time_point heldAt;
  pmc_test::UdpRelay relay(agent_port_, [&](bool request, std::span<const uint8_t>) {
    if (!request) return;
    std::unique_lock hold(lock);
    if (held) return;
    held = true;
    heldAt = Clock::now();
    changed.notify_all();
    changed.wait(hold, [&] { return released; });
  });
  ASSERT_TRUE(velwin::SetMachineSetting("net.udp_ports", "161=" + std::to_string(relay.port())));
  ToolRun run;
  Clock::time_point exitAt;
  std::thread velctl([&] {
    run = Query("snap method\nclick 3201\nclick 3206\n" + Octet(3301, "127") + Octet(3302, "0") + Octet(3303, "0") +
                Octet(3304, "1") + "ok\nclick 12324\nsnap searching\ncancel\ncancel\n");
    std::lock_guard hold(lock);
    exitAt = Clock::now();
    exited = true;
    changed.notify_all();
  });
  {
    std::unique_lock hold(lock);
    changed.wait(hold, [&] { return held || exited; });
    changed.wait_for(hold, std::chrono::seconds(3), [&] { return exited; });
    released = true;
  }
  changed.notify_all();
  velctl.join();
  ASSERT_TRUE(held) << run.out << Journal();
  EXPECT_EQ(run.exit_code, 1) << run.out << Journal();
  EXPECT_TRUE(Has(run.out, "(result 4)")) << run.out;
  EXPECT_GE(exitAt - heldAt, std::chrono::milliseconds(1900)) << "velctl ended while its device still waited";
}

// A broadcast search as on a network: velctl in a network namespace of its
// own and two printers on one link, each answering from its own address (a
// relay on port 161 of each printer's namespace passes the requests to the
// tests' agent). Page 3003 lists both; Finish reads the first, and the
// printer keeps its address. Creating namespaces needs root.
TEST_F(VelctlQueryWizard, BroadcastSearchListsEveryPrinterOnTheLink) {
  pmc_test::NamespaceLab lab;
  std::string why;
  if (!lab.Build(&why, 2)) {
    if (lab.skippable()) GTEST_SKIP() << why;
    FAIL() << why;
  }
  ASSERT_TRUE(velwin::SetMachineSetting("net.udp_ports", ""));
  std::vector<std::unique_ptr<pmc_test::UdpRelay>> relays;
  for (const char* printer : {"d1", "d2"}) {
    int front = -1;
    lab.In(printer, [&] {
      front = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in any{};
      any.sin_family = AF_INET;
      any.sin_port = htons(161);
      ASSERT_EQ(bind(front, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    });
    ASSERT_GE(front, 0);
    relays.push_back(std::make_unique<pmc_test::UdpRelay>(front, agent_port_));
  }
  const ToolRun run = Query(std::string("click 3201\nclick 3206\n") + Octet(3301, "10") + Octet(3302, "77") +
                                Octet(3303, "0") + Octet(3304, "255") +
                                "snap details\n"
                                "ok\n"
                                "click 12324\n"
                                "await 60000\n"
                                "snap list\n"
                                "click 12325\n"
                                "await 60000\n",
                            "--save device", "ip netns exec " + lab.Ns("c") + " ");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal() << Read("details.txt");
  const std::string listed = Read("list.txt");
  EXPECT_TRUE(Has(listed, "10.77.0.11\t")) << listed;
  EXPECT_TRUE(Has(listed, "10.77.0.12\t")) << listed;
  EXPECT_FALSE(Has(listed, "127.0.0.1")) << listed;
  EXPECT_TRUE(Has(run.out, "queried 10.77.0.1")) << run.out;
  for (const auto& relay : relays) EXPECT_GE(relay->requests(), 1) << "each printer heard the broadcast";
  EXPECT_EQ(Findings(), "");
  const ToolRun after = Tool("features Corvus");
  EXPECT_TRUE(Has(after.out, "\nNetworkAddress = 10.77.0.1")) << after.out;
  EXPECT_TRUE(Has(after.out, "\nHardDisk = False\n")) << after.out;
}

}  // namespace
