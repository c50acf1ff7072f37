#include "commands/capabilities_command.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/system_errors.h"
#include "cli/text_fields.h"
#include "coredriver/ui/ui_core.h"
#include "printer_session.h"
#include "velwin/last_error.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace velctl {
namespace {

enum class Shape { kValue, kExtent, kWords, kPairs, kNames };

struct Capability {
  const char* name;
  WORD index;
  Shape shape;
  int chars;  // characters of a name field
};

// In the order an application usually asks.
constexpr Capability kCapabilities[] = {
    {"DC_PAPERS", DC_PAPERS, Shape::kWords, 0},
    {"DC_PAPERNAMES", DC_PAPERNAMES, Shape::kNames, kPaperNameChars},
    {"DC_PAPERSIZE", DC_PAPERSIZE, Shape::kPairs, 0},
    {"DC_MINEXTENT", DC_MINEXTENT, Shape::kExtent, 0},
    {"DC_MAXEXTENT", DC_MAXEXTENT, Shape::kExtent, 0},
    {"DC_BINS", DC_BINS, Shape::kWords, 0},
    {"DC_BINNAMES", DC_BINNAMES, Shape::kNames, kBinNameChars},
    {"DC_ENUMRESOLUTIONS", DC_ENUMRESOLUTIONS, Shape::kPairs, 0},
    {"DC_DUPLEX", DC_DUPLEX, Shape::kValue, 0},
    {"DC_COLLATE", DC_COLLATE, Shape::kValue, 0},
    {"DC_STAPLE", DC_STAPLE, Shape::kValue, 0},
    {"DC_ORIENTATION", DC_ORIENTATION, Shape::kValue, 0},
    {"DC_TRUETYPE", DC_TRUETYPE, Shape::kValue, 0},
    {"DC_COLORDEVICE", DC_COLORDEVICE, Shape::kValue, 0},
    {"DC_NUP", DC_NUP, Shape::kValue, 0},
};

bool SameName(const std::string& given, const char* name) {
  std::string upper;
  for (char c : given) upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return upper == name || "DC_" + upper == name;
}

size_t ElementBytes(const Capability& cap) {
  switch (cap.shape) {
    case Shape::kWords: return sizeof(WORD);
    case Shape::kPairs: return 2 * sizeof(LONG);
    case Shape::kNames: return static_cast<size_t>(cap.chars) * sizeof(char16_t);
    default: return 0;
  }
}

// One capability: the count (or value) first, then the data in a buffer of
// that many elements, as applications call it.
void Show(velwin::coredriver::UiCore& core, const Capability& cap) {
  const DWORD count = core.DeviceCapabilities(cap.index, nullptr, nullptr, 0);
  if (count == kDevCapsError) {
    std::printf("%s: not answered (%s)\n", cap.name, velcli::DescribeError(GetLastError()).c_str());
    return;
  }
  if (cap.shape == Shape::kValue) {
    std::printf("%s: %u\n", cap.name, count);
    return;
  }
  if (cap.shape == Shape::kExtent) {
    std::printf("%s: %u x %u\n", cap.name, count & 0xFFFF, count >> 16);
    return;
  }
  std::vector<BYTE> data(count * ElementBytes(cap) + 1);
  const DWORD filled = core.DeviceCapabilities(cap.index, data.data(), nullptr, 0);
  if (filled != count) {
    std::printf("%s: %u, then %u with the data\n", cap.name, count, filled);
    return;
  }
  std::printf("%s: %u\n", cap.name, count);
  for (DWORD i = 0; i < count; ++i) {
    const BYTE* element = data.data() + i * ElementBytes(cap);
    if (cap.shape == Shape::kWords) {
      WORD code = 0;
      std::memcpy(&code, element, sizeof code);
      std::printf("  %u\n", code);
    } else if (cap.shape == Shape::kPairs) {
      LONG pair[2];
      std::memcpy(pair, element, sizeof pair);
      std::printf("  %d x %d\n", pair[0], pair[1]);
    } else {
      std::u16string name(reinterpret_cast<const char16_t*>(element), static_cast<size_t>(cap.chars));
      name.resize(name.find(u'\0') == std::u16string::npos ? name.size() : name.find(u'\0'));
      std::printf("  %s\n", velcli::Escaped(velwin::ToUtf8(name)).c_str());
    }
  }
}

const velcli::Option kCapabilitiesOptionTable[] = {{"--cap", "NAME"}};

}  // namespace

const std::span<const velcli::Option> kCapabilitiesOptions = kCapabilitiesOptionTable;

int Capabilities(const velcli::Invocation& in) {
  const std::optional<std::string> only = in.Value("--cap");
  const Capability* chosen = nullptr;
  if (only) {
    for (const Capability& cap : kCapabilities)
      if (SameName(*only, cap.name)) chosen = &cap;
    if (!chosen) throw velcli::UsageError("unknown capability " + velcli::Escaped(*only));
  }
  std::u16string name = velwin::ToUtf16(in.Arg(0));
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_PRINTER_NAME) throw Failure("no printer " + velcli::Escaped(in.Arg(0)));
    throw Failure("printer " + velcli::Escaped(in.Arg(0)) + ": " + velcli::DescribeError(error));
  }
  auto core = velwin::coredriver::UiCore::Load(printer);
  if (!core) {
    const DWORD error = GetLastError();
    ClosePrinter(printer);
    throw Failure("the driver's user interface cannot be loaded: " + velcli::DescribeError(error));
  }
  if (chosen) {
    Show(*core, *chosen);
  } else {
    for (const Capability& cap : kCapabilities) Show(*core, cap);
  }
  core.reset();
  ClosePrinter(printer);
  return 0;
}

}  // namespace velctl
