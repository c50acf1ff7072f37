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
#include "velwin/registry.h"
#include "sheet_driver.h"
#include "ui_script.h"
#include "velwin/testing/call_record.h"
#include "velwin/testing/temp_root.h"

namespace {

// The recipient dialog worked by a user's script while `run` runs.
template <typename Run>
auto Driven(const std::string& script, Run run, std::vector<std::string>* journal = nullptr) {
  velui_run::SheetDriver driver(velui_run::ParseScript(script), {});
  driver.AnswerFromScript();
  auto result = run();
  if (journal) *journal = driver.Journal();
  return result;
}

// Each number typed and added, then OK.
std::string Numbers(const std::vector<std::string>& numbers) {
  std::string script;
  for (const std::string& n : numbers) script += "type 1004 " + n + "\nclick 1006\n";
  return script + "ok\n";
}

class FaxHandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(u"velfax.dll");
    ASSERT_NE(module_, nullptr);
    start_ = velwin::ProcAs<decltype(&StartDocFaxAio)>(GetProcAddress(module_, "StartDocFaxAio"));
    phonebook_ = velwin::ProcAs<decltype(&uiPhonebook)>(GetProcAddress(module_, "uiPhonebook"));
    ASSERT_TRUE(start_ && phonebook_);
  }
  void TearDown() override { FreeLibrary(module_); }
  BOOL Start(const std::string& script, std::vector<char>* buffer, std::vector<std::string>* journal = nullptr) {
    return Driven(script, [&] { return start_(nullptr, nullptr, buffer->data()); }, journal);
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
  std::vector<char> buffer = Buffer(u"Software\\Vel\\Book\\Corvus C40");
  std::vector<std::string> journal;
  ASSERT_EQ(Start(Numbers({"123", "03-456"}), &buffer, &journal), TRUE) << ::testing::PrintToString(journal);
  // First name unknown and one other; the number summary marks the others.
  EXPECT_EQ(std::string(buffer.data()),
            "\xB5\xDA\xD2\xBB\xB8\xF6\xC3\xFB\xB3\xC6\xCE\xB4\xD6\xAA\x20\xBC\xB0"
            "1\xB8\xF6\xC6\xE4\xCB\xFB\n"
            "123,...\n"
            "@PJL SET JOBATTR=\"@FANU=123{20}{30}\"\n"
            "@PJL SET JOBATTR=\"@FANU=03-456{20}{30}\"\n");
}

TEST_F(FaxHandOver, WithoutAnAnswerOrWithABadOneTheBufferIsKept) {
  const std::vector<char> input = Buffer(u"Key\\Model");
  std::vector<char> buffer = input;
  EXPECT_EQ(start_(nullptr, nullptr, nullptr), FALSE);
  EXPECT_EQ(start_(nullptr, nullptr, buffer.data()), FALSE) << "nobody answers the dialog";
  EXPECT_EQ(buffer, input);
  // Numbers the dialog refuses leave no recipient, and its Cancel ends it.
  for (const std::string& number : {std::string("12\"3"), std::string("12(3"), std::string("abc")}) {
    std::vector<std::string> journal;
    EXPECT_EQ(Start("type 1004 " + number + "\nclick 1006\nok\ncancel\n", &buffer, &journal), FALSE) << number;
    EXPECT_EQ(buffer, input);
    std::string all;
    for (const std::string& line : journal) all += line + "\n";
    EXPECT_NE(all.find("\xE7\x94\xB5\xE8\xAF\x9D\xE5\x8F\xB7\xE7\xA0\x81\xE5\x8C\x85\xE5\x90\xAB"), std::string::npos)
        << number << ": the invalid-number message\n" << all;
  }
  // An input that does not end within the key's field.
  std::vector<char> endless = Buffer(std::u16string(300, u'k'));
  EXPECT_EQ(Start(Numbers({"1"}), &endless), FALSE);
  std::vector<char> longest = Buffer(std::u16string(272, u'k'));
  EXPECT_EQ(Start(Numbers({"1"}), &longest), TRUE);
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
