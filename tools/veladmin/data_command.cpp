// veladmin data list|get|set|delete|delete-key: printer data under
// "PrinterDriverData" (or the key given with --key).
#include <cstdio>
#include <cstring>

#include "cli/numbers.h"
#include "commands.h"
#include "velwin/utf.h"

namespace veladmin {

// The command handlers and their table, apart from those of the other groups.
namespace data_command {
namespace {

// A missing value is the user's to see as such, not as a missing file.
int NoValue(const char* what, const std::string& printer, const std::string& key, const std::string& name) {
  std::fprintf(stderr, "veladmin: %s: printer \"%s\" has no value \"%s\" under key \"%s\"\n", what,
               Field(printer).c_str(), Field(name).c_str(), Field(key).c_str());
  return kFailed;
}

const char kDefaultKey[] = "PrinterDriverData";

const char* TypeName(DWORD type) {
  switch (type) {
    case REG_SZ: return "sz";
    case REG_EXPAND_SZ: return "expand_sz";
    case REG_MULTI_SZ: return "multi_sz";
    case REG_DWORD: return "dword";
    case REG_QWORD: return "qword";
    case REG_BINARY: return "binary";
    case REG_NONE: return "none";
    default: return "other";
  }
}

std::string Hex(const BYTE* data, DWORD size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (DWORD i = 0; i < size; ++i) {
    if (i) out += ' ';
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

std::u16string WideFrom(const BYTE* data, DWORD size) {
  std::u16string s(size / 2, 0);
  if (size >= 2) std::memcpy(s.data(), data, s.size() * 2);
  return s;
}

// One line for a value: its type and a readable form of its data.
std::string Format(DWORD type, const BYTE* data, DWORD size) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      auto s = WideFrom(data, size);
      while (!s.empty() && s.back() == 0) s.pop_back();
      return "\"" + Field(U(s)) + "\"";
    }
    case REG_MULTI_SZ: {
      std::string out;
      const auto s = WideFrom(data, size);
      for (size_t start = 0; start < s.size() && s[start];) {
        size_t end = s.find(char16_t(0), start);
        if (end == std::u16string::npos) end = s.size();
        out += (out.empty() ? "" : " ") + ("\"" + Field(U(s.substr(start, end - start))) + "\"");
        start = end + 1;
      }
      return out;
    }
    case REG_DWORD:
      if (size == 4) {
        DWORD v = 0;
        std::memcpy(&v, data, 4);
        char text[32];
        std::snprintf(text, sizeof text, "%u (0x%08x)", v, v);
        return text;
      }
      break;
    case REG_QWORD:
      if (size == 8) {
        unsigned long long v = 0;
        std::memcpy(&v, data, 8);
        return std::to_string(v);
      }
      break;
  }
  return std::to_string(size) + " bytes: " + Hex(data, size);
}

std::vector<BYTE> ParseHex(const std::string& text) {
  std::vector<BYTE> out;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == ':' || c == ',') continue;
    int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (v < 0) throw UsageError("not a hex byte string: " + Field(text));
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<BYTE>(high << 4 | v));
      high = -1;
    }
  }
  if (high >= 0) throw UsageError("odd number of hex digits: " + Field(text));
  return out;
}

// The bytes to store for "set": TYPE and its value words.
std::vector<BYTE> Encode(DWORD type, const std::vector<std::string>& values) {
  auto wide_bytes = [](const std::u16string& s) {
    std::vector<BYTE> out((s.size() + 1) * 2, 0);
    std::memcpy(out.data(), s.data(), s.size() * 2);
    return out;
  };
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      if (values.size() != 1) throw UsageError("a text value takes one word (quote it)");
      return wide_bytes(W(values[0]));
    case REG_MULTI_SZ: {
      std::u16string all;
      for (const auto& v : values) {
        if (v.empty()) throw UsageError("multi_sz items cannot be empty");
        all += W(v);
        all.push_back(0);
      }
      std::vector<BYTE> out = wide_bytes(all);  // adds the closing zero
      return out;
    }
    case REG_DWORD: {
      if (values.size() != 1) throw UsageError("a dword takes one number");
      const DWORD d = static_cast<DWORD>(velcli::ParseWhole(values[0], 0xFFFFFFFF, "a dword"));
      std::vector<BYTE> out(4);
      std::memcpy(out.data(), &d, 4);
      return out;
    }
    case REG_QWORD: {
      if (values.size() != 1) throw UsageError("a qword takes one number");
      const uint64_t v = velcli::ParseWhole(values[0], UINT64_MAX, "a qword");
      std::vector<BYTE> out(8);
      std::memcpy(out.data(), &v, 8);
      return out;
    }
    default: {
      std::string joined;
      for (const auto& v : values) joined += v;
      return ParseHex(joined);
    }
  }
}

DWORD ParseType(const std::string& name) {
  if (name == "sz") return REG_SZ;
  if (name == "expand_sz") return REG_EXPAND_SZ;
  if (name == "multi_sz") return REG_MULTI_SZ;
  if (name == "dword") return REG_DWORD;
  if (name == "qword") return REG_QWORD;
  if (name == "binary") return REG_BINARY;
  throw UsageError("unknown type " + Field(name) + " (sz, expand_sz, multi_sz, dword, qword, binary)");
}

int List(const Invocation& in) {
  const std::string key = in.Value("--key").value_or(kDefaultKey);
  PrinterHandle printer{OpenPrinterFor(in.Arg(0), PRINTER_ACCESS_USE)};
  if (!printer.h) return kFailed;
  const std::u16string wkey = W(key);

  DWORD needed = 0, count = 0;
  std::vector<BYTE> buffer;
  DWORD rc = EnumPrinterDataExW(printer.h, wkey.c_str(), nullptr, 0, &needed, &count);
  while (rc == ERROR_MORE_DATA) {
    buffer.assign(needed, 0);
    rc = EnumPrinterDataExW(printer.h, wkey.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count);
  }
  if (rc == ERROR_FILE_NOT_FOUND) {
    std::fprintf(stderr, "veladmin: data list: printer \"%s\" has no key \"%s\"\n", Field(in.Arg(0)).c_str(),
                 Field(key).c_str());
    return kFailed;
  }
  if (rc != ERROR_SUCCESS) return Fail("data list " + in.Arg(0) + " " + key, rc);
  const auto* values = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    std::printf("%s\t%s\t%s\n", Field(values[i].pValueName).c_str(), TypeName(values[i].dwType),
                Format(values[i].dwType, values[i].pData, values[i].cbData).c_str());

  // Subkeys, as a double-zero list.
  DWORD key_bytes = 0;
  rc = EnumPrinterKeyW(printer.h, wkey.c_str(), nullptr, 0, &key_bytes);
  bool any_key = false;
  if (rc == ERROR_MORE_DATA && key_bytes > 0) {
    std::u16string keys(key_bytes / 2 + 1, 0);
    rc = EnumPrinterKeyW(printer.h, wkey.c_str(), keys.data(), key_bytes, &key_bytes);
    for (const WCHAR* k = keys.c_str(); rc == ERROR_SUCCESS && *k; k += velwin::WideLength(k) + 1) {
      std::printf("%s\\\t(key)\n", Field(k).c_str());
      any_key = true;
    }
  }
  if (count == 0 && !any_key) std::fprintf(stderr, "no values under %s\n", Field(key).c_str());
  return kOk;
}

int Get(const Invocation& in) {
  const std::string key = in.Value("--key").value_or(kDefaultKey);
  PrinterHandle printer{OpenPrinterFor(in.Arg(0), PRINTER_ACCESS_USE)};
  if (!printer.h) return kFailed;
  const std::u16string wkey = W(key), wname = W(in.Arg(1));
  DWORD type = 0, needed = 0;
  DWORD rc = GetPrinterDataExW(printer.h, wkey.c_str(), wname.c_str(), &type, nullptr, 0, &needed);
  std::vector<BYTE> data(needed);
  if (rc == ERROR_MORE_DATA || rc == ERROR_SUCCESS)
    rc = GetPrinterDataExW(printer.h, wkey.c_str(), wname.c_str(), &type, data.data(), needed, &needed);
  if (rc == ERROR_FILE_NOT_FOUND) return NoValue("data get", in.Arg(0), key, in.Arg(1));
  if (rc != ERROR_SUCCESS) return Fail("data get " + in.Arg(0) + " " + key + "\\" + in.Arg(1), rc);
  std::printf("%s\t%s\n", TypeName(type), Format(type, data.data(), needed).c_str());
  return kOk;
}

int Set(const Invocation& in) {
  const std::string key = in.Value("--key").value_or(kDefaultKey);
  const auto& args = in.Args();
  const DWORD type = ParseType(args[2]);
  const std::vector<BYTE> data = Encode(type, std::vector<std::string>(args.begin() + 3, args.end()));
  PrinterHandle printer{OpenPrinterFor(args[0], PRINTER_ALL_ACCESS)};
  if (!printer.h) return kFailed;
  const std::u16string wkey = W(key), wname = W(args[1]);
  const DWORD rc = SetPrinterDataExW(printer.h, wkey.c_str(), wname.c_str(), type, const_cast<BYTE*>(data.data()),
                                     static_cast<DWORD>(data.size()));
  if (rc != ERROR_SUCCESS) return Fail("data set " + args[0] + " " + key + "\\" + args[1], rc);
  return kOk;
}

int Delete(const Invocation& in) {
  const std::string key = in.Value("--key").value_or(kDefaultKey);
  PrinterHandle printer{OpenPrinterFor(in.Arg(0), PRINTER_ALL_ACCESS)};
  if (!printer.h) return kFailed;
  const std::u16string wkey = W(key), wname = W(in.Arg(1));
  const DWORD rc = DeletePrinterDataExW(printer.h, wkey.c_str(), wname.c_str());
  if (rc == ERROR_FILE_NOT_FOUND) return NoValue("data delete", in.Arg(0), key, in.Arg(1));
  if (rc != ERROR_SUCCESS) return Fail("data delete " + in.Arg(0) + " " + key + "\\" + in.Arg(1), rc);
  return kOk;
}

int DeleteKey(const Invocation& in) {
  PrinterHandle printer{OpenPrinterFor(in.Arg(0), PRINTER_ALL_ACCESS)};
  if (!printer.h) return kFailed;
  const std::u16string wkey = W(in.Arg(1));
  const DWORD rc = DeletePrinterKeyW(printer.h, wkey.c_str());
  if (rc != ERROR_SUCCESS) return Fail("data delete-key " + in.Arg(0) + " " + in.Arg(1), rc);
  return kOk;
}

const velcli::Option kKey[] = {{"--key", "KEY"}};

const velcli::Command kCommands[] = {
    {.name = "list", .synopsis = "PRINTER [--key KEY]",
     .summary = "printer data values (key PrinterDriverData), tab-separated: name, type, value", .options = kKey,
     .min_args = 1, .max_args = 1, .run = List},
    {.name = "get", .synopsis = "PRINTER NAME [--key KEY]", .summary = "one value with its type", .options = kKey,
     .min_args = 2, .max_args = 2, .run = Get},
    {.name = "set", .synopsis = "PRINTER NAME TYPE VALUE... [--key KEY]",
     .summary = "store a value; TYPE: sz expand_sz multi_sz dword qword binary (hex bytes);\n"
                "numbers are decimal or 0x hexadecimal, whole and in the type's range",
     .options = kKey, .min_args = 4, .max_args = velcli::kAnyNumber, .run = Set},
    {.name = "delete", .synopsis = "PRINTER NAME [--key KEY]", .summary = "delete a value", .options = kKey,
     .min_args = 2, .max_args = 2, .run = Delete},
    {.name = "delete-key", .synopsis = "PRINTER KEY", .summary = "delete a key with its values", .min_args = 2,
     .max_args = 2, .run = DeleteKey},
};

}  // namespace
}  // namespace data_command

std::span<const velcli::Command> DataCommands() { return data_command::kCommands; }

}  // namespace veladmin
