/*
 * Reads or changes a printer's settings by ID and prints one line for each ID. DdmCommand opens a
 * session and a client on it, reads the whole settings block once and looks up each requested ID
 * there. For "set" it first turns all items into changes, using the block for type and size, then
 * writes them in one call, reads the block again and saves. Usage errors and missing prerequisites
 * are thrown, while protocol results are printed and reflected in the exit code.
 */
#include "commands/ddm_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/command_line.h"
#include "cli/text_fields.h"
#include "ddm_client.h"
#include "description/text/string_convert.h"

namespace velctl {
namespace {

// A setting ID as the protocol numbers it: decimal, or hexadecimal after
// "0x".
WORD ParseId(const std::string& text) {
  char* end = nullptr;
  const unsigned long id = std::strtoul(text.c_str(), &end, 0);
  // The end pointer must have reached the terminator, so "12x" is refused. The upper limit makes
  // the cast to WORD lossless: 0xFFFF passes and 0x10000 does not.
  if (text.empty() || *end != 0 || id == 0 || id > 0xFFFF) throw velcli::UsageError("not a setting ID: " + text);
  return static_cast<WORD>(id);
}

// Gives one printable form for each entry type. A type not handled here, or an integer or font
// whose data has an unexpected size, comes out as "-" instead of being read past its end.
std::string ValueText(const DdmSetting& s) {
  if (s.type == Qvpf::kDdmEntryInteger && s.value.size() == 4) {
    LONG v = 0;
    std::memcpy(&v, s.value.data(), 4);
    return std::to_string(v);
  }
  if (s.type == Qvpf::kDdmEntryString) {
    // The string may fill its buffer without a terminator, so the length is bounded by the size of
    // the data.
    const std::string text(reinterpret_cast<const char*>(s.value.data()),
                           strnlen(reinterpret_cast<const char*>(s.value.data()), s.value.size()));
    return "\"" + velcli::Escaped(Qvpf::AnsiToUtf8(text)) + "\"";
  }
  if (s.type == Qvpf::kDdmEntryFont && s.value.size() == sizeof(LOGFONTA)) {
    LOGFONTA font{};
    std::memcpy(&font, s.value.data(), sizeof font);
    return "font(" + std::to_string(font.lfHeight) + "," + std::to_string(font.lfWeight) + ",\"" +
           velcli::Escaped(Qvpf::AnsiToUtf8(std::string(font.lfFaceName, strnlen(font.lfFaceName, 32)))) + "\")";
  }
  return "-";
}

// The result points into the given vector and is valid only while that vector is left unchanged;
// null means the ID is absent.
const DdmSetting* Find(const std::vector<DdmSetting>& settings, WORD id) {
  for (const auto& s : settings)
    if (s.id == id) return &s;
  return nullptr;
}

void PrintLine(DdmClient& client, WORD id, const std::string& value, LONG result) {
  const std::string feature = client.FeatureOf(id);
  // Empty features become "-" so that a line keeps its four columns: ID, feature, value, result.
  std::printf("%u %s %s %ld\n", id, feature.empty() ? "-" : velcli::Escaped(feature).c_str(), value.c_str(),
              static_cast<long>(result));
}

}  // namespace

int DdmCommand(const std::string& printer, const std::string& action, const std::vector<std::string>& items) {
  if (action != "get" && action != "set") throw velcli::UsageError("ddm takes get or set");
  if (items.empty()) throw velcli::UsageError("ddm " + action + " needs at least one setting ID");
  PrinterSession session(printer);
  DdmClient client(session);
  if (client.initialised() != Qvpf::kDdmOk)
    throw Failure("the printer's settings cannot be loaded (" + std::to_string(client.initialised()) + ")");
  std::vector<DdmSetting> settings;
  LONG read = client.ReadSettings(&settings);
  if (read != Qvpf::kDdmOk) throw Failure("the settings block cannot be read (" + std::to_string(read) + ")");
  bool allAnswered = true;

  // An ID the printer lacks does not stop the loop: it prints "-" with the failure code, the
  // remaining IDs are still shown, and the exit code becomes 1.
  if (action == "get") {
    for (const auto& item : items) {
      const WORD id = ParseId(item);
      const DdmSetting* s = Find(settings, id);
      if (!s) allAnswered = false;
      PrintLine(client, id, s ? ValueText(*s) : "-", s ? read : Qvpf::kDdmFailed);
    }
    return allAnswered ? 0 : 1;
  }

  // set: every ID=VALUE in one settings block, as the management library
  // sends them.
  std::vector<DdmSetting> changes;
  // Nothing is sent inside this loop, so a bad item anywhere in the list throws before the
  // printer's settings are touched.
  for (const auto& item : items) {
    // The first "=" splits the item, so "5=a=b" gives setting 5 the text "a=b".
    const size_t eq = item.find('=');
    if (eq == std::string::npos) throw velcli::UsageError("ddm set takes ID=VALUE: " + item);
    const WORD id = ParseId(item.substr(0, eq));
    const std::string text = item.substr(eq + 1);
    const DdmSetting* s = Find(settings, id);
    if (!s) throw Failure("the printer has no setting " + std::to_string(id));
    // The change keeps the type and size of the current value and starts as zeros, which later
    // serve as the terminator and padding of a shorter string.
    DdmSetting change{id, s->type, std::vector<BYTE>(s->value.size(), 0)};
    if (s->type == Qvpf::kDdmEntryInteger) {
      char* end = nullptr;
      const long v = std::strtol(text.c_str(), &end, 0);
      if (text.empty() || *end != 0) throw velcli::UsageError("setting " + std::to_string(id) + " takes a number");
      const LONG value = static_cast<LONG>(v);
      std::memcpy(change.value.data(), &value, 4);
    } else if (s->type == Qvpf::kDdmEntryString) {
      const std::string narrow = Qvpf::Utf8ToAnsi(text);
      // One byte is kept for the terminator: a 32-byte value takes at most 31 bytes of converted
      // text.
      if (narrow.size() + 1 > change.value.size())
        throw velcli::UsageError("setting " + std::to_string(id) + " takes at most " +
                                 std::to_string(change.value.size() - 1) + " characters");
      std::memcpy(change.value.data(), narrow.data(), narrow.size());
    } else {
      throw velcli::UsageError("setting " + std::to_string(id) + " is not set from the command line");
    }
    changes.push_back(std::move(change));
  }
  const LONG written = client.WriteSettings(changes);
  std::vector<DdmSetting> after;
  // The values printed are the ones read back, not the ones asked for, next to the result of the
  // write.
  read = client.ReadSettings(&after);
  for (const auto& change : changes) {
    const DdmSetting* s = Find(after, change.id);
    PrintLine(client, change.id, s ? ValueText(*s) : "-", written);
  }
  const LONG saved = client.Save();
  std::printf("save %ld\n", static_cast<long>(saved));
  return written == Qvpf::kDdmOk && read == Qvpf::kDdmOk ? 0 : 1;
}

}  // namespace velctl
