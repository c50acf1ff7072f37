// dxd: reads, compiles and queries printer-model description files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/lookup/device_description.h"
#include "description/dxd/lookup/dxd_access.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/layout/layout_handler.h"
#include "description/resource/resource_handler.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace {

using namespace Qvpf;

constexpr int kOk = 0, kFailed = 1, kUsage = 2;

constexpr char kUsageText[] =
    "usage: dxd tree FILE...                  read the files and print the merged tree\n"
    "       dxd compile -o OUT FILE...        write the compiled image of the files\n"
    "       dxd image FILE                    dump a compiled image\n"
    "       dxd features SOURCE               list the features with their options and default\n"
    "       dxd lookup SOURCE [--feature NAME [--option NAME]] [--keyword KEYWORD]\n"
    "                                         print the entries under a feature or option,\n"
    "                                         or the values of one keyword there\n"
    "       dxd string SOURCE --id ID [--libraries FOLDER]\n"
    "                                         print a string of the description's default string\n"
    "                                         libraries, loaded from FOLDER (default: the folder\n"
    "                                         of the first file)\n"
    "       dxd layout SOURCE [--item NAME] [--set FEATURE=OPTION]...\n"
    "                                         print the tabs and pages of the document (DOCPROP)\n"
    "                                         and device (DEVPROP) property sheets, or the layout\n"
    "                                         tree of one item: each item with its type, level\n"
    "                                         and feature; switches follow the features' default\n"
    "                                         options, or the options given with --set\n"
    "FILE is a description file, text or compiled; later files merge into earlier ones.\n"
    "SOURCE is FILE... or --printer NAME: the description of a printer of the emulated\n"
    "machine (VEL_SYSROOT) as the driver loads it, through the description set and its\n"
    "cache, with the printer's customization and pre-configuration.\n";

struct Usage : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Host paths become Windows paths so that includes are found beside the file.
std::u16string ToWindows(const std::string& arg) {
  if (arg.size() >= 3 && arg[1] == ':' && (arg[2] == '\\' || arg[2] == '/')) return velwin::ToUtf16(arg);
  return velwin::WindowsPath(arg);
}

std::string Shown(const std::u16string& windows_path) { return velwin::HostPath(windows_path).string(); }

// Runs a read of description files, turning the reader's errors into
// messages with file and line.
template <typename F>
auto Reading(F&& read) {
  try {
    return read();
  } catch (const CDxdSyntaxError& e) {
    if (e.File().empty()) throw Failure(e.what());
    throw Failure(Shown(e.File()) + ":" + std::to_string(e.Line()) + ": " + e.what());
  } catch (const std::invalid_argument& e) {
    throw Failure(e.what());
  }
}

std::unique_ptr<CDxdTree> ReadFiles(const std::vector<std::string>& files) {
  if (files.empty()) throw Usage("no description file given");
  return Reading([&] {
    auto tree = std::make_unique<CDxdTree>(ToWindows(files[0]).c_str());
    for (size_t i = 1; i < files.size(); ++i) tree->AddFile(ToWindows(files[i]).c_str());
    return tree;
  });
}

// A value as description text: bare when it reads back so, else quoted.
// A parenthesised group may stand bare when it closes at the very end.
std::string AsText(const std::string& value) {
  bool bare = !value.empty();
  int depth = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0 || (--depth == 0 && i + 1 != value.size())) bare = false;
    } else if (std::strchr(" \t\r\n\"{}%", c) || c == '\0') {
      bare = false;
    }
  }
  if (depth != 0) bare = false;
  if (bare && (value.find("//") != std::string::npos || value.find("*%") != std::string::npos)) bare = false;
  if (bare) return value;
  std::string out = "\"";
  for (char c : value) {
    if (c == '"' || c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

void PrintList(const CParseNode* head, int depth) {
  const std::string indent(2 * depth, ' ');
  for (const CParseNode* n = head->GetNext(); n; n = n->GetNext()) {
    std::printf("%s%s %s\n", indent.c_str(), n->GetKey().c_str(), AsText(n->GetValue()).c_str());
    if (n->GetFirstChild()) {
      std::printf("%s{\n", indent.c_str());
      PrintList(n->GetFirstChild(), depth + 1);
      std::printf("%s}\n", indent.c_str());
    }
  }
}

// Where a description comes from: files named on the command line, or a
// printer of the emulated machine.
struct Source {
  std::vector<std::string> files;
  std::string printer;
};

// The description of the source; one read from files is owned here, a
// printer's is the process's description set's.
class Described {
 public:
  explicit Described(const Source& source) {
    if (!source.printer.empty()) {
      if (!source.files.empty()) throw Usage("give description files or --printer, not both");
      std::u16string name = velwin::ToUtf16(source.printer);
      if (!OpenPrinterW(name.data(), &printer_, nullptr)) throw Failure("no printer " + source.printer);
      description_ = Reading([&] { return CDXDSingleton::GetInstance()->GetDescription(printer_); });
      return;
    }
    auto tree = ReadFiles(source.files);
    owned_ = std::make_unique<CDeviceDescription_PlugIn_bin>(CompileDxdImage(*tree));
    owned_->SetFolder(ToWindows(source.files[0]).c_str());
    description_ = owned_.get();
  }
  ~Described() {
    if (printer_) ClosePrinter(printer_);
  }
  Described(const Described&) = delete;
  Described& operator=(const Described&) = delete;
  CDeviceDescription_PlugIn_bin* get() const { return description_; }
  CDeviceDescription_PlugIn_bin* operator->() const { return description_; }

 private:
  HANDLE printer_ = nullptr;
  std::unique_ptr<CDeviceDescription_PlugIn_bin> owned_;
  CDeviceDescription_PlugIn_bin* description_ = nullptr;
};

int Tree(const std::vector<std::string>& files) {
  PrintList(ReadFiles(files)->GetRoot(), 0);
  return kOk;
}

int Compile(const std::string& out, const std::vector<std::string>& files) {
  if (out.empty()) throw Usage("compile needs -o OUT");
  const DxdImage image = CompileDxdImage(*ReadFiles(files));
  DWORD size = 0;
  SerializeDxdImage(image, nullptr, &size);
  std::vector<char> bytes(size);
  if (!SerializeDxdImage(image, bytes.data(), &size)) throw Failure("the image does not serialize");
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  if (!file.write(bytes.data(), size) || !file.flush()) throw Failure(out + ": cannot be written");
  std::printf("%s: %u nodes, %u strings, %u bytes\n", out.c_str(), image.header->node_count,
              image.header->string_count, image.header->total_size);
  return kOk;
}

int Image(const std::vector<std::string>& files) {
  if (files.size() != 1) throw Usage("image takes one file");
  const DxdImage image = LoadDxdImage(ToWindows(files[0]).c_str());
  if (image.IsEmpty()) throw Failure(files[0] + ": not a valid compiled description");
  const DxdImageHeader& h = *image.header;
  std::printf("magic %.4s  key 0x%08X  version %u  header %u bytes  total %u bytes\n", h.magic, h.key, h.version,
              h.header_size, h.total_size);
  std::printf("nodes %u at %u  strings %u at %u  pool %u bytes at %u\n", h.node_count, h.node_offset,
              h.string_count, h.string_index_offset, h.pool_size, h.pool_offset);
  std::printf("node 0: count %u\n", image.nodes[0].first_child);
  for (uint32_t n = 1; n < h.node_count; ++n) {
    const DxdImageNode& node = image.nodes[n];
    if (node.key == 0) {
      std::printf("node %u: end\n", n);
      continue;
    }
    std::printf("node %u: %u %s = %u %s  hashes %04X %04X", n, node.key, image.Text(node.key), node.value,
                AsText(image.Text(node.value)).c_str(), node.key_hash, node.value_hash);
    if (node.first_child) std::printf("  block at %u", node.first_child);
    std::printf("\n");
  }
  for (uint32_t k = 1; k < h.string_count; ++k) std::printf("string %u at %u: %s\n", k, image.index[k], AsText(image.Text(k)).c_str());
  return kOk;
}

int Features(const Source& source) {
  Described description(source);
  CDXDAccess access(description.get());
  std::vector<DxdNodeRef> features;
  access.FindNodes(nullptr, "*Feature:", &features);
  for (const DxdNodeRef& feature : features) {
    std::string name, fallback;
    access.GetNodeText(feature, &name);
    std::vector<std::string> options;
    access.GetValues(&feature, "*Option:", &options);
    std::printf("%s", name.c_str());
    if (access.GetNthText(&feature, "*DefaultOption:", 0, &fallback)) std::printf(" (default %s)", fallback.c_str());
    std::printf(":");
    for (const auto& option : options) std::printf(" %s", option.c_str());
    std::printf("\n");
  }
  return kOk;
}

int Lookup(const Source& source, const std::string& feature, const std::string& option,
           const std::string& keyword) {
  if (!option.empty() && feature.empty()) throw Usage("--option needs --feature");
  Described description(source);
  CDXDAccess access(description.get());
  DxdNodeRef node;
  const DxdNodeRef* parent = nullptr;
  if (!feature.empty()) {
    if (!access.FindNodeByValue(nullptr, "*Feature:", feature.c_str(), &node))
      throw Failure("no feature " + feature);
    parent = &node;
    if (!option.empty()) {
      DxdNodeRef found;
      if (!access.FindNodeByValue(parent, "*Option:", option.c_str(), &found))
        throw Failure("feature " + feature + " has no option " + option);
      node = found;
    }
  }
  if (!keyword.empty()) {
    std::vector<std::string> values;
    access.GetValues(parent, keyword.c_str(), &values);
    if (values.empty()) throw Failure("no " + keyword + " there");
    for (const auto& value : values) std::printf("%s\n", value.c_str());
    return kOk;
  }
  const DxdImage& image = description->Image();
  const uint32_t start = parent ? image.nodes[parent->node].first_child : 1;
  for (uint32_t n = start; n != 0 && image.nodes[n].key != 0; ++n) {
    const DxdImageNode& entry = image.nodes[n];
    std::printf("%s %s%s\n", image.Text(entry.key), AsText(image.Text(entry.value)).c_str(),
                entry.first_child ? " {...}" : "");
  }
  return kOk;
}

int String(const Source& source, const std::string& id, const std::string& libraries) {
  DWORD number = 0;
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos || id.size() > 9 ||
      (number = static_cast<DWORD>(std::stoul(id))) == 0)
    throw Usage("string needs --id with a positive decimal number");
  Described description(source);
  std::u16string folder = description->GetFolder();
  if (!libraries.empty()) folder = ToWindows(libraries) + u"\\";
  CResourceHandler handler(folder);
  std::u16string text;
  if (!handler.GetString(description.get(), number, &text))
    throw Failure("string " + id + " is not in the default string libraries");
  std::printf("%s\n", velwin::ToUtf8(text).c_str());
  return kOk;
}

// Current options for the layout's switches: those given, else each
// feature's default option from the description.
class DefaultOptions : public CDeviceModelMgr {
 public:
  DefaultOptions(CDeviceDescription_PlugIn* description, std::map<std::string, std::string> given)
      : access_(description), given_(std::move(given)) {}
  HRESULT GetOption(const std::string& feature, std::string* out) override {
    if (auto it = given_.find(feature); it != given_.end()) {
      *out = it->second;
      return S_OK;
    }
    DxdNodeRef node;
    if (access_.FindNodeByValue(nullptr, "*Feature:", feature.c_str(), &node) &&
        access_.GetNthText(&node, "*DefaultOption:", 0, out))
      return S_OK;
    return E_FAIL;
  }

 private:
  CDXDAccess access_;
  std::map<std::string, std::string> given_;
};

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : " ") + name;
  return out;
}

// One item per line, its children below it; a name met again (names link
// the tree, and a description may loop them) is shown but not opened again.
void PrintItem(CLayoutHandler& handler, const std::string& name, int depth, std::set<std::string>* opened) {
  std::string line = std::string(2 * depth, ' ') + name + "  type " + std::to_string(handler.GetLayoutTypeID(name)) +
                     " level " + std::to_string(handler.GetLayoutLevel(name));
  std::string feature;
  const bool shows = handler.GetFeature(name, &feature);
  if (shows) line += " feature " + feature;
  std::vector<std::string> features;
  if (handler.GetFeatures(name, &features) && !(shows && features == std::vector<std::string>{feature}))
    line += " (by switch: " + Joined(features) + ")";
  std::printf("%s\n", line.c_str());
  if (!opened->insert(name).second) return;
  std::vector<std::string> children;
  handler.EnumLayout(name, &children, true);
  for (const auto& child : children) PrintItem(handler, child, depth + 1, opened);
}

int Layout(const Source& source, const std::string& item, const std::vector<std::string>& settings) {
  std::map<std::string, std::string> given;
  for (const auto& setting : settings) {
    const size_t equals = setting.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == setting.size())
      throw Usage("--set needs FEATURE=OPTION, not " + setting);
    given[setting.substr(0, equals)] = setting.substr(equals + 1);
  }
  Described description(source);
  DefaultOptions options(description.get(), std::move(given));
  CLayoutHandler handler;
  handler.Init(description.get(), &options);
  if (!item.empty()) {
    std::set<std::string> opened;
    try {
      PrintItem(handler, item, 0, &opened);
    } catch (const std::invalid_argument&) {
      throw Failure("no layout item " + item);
    }
    return kOk;
  }
  // The records come depth first: an item's place is below its parent's.
  for (const auto& [sheet, kind] : {std::pair<const char*, uint32_t>{"DOCPROP", 1}, {"DEVPROP", 2}}) {
    std::printf("%s\n", sheet);
    std::vector<std::string> path;
    for (const LayoutHierarchyItem& record : handler.Hierarchy()) {
      if (record.kind != kind) continue;
      while (!path.empty() && path.back() != record.parent) path.pop_back();
      if (path.empty() && record.parent != "Root") continue;
      std::printf("%s%s\n", std::string(2 * (path.size() + 1), ' ').c_str(), record.name.c_str());
      path.push_back(record.name);
    }
  }
  return kOk;
}

int Run(int argc, char** argv) {
  if (argc < 2) throw Usage("no command given");
  const std::string command = argv[1];
  std::vector<std::string> files;
  std::string out, feature, option, keyword, id, libraries, printer, item;
  std::vector<std::string> settings;
  const bool takes_printer = command == "features" || command == "lookup" || command == "string" || command == "layout";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&](const char* what) -> std::string {
      if (i + 1 >= argc) throw Usage(arg + " needs " + what);
      return argv[++i];
    };
    if (arg == "-o" && command == "compile") out = next("a file");
    else if (arg == "--feature" && command == "lookup") feature = next("a name");
    else if (arg == "--option" && command == "lookup") option = next("a name");
    else if (arg == "--keyword" && command == "lookup") keyword = next("a keyword");
    else if (arg == "--id" && command == "string") id = next("a number");
    else if (arg == "--libraries" && command == "string") libraries = next("a folder");
    else if (arg == "--item" && command == "layout") item = next("a name");
    else if (arg == "--set" && command == "layout") settings.push_back(next("FEATURE=OPTION"));
    else if (arg == "--printer" && takes_printer) printer = next("a printer name");
    else if (arg.starts_with("-")) throw Usage("unknown option " + arg);
    else files.push_back(arg);
  }
  if (command == "tree") return Tree(files);
  if (command == "compile") return Compile(out, files);
  if (command == "image") return Image(files);
  const Source source{files, printer};
  if (command == "features") return Features(source);
  if (command == "lookup") return Lookup(source, feature, option, keyword);
  if (command == "string") return String(source, id, libraries);
  if (command == "layout") return Layout(source, item, settings);
  if (command == "help" || command == "--help" || command == "-h") {
    std::fputs(kUsageText, stdout);
    return kOk;
  }
  throw Usage("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Usage& e) {
    std::fprintf(stderr, "dxd: %s\n%s", e.what(), kUsageText);
    return kUsage;
  } catch (const Failure& e) {
    std::fprintf(stderr, "dxd: %s\n", e.what());
    return kFailed;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dxd: %s\n", e.what());
    return kFailed;
  }
}
