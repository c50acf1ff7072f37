// The job hand-over and the phone-book tool, through the library's exports
// as the host binds them.
#include "fax_hand_over.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fax_exports.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/prompt_answers.h"
#include "velwin/registry.h"
#include "velwin/testing/call_record.h"
#include "velwin/testing/temp_root.h"

namespace {

using velwin::prompts::kFaxRecipients;

class FaxHandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(u"velfax.dll");
    ASSERT_NE(module_, nullptr);
    start_ = velwin::ProcAs<decltype(&StartDocFaxAio)>(GetProcAddress(module_, "StartDocFaxAio"));
    phonebook_ = velwin::ProcAs<decltype(&uiPhonebook)>(GetProcAddress(module_, "uiPhonebook"));
    ASSERT_TRUE(start_ && phonebook_);
    velwin::prompts::ClearAnswers();
  }
  void TearDown() override {
    velwin::prompts::ClearAnswers();
    FreeLibrary(module_);
  }
  // The host's buffer with its input text (no terminator: the zeros end it).
  static std::vector<char> Buffer(std::u16string_view input) {
    std::vector<char> buffer(25712, 0);
    std::memcpy(buffer.data(), input.data(), input.size() * 2);
    return buffer;
  }

  velwin::testing::TempRoot root_;
  HMODULE module_ = nullptr;
  decltype(&StartDocFaxAio) start_ = nullptr;
  decltype(&uiPhonebook) phonebook_ = nullptr;
};

TEST_F(FaxHandOver, TheRecipientsGivenBecomeTheJobText) {
  velwin::prompts::SetAnswer(kFaxRecipients, {"123", "03-ABC"});
  std::vector<char> buffer = Buffer(u"Software\\Vel\\Book\\Corvus C40");
  ASSERT_EQ(start_(nullptr, nullptr, buffer.data()), TRUE);
  // First name unknown and one other; the number summary marks the others.
  EXPECT_EQ(std::string(buffer.data()),
            "\xB5\xDA\xD2\xBB\xB8\xF6\xC3\xFB\xB3\xC6\xCE\xB4\xD6\xAA\x20\xBC\xB0"
            "1\xB8\xF6\xC6\xE4\xCB\xFB\n"
            "123,...\n"
            "@PJL SET JOBATTR=\"@FANU=123{20}{30}\"\n"
            "@PJL SET JOBATTR=\"@FANU=03-222{20}{30}\"\n");
}

TEST_F(FaxHandOver, WithoutAnAnswerOrWithABadOneTheBufferIsKept) {
  const std::vector<char> input = Buffer(u"Key\\Model");
  std::vector<char> buffer = input;
  EXPECT_EQ(start_(nullptr, nullptr, nullptr), FALSE);
  EXPECT_EQ(start_(nullptr, nullptr, buffer.data()), FALSE) << "no recipients given";
  EXPECT_EQ(buffer, input);
  const std::vector<std::vector<std::string>> refused = {
      {"12\"3"},                          // a quote would end the PJL value
      {"12\r\n@PJL SET X=1"},             // nor may a line break add a line
      {""},                               // an empty number
      {std::string(51, '1')},             // longer than the field
      std::vector<std::string>(31, "1"),  // more than the dialog admits
  };
  for (const auto& numbers : refused) {
    velwin::prompts::SetAnswer(kFaxRecipients, numbers);
    EXPECT_EQ(start_(nullptr, nullptr, buffer.data()), FALSE) << numbers.front();
    EXPECT_EQ(buffer, input);
  }
  // An input that does not end within the key's field.
  velwin::prompts::SetAnswer(kFaxRecipients, {"1"});
  std::vector<char> endless = Buffer(std::u16string(300, u'k'));
  EXPECT_EQ(start_(nullptr, nullptr, endless.data()), FALSE);
  std::vector<char> longest = Buffer(std::u16string(272, u'k'));
  EXPECT_EQ(start_(nullptr, nullptr, longest.data()), TRUE);
}

TEST(FaxHandOverText, SplitsAtTheLastBackslashAfterTheFirstCharacter) {
  struct Case {
    std::u16string text, key, model;
  } cases[] = {
      {u"Key\\Model", u"Key", u"Model"},     {u"A\\B\\C", u"A\\B", u"C"}, {u"\\Model", u"\\Model", u""},
      {u"NoSeparator", u"NoSeparator", u""}, {u"Key\\", u"Key", u""},     {u"", u"", u""},
  };
  for (const Case& c : cases) {
    const fax::KeyAndModel parts = fax::SplitKeyAndModel(c.text);
    EXPECT_EQ(parts.key, c.key);
    EXPECT_EQ(parts.model, c.model);
  }
}

TEST_F(FaxHandOver, ThePhoneBookToolStartsWithTheModelAsOneArgument) {
  velwin::msgbox::ClearRecords();
  EXPECT_EQ(phonebook_(nullptr, nullptr), 0);
  // No tool registered: the warning, and 1.
  EXPECT_EQ(phonebook_(nullptr, u"Software\\Vel\\Book\\Corvus"), 1);
  const auto boxes = velwin::msgbox::Records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"\u8B66\u544A");
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);

  const std::filesystem::path record = root_.path() / "calls";
  ASSERT_TRUE(velwin::testing::InstallCallStandIn(u"C:\\Tools\\book.exe", record));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Vel\\Book", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const std::u16string tool = u"C:\\Tools\\book.exe";
  ASSERT_EQ(RegSetValueExW(key, u"ABENAME", 0, REG_SZ, reinterpret_cast<const BYTE*>(tool.c_str()),
                           static_cast<DWORD>((tool.size() + 1) * 2)),
            ERROR_SUCCESS);
  // The address-book interface library is not there: the tool works offline.
  const std::u16string library = u"missing.dll";
  RegSetValueExW(key, u"IFDLLNAME64", 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                 static_cast<DWORD>((library.size() + 1) * 2));
  RegCloseKey(key);
  EXPECT_EQ(phonebook_(nullptr, u"Software\\Vel\\Book\\Corvus \"C40\" /NET 10.0.0.1"), 1);
  EXPECT_EQ(phonebook_(nullptr, u"Software\\Vel\\Book\\Corvus"), 1);
  const auto calls = velwin::testing::WaitForCalls(record, 2);
  ASSERT_EQ(calls.size(), 2u);
  std::vector<std::vector<std::string>> args;
  for (const auto& call : calls) args.emplace_back(call.args.begin() + 1, call.args.end());
  std::sort(args.begin(), args.end());
  EXPECT_EQ(args[0], (std::vector<std::string>{"/OFFLINE", "/MODEL", "Corvus", "/IF_VERSION", "3"}));
  EXPECT_EQ(args[1],
            (std::vector<std::string>{"/OFFLINE", "/MODEL", "Corvus \"C40\" /NET 10.0.0.1", "/IF_VERSION", "3"}));
  EXPECT_EQ(phonebook_(nullptr, std::u16string(264, u'k').c_str()), 0) << "longer than the text field";
}

}  // namespace
