// PathCombineW joins, resolves and refuses as the shell's helper does.
#include <gtest/gtest.h>

#include <string>

#include "velwin/shlwapi.h"

namespace {

TEST(PathCombine, JoinsAndResolves) {
  // A null folder or file counts as empty, and the other part is then used alone. The rows with
  // surplus ".." show that a drive or share root is never climbed over.
  const struct {
    const char16_t* dir;
    const char16_t* file;
    const char16_t* out;
  } cases[] = {
      {u"C:\\Forms", u"letter.frm", u"C:\\Forms\\letter.frm"},
      {u"C:\\Forms\\", u"letter.frm", u"C:\\Forms\\letter.frm"},
      {u"C:\\Forms\\Old", u"..\\letter.frm", u"C:\\Forms\\letter.frm"},
      {u"C:\\", u"..\\..\\a", u"C:\\a"},
      {u"C:\\Forms", u".\\a\\.\\b", u"C:\\Forms\\a\\b"},
      {u"C:\\Forms", u"D:\\Other\\x", u"D:\\Other\\x"},
      {u"C:\\Forms", u"\\Top", u"C:\\Top"},
      {u"C:\\Forms", u"\\\\server\\share\\f", u"\\\\server\\share\\f"},
      {u"\\\\server\\share\\dir", u"..\\..\\f", u"\\\\server\\share\\f"},
      {u"C:\\Forms", nullptr, u"C:\\Forms"},
      {nullptr, u"a\\b", u"a\\b"},
  };
  for (const auto& c : cases) {
    // The marker makes sure that the text compared below was written by the call.
    WCHAR out[MAX_PATH] = {u'#'};
    // Narrowing each character works because the expected paths are plain ASCII.
    SCOPED_TRACE(std::string(c.out, c.out + std::char_traits<char16_t>::length(c.out)));
    ASSERT_EQ(PathCombineW(out, c.dir, c.file), out);
    EXPECT_EQ(std::u16string(out), c.out);
  }
}

TEST(PathCombine, RefusesWhatDoesNotFit) {
  WCHAR out[MAX_PATH] = {u'#'};
  // With "C:\" this makes 303 characters, more than MAX_PATH allows.
  const std::u16string long_name(300, u'a');
  EXPECT_EQ(PathCombineW(out, u"C:\\", long_name.c_str()), nullptr);
  EXPECT_EQ(out[0], 0);
  // Marked again, since the refusal above already emptied the buffer.
  out[0] = u'#';
  EXPECT_EQ(PathCombineW(out, nullptr, nullptr), nullptr);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(PathCombineW(nullptr, u"C:\\", u"a"), nullptr);
}

}  // namespace
