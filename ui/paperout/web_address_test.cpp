// The addresses the printer buttons may open: what the device query may
// answer and what the description's site text may hold.
#include "web_address.h"

#include <gtest/gtest.h>

namespace Qvpf {
namespace {

// Runs both address checks over fixed examples, without a device or a dialog. The device addresses
// are a table of input and expected URL, where a null URL means refusal, and one loop handles both
// kinds. The site checks are single expectations, since that function only answers yes or no.
TEST(WebAddressTest, DeviceAddresses) {
  const struct {
    const char* address;
    const char16_t* url;  // null: nothing opens
  } cases[] = {
      {"192.168.1.20", u"http://192.168.1.20/"},
      {"192.168.1.20:8080", u"http://192.168.1.20:8080/"},
      {"printer-3.office.example", u"http://printer-3.office.example/"},
      {"corvus", u"http://corvus/"},
      {"[fe80::1]", u"http://[fe80::1]/"},
      {"[2001:db8::8:800:200c:417a]:443", u"http://[2001:db8::8:800:200c:417a]:443/"},
      {"[::ffff:10.0.0.1]", u"http://[::ffff:10.0.0.1]/"},
      {"[1:2:3:4:5:6:7:8]", u"http://[1:2:3:4:5:6:7:8]/"},
      // Not an address: nothing opens.
      {"", nullptr},
      {"256.1.1.1", nullptr},
      {"1.2.3", nullptr},
      {"1.2.3.4.5", nullptr},
      {"host:0", nullptr},
      {"host:65536", nullptr},
      {"host:", nullptr},
      {"-host", nullptr},
      {"host..example", nullptr},
      {"fe80::1", nullptr},
      {"[fe80::1", nullptr},
      {"[1::2::3]", nullptr},
      {"[1:2:3:4:5:6:7:8:9]", nullptr},
      {"[fe80::1]x", nullptr},
      {"file:///etc/passwd", nullptr},
      {"C:\\Windows\\notepad.exe", nullptr},
      {"host/path", nullptr},
      {"host?q=1", nullptr},
      {"user@host", nullptr},
      {"host name", nullptr},
      {"javascript:alert(1)", nullptr},
      {"h\xC3\xA9te", nullptr},
  };
  for (const auto& c : cases) {
    // The marker text shows whether a refused address leaves the output as it was; starting from
    // an empty string would hide a write of "".
    std::u16string url = u"before";
    EXPECT_EQ(MakeDeviceWebPageUrl(c.address, &url), c.url != nullptr) << c.address;
    EXPECT_EQ(url, c.url ? c.url : u"before") << c.address;
  }
  std::u16string url;
  // 300 letters without a dot break both the 253 limit for a name and the 63 limit for a label.
  EXPECT_FALSE(MakeDeviceWebPageUrl(std::string(300, 'a'), &url));
}

TEST(WebAddressTest, MakerSites) {
  EXPECT_TRUE(IsWebSiteAddress(u"https://www.example.com/printers"));
  EXPECT_TRUE(IsWebSiteAddress(u"http://example.com"));
  EXPECT_FALSE(IsWebSiteAddress(u""));
  EXPECT_FALSE(IsWebSiteAddress(u"https://"));
  // The three refusals from here on differ in cause: no host after the scheme, another scheme, and
  // a drive path without a scheme.
  EXPECT_FALSE(IsWebSiteAddress(u"http:///etc/passwd"));
  EXPECT_FALSE(IsWebSiteAddress(u"file:///C:/Windows/notepad.exe"));
  EXPECT_FALSE(IsWebSiteAddress(u"C:\\Program Files\\app.exe"));
  EXPECT_FALSE(IsWebSiteAddress(u"ftp://example.com"));
  // A blank or a quote is refused anywhere in the text, not just in the host.
  EXPECT_FALSE(IsWebSiteAddress(u"https://example.com/a b"));
  EXPECT_FALSE(IsWebSiteAddress(u"https://example.com/\"x\""));
}

}  // namespace
}  // namespace Qvpf
