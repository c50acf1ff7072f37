// Names read without the library's parser are read as the library reads
// them; whatever is not plain dotted decimals is left to it.
#include "v3/oid_arcs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "v3/snmp_library.h"

namespace {

std::string Arcs(size_t n) {
  std::string text = "1";
  for (size_t i = 1; i < n; ++i) text += "." + std::to_string(i);
  return text;
}

TEST(OidArcs, EqualTheLibrarysParseOrLeaveTheTextToIt) {
  PmcSnmpLibraryUse library;
  ASSERT_EQ(library.result(), 0);
  struct Case {
    std::string text;
    bool ours;
  };
  const Case cases[] = {{"1.3.6.1.2.1.1.2.0", true}, {"0", true},      {"0.0", true},     {"4294967295", true},
                        {"1.3.6.1.4.1.297.1.111.1.61.1.1.7.780.194", true},
                        {Arcs(MAX_OID_LEN), true}, {Arcs(MAX_OID_LEN + 1), false},
                        {"4294967296", false},     {"1..3", false},    {"1.3.", false},   {".1.3", false},
                        {"01.3", false},           {"1.03", false},    {"", false},       {"1.a", false},
                        {"1.3 ", false},           {"-1.3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    oid ours[MAX_OID_LEN];
    size_t ours_length = MAX_OID_LEN;
    ASSERT_EQ(PmcV3ReadDecimalArcs(c.text, ours, &ours_length), c.ours);
    if (!c.ours) continue;
    oid theirs[MAX_OID_LEN];
    size_t theirs_length = MAX_OID_LEN;
    ASSERT_NE(snmp_parse_oid(("." + c.text).c_str(), theirs, &theirs_length), nullptr);
    EXPECT_EQ(std::vector<oid>(ours, ours + ours_length), std::vector<oid>(theirs, theirs + theirs_length));
  }
}

}  // namespace
