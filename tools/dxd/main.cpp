// dxd: reads, compiles and queries printer-model description files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/files.h"
#include "cli/numbers.h"
#include "cli/system_errors.h"
#include "cli/text_fields.h"
#include "cli/tool_main.h"
#include "description/dxd/image/dxd_image.h"
#include "description/dxd/lookup/device_description.h"
#include "description/dxd/lookup/dxd_access.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/layout/layout_handler.h"
#include "description/resource/resource_handler.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/paths.h"
#include "velwin/last_error.h"
#include "velwin/spooler.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

using namespace Qvpf;

// The one value the commands return. Failures and misuse leave them as exceptions, which RunMain
// turns into the exit codes 1 and 2.
constexpr int kOk = 0;
using velcli::Failure;
using velcli::Invocation;
using Usage = velcli::UsageError;

// Host paths become Windows paths so that includes are found beside the file.
std::u16string ToWindows(const std::string& arg) {
  // C:\a.dxd and C:/a.dxd are Windows paths already and are only converted to UTF-16. The third
  // character must be a slash, so a host file called c:a.dxd still goes through WindowsPath.
  if (arg.size() >= 3 && arg[1] == ':' && (arg[2] == '\\' || arg[2] == '/')) return velwin::ToUtf16(arg);
  return velwin::WindowsPath(arg);
}

// Messages name files as the user named them: host paths.
std::string Shown(const std::u16string& windows_path) { return velcli::Escaped(velwin::HostPath(windows_path).string()); }

// Runs a read of description files, turning the reader's errors into
// messages with file and line.
template <typename F>
auto Reading(F&& read) {
  try {
    return read();
  } catch (const CDxdSyntaxError& e) {
    // An error with a subject concerns another file, such as an include that is missing. Its path
    // is turned back into a host path before the reason is added; without a subject the error's
    // own text serves.
    const std::string what = e.Subject().empty() ? e.what() : Shown(e.Subject()) + " " + e.Reason();
    // With no file there is no place to name: a folder given on the command line yields "DIR is a
    // folder, not a file", while one named by an include gets the including file and line in
    // front.
    if (e.File().empty()) throw Failure(what);
    throw Failure(Shown(e.File()) + ":" + std::to_string(e.Line()) + ": " + what);
  } catch (const std::invalid_argument& e) {
    throw Failure(e.what());
  }
}

std::unique_ptr<CDxdTree> ReadFiles(const std::vector<std::string>& files) {
  // Commands that also accept --printer set no minimum of files, so an empty list can get this
  // far. It must be refused before files[0] is read.
  if (files.empty()) throw Usage("no description file given");
  return Reading([&] {
    // The first file creates the tree and the others are merged into it in the order given, so
    // changing the order can change the result.
    auto tree = std::make_unique<CDxdTree>(ToWindows(files[0]).c_str());
    for (size_t i = 1; i < files.size(); ++i) tree->AddFile(ToWindows(files[i]).c_str());
    return tree;
  });
}

// A value as description text: bare when it reads back so, else quoted.
// A parenthesised group may stand bare when it closes at the very end.
std::string AsText(const std::string& value) {
  // An empty value starts as not bare, since without quotes nothing would stand for it.
  bool bare = !value.empty();
  int depth = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // LIST(A,B) gets back to depth 0 at its last character and stays bare; (A)(B) gets there at
      // the third of six and is quoted. A close without an open is tested first, so the depth does
      // not go below zero.
      if (depth == 0 || (--depth == 0 && i + 1 != value.size())) bare = false;
    } else if (std::strchr(" \t\r\n\"{}%", c) || c == '\0') {
      // These characters force quotes inside parentheses too: LIST(A,B) is bare, LIST(A, B) is
      // not.
      bare = false;
    }
  }
  // A group that is still open at the end, as in (A, also needs quotes.
  if (depth != 0) bare = false;
  // Here it is the pair that matters: a/b stays bare, a//b is quoted.
  if (bare && (value.find("//") != std::string::npos || value.find("*%") != std::string::npos)) bare = false;
  if (bare) return value;
  std::string out = "\"";
  for (char c : value) {
    // The percent sign is the escape inside quotes, so it has to escape itself as well: a"b is
    // written "a%"b" and 50% is written "50%%".
    if (c == '"' || c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

// Each entry, its block indented below it; walked with a stack of the open
// blocks, so that the depth of a description costs no program stack.
void PrintList(const CParseNode* head) {
  struct Open {
    const CParseNode* next;  // the next entry of this level to print
    std::string indent;
  };
  // A list begins with a head node that is no entry itself, so printing starts at the node after
  // it. The same holds for the head that GetFirstChild returns.
  std::vector<Open> open{{head->GetNext(), ""}};
  while (!open.empty()) {
    Open& level = open.back();
    const CParseNode* n = level.next;
    if (!n) {
      open.pop_back();
      // The brace closes the block of an entry one level up, so it takes the indent of the level
      // that is now on top. The outermost list has no block around it and gets no brace.
      if (!open.empty()) std::printf("%s}\n", open.back().indent.c_str());
      continue;
    }
    // Advanced before the block is opened: push_back may move the vector's elements, after which
    // the reference level must not be used. It also makes the walk go on behind this entry once
    // the block is done.
    level.next = n->GetNext();
    std::printf("%s%s %s\n", level.indent.c_str(), n->GetKey().c_str(), AsText(n->GetValue()).c_str());
    // An empty block has a head but no entries. It is still printed, as an open and a close brace.
    if (n->GetFirstChild()) {
      std::printf("%s{\n", level.indent.c_str());
      open.push_back({n->GetFirstChild()->GetNext(), level.indent + "  "});
    }
  }
}

// Where a description comes from: files named on the command line, or a
// printer of the emulated machine.
struct Source {
  // One of the two is meant to be filled. Described refuses both together, and ReadFiles refuses
  // neither.
  std::vector<std::string> files;
  std::string printer;
};

// The description of the source; one read from files is owned here, a
// printer's is the process's description set's.
class Described {
 public:
  explicit Described(const Source& source) {
    if (!source.printer.empty()) {
      velcli::RequireMachine();
      if (!source.files.empty()) throw Usage("give description files or --printer, not both");
      std::u16string name = velwin::ToUtf16(source.printer);
      if (!OpenPrinterW(name.data(), &printer_, nullptr)) {
        // Read at once, because the calls that build the message could change the thread's last
        // error.
        const DWORD error = GetLastError();
        if (error == ERROR_INVALID_PRINTER_NAME) throw Failure("no printer " + velcli::Escaped(source.printer));
        throw Failure("printer " + velcli::Escaped(source.printer) + ": " + velcli::DescribeError(error));
      }
      description_ = Reading([&] { return CDXDSingleton::GetInstance()->GetDescription(printer_); });
      return;
    }
    auto tree = ReadFiles(source.files);
    // Text and compiled files alike are merged as a tree and compiled in memory, so the commands
    // query the same kind of object whether the source is files or a printer.
    owned_ = std::make_unique<CDeviceDescription_PlugIn_bin>(CompileDxdImage(*tree));
    // The string command takes its library folder from the description, so the first file decides
    // where libraries are sought.
    owned_->SetFolder(ToWindows(source.files[0]).c_str());
    description_ = owned_.get();
  }
  ~Described() {
    // Null when the source was files. Just the handle is given back here; the description obtained
    // with it is not this object's to free.
    if (printer_) ClosePrinter(printer_);
  }
  // A copy would close the same printer handle a second time.
  Described(const Described&) = delete;
  Described& operator=(const Described&) = delete;
  CDeviceDescription_PlugIn_bin* get() const { return description_; }
  CDeviceDescription_PlugIn_bin* operator->() const { return description_; }

 private:
  HANDLE printer_ = nullptr;
  std::unique_ptr<CDeviceDescription_PlugIn_bin> owned_;
  // Points at owned_ or at the shared description, so what get() returns must not be used after
  // this object is gone.
  CDeviceDescription_PlugIn_bin* description_ = nullptr;
};

// A missing --printer and an empty one mean the same: the source is the files.
Source SourceOf(const Invocation& in) { return Source{in.Args(), in.Value("--printer").value_or("")}; }

int Tree(const Invocation& in) {
  // The temporary tree lives until the end of the statement, so the nodes stay valid while
  // PrintList walks them.
  PrintList(ReadFiles(in.Args())->GetRoot());
  return kOk;
}

int Compile(const Invocation& in) {
  const auto out = in.Value("--out");
  if (!out) throw Usage("compile needs --out IMAGE");
  const DxdImage image = CompileDxdImage(*ReadFiles(in.Args()));
  DWORD size = 0;
  // Called twice: without a buffer it yields the size, and with one of that size it writes the
  // bytes.
  SerializeDxdImage(image, nullptr, &size);
  std::vector<char> bytes(size);
  if (!SerializeDxdImage(image, bytes.data(), &size)) throw Failure("the image does not serialize");
  // Written before the summary is printed, so a failed write leaves the error message as the only
  // output.
  velcli::WriteWholeFile(*out, bytes);
  std::printf("%s: %u nodes, %u strings, %u bytes\n", velcli::Escaped(*out).c_str(), image.header->node_count,
              image.header->string_count, image.header->total_size);
  return kOk;
}

int Image(const Invocation& in) {
  const auto& files = in.Args();
  // The command table sets both the minimum and the maximum of arguments to 1, so there is exactly
  // one file here.
  const DxdImage image = LoadDxdImage(ToWindows(files[0]).c_str());
  if (image.IsEmpty()) throw Failure(velcli::Escaped(files[0]) + ": not a valid compiled description");
  const DxdImageHeader& h = *image.header;
  // The precision of 4 stops the print after four characters, so the magic needs no null at its
  // end.
  std::printf("magic %.4s  key 0x%08X  version %u  header %u bytes  total %u bytes\n", h.magic, h.key, h.version,
              h.header_size, h.total_size);
  std::printf("nodes %u at %u  strings %u at %u  pool %u bytes at %u\n", h.node_count, h.node_offset,
              h.string_count, h.string_index_offset, h.pool_size, h.pool_offset);
  // Node 0 is no entry. Its first_child holds a count, not a position, so it is printed apart and
  // the loop begins at 1.
  std::printf("node 0: count %u\n", image.nodes[0].first_child);
  for (uint32_t n = 1; n < h.node_count; ++n) {
    const DxdImageNode& node = image.nodes[n];
    // Key 0 ends a list of siblings. The next node belongs to another list, and the lookup command
    // stops at the same mark.
    if (node.key == 0) {
      std::printf("node %u: end\n", n);
      continue;
    }
    std::printf("node %u: %u %s = %u %s  hashes %04X %04X", n, node.key, image.Text(node.key), node.value,
                AsText(image.Text(node.value)).c_str(), node.key_hash, node.value_hash);
    if (node.first_child) std::printf("  block at %u", node.first_child);
    std::printf("\n");
  }
  // Starts at 1, as 0 is the end mark where a key's string number would stand.
  for (uint32_t k = 1; k < h.string_count; ++k) std::printf("string %u at %u: %s\n", k, image.index[k], AsText(image.Text(k)).c_str());
  return kOk;
}

int Features(const Invocation& in) {
  Described description(SourceOf(in));
  CDXDAccess access(description.get());
  std::vector<DxdNodeRef> features;
  // A null parent searches the top level of the description; below, the feature itself is the
  // parent.
  access.FindNodes(nullptr, "*Feature:", &features);
  for (const DxdNodeRef& feature : features) {
    std::string name, fallback;
    access.GetNodeText(feature, &name);
    std::vector<std::string> options;
    access.GetValues(&feature, "*Option:", &options);
    std::printf("%s", name.c_str());
    // The bracket is left out for a feature without a default. With the default None and three
    // options the line reads: Duplex (default None): None Long Short.
    if (access.GetNthText(&feature, "*DefaultOption:", 0, &fallback)) std::printf(" (default %s)", fallback.c_str());
    std::printf(":");
    for (const auto& option : options) std::printf(" %s", option.c_str());
    std::printf("\n");
  }
  return kOk;
}

int Lookup(const Invocation& in) {
  const std::string feature = in.Value("--feature").value_or("");
  const std::string option = in.Value("--option").value_or("");
  const std::string keyword = in.Value("--keyword").value_or("");
  // An option is sought only under a feature, so this is refused before the description is opened.
  if (!option.empty() && feature.empty()) throw Usage("--option needs --feature");
  Described description(SourceOf(in));
  CDXDAccess access(description.get());
  DxdNodeRef node;
  const DxdNodeRef* parent = nullptr;
  if (!feature.empty()) {
    if (!access.FindNodeByValue(nullptr, "*Feature:", feature.c_str(), &node))
      throw Failure("no feature " + feature);
    parent = &node;
    if (!option.empty()) {
      // Kept apart from node because parent points at node: writing the result straight into it
      // would change the parent during the search.
      DxdNodeRef found;
      if (!access.FindNodeByValue(parent, "*Option:", option.c_str(), &found))
        throw Failure("feature " + feature + " has no option " + option);
      // parent still points at node, so this moves it from the feature to the option without
      // touching the pointer.
      node = found;
    }
  }
  if (!keyword.empty()) {
    std::vector<std::string> values;
    // With neither feature nor option the parent is null and the keyword is looked up at the top
    // level. The values are printed as they are, without the quotes that the entry listing below
    // adds.
    access.GetValues(parent, keyword.c_str(), &values);
    if (values.empty()) throw Failure("no " + keyword + " there");
    for (const auto& value : values) std::printf("%s\n", value.c_str());
    return kOk;
  }
  const DxdImage& image = description->Image();
  // Siblings lie one after the other. The top level starts at node 1, a block at the node its
  // entry names in first_child.
  const uint32_t start = parent ? image.nodes[parent->node].first_child : 1;
  // An entry without a block has 0 as first_child, so the loop ends at once and the command
  // succeeds with no output.
  for (uint32_t n = start; n != 0 && image.nodes[n].key != 0; ++n) {
    const DxdImageNode& entry = image.nodes[n];
    std::printf("%s %s%s\n", image.Text(entry.key), AsText(image.Text(entry.value)).c_str(),
                entry.first_child ? " {...}" : "");
  }
  return kOk;
}

int String(const Invocation& in) {
  const auto id_text = in.Value("--id");
  if (!id_text) throw Usage("string needs --id ID");
  const std::string& id = *id_text;
  // The number is checked before any file or printer is opened: 70000 is above the limit of 65535
  // and ends as a usage error whatever the source is.
  const auto number = static_cast<DWORD>(velcli::ParseWhole(id, 0xFFFF, "a string id"));
  const std::string libraries = in.Value("--libraries").value_or("");
  Described description(SourceOf(in));
  std::u16string folder = description->GetFolder();
  // The option replaces the description's own folder; the two are not searched in turn.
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
  // A given option wins without being checked here, since Layout has already compared it with the
  // description. Otherwise the default is looked up, and E_FAIL tells the caller that the feature
  // is unknown or has no default.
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
  // Works on the description passed to the constructor, which must outlive this object.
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
  // The line is built in full before it is printed, so an item that the handler refuses with an
  // exception leaves no half line behind.
  std::string line = std::string(2 * depth, ' ') + name + "  type " + std::to_string(handler.GetLayoutTypeID(name)) +
                     " level " + std::to_string(handler.GetLayoutLevel(name));
  std::string feature;
  const bool shows = handler.GetFeature(name, &feature);
  if (shows) line += " feature " + feature;
  std::vector<std::string> features;
  // Left out when it would only repeat the feature: the list Duplex beside the feature Duplex adds
  // nothing, but Duplex and OutputColor beside OutputColor is printed.
  if (handler.GetFeatures(name, &features) && !(shows && features == std::vector<std::string>{feature}))
    line += " (by switch: " + Joined(features) + ")";
  std::printf("%s\n", line.c_str());
  // The set covers the whole walk, not just the way down to this item. An item reached through two
  // parents is therefore opened under the first one only, and the depth of the recursion is
  // limited by the number of different names.
  if (!opened->insert(name).second) return;
  std::vector<std::string> children;
  handler.EnumLayout(name, &children, true);
  for (const auto& child : children) PrintItem(handler, child, depth + 1, opened);
}

int Layout(const Invocation& in) {
  const std::string item = in.Value("--item").value_or("");
  std::map<std::string, std::string> given;
  for (const auto& setting : in.Values("--set")) {
    const size_t equals = setting.find('=');
    // Both sides of the first equals sign must have text: Duplex, =Long and Duplex= are refused,
    // while A=B=C sets the feature A to B=C.
    if (equals == std::string::npos || equals == 0 || equals + 1 == setting.size())
      throw Usage("--set needs FEATURE=OPTION, not " + velcli::Escaped(setting));
    // When a feature is given twice, the later setting replaces the earlier one.
    given[setting.substr(0, equals)] = setting.substr(equals + 1);
  }
  Described description(SourceOf(in));
  {
    // A switch set to a feature or option the description lacks would pass
    // unnoticed and show the defaults.
    CDXDAccess access(description.get());
    for (const auto& [feature, option] : given) {
      DxdNodeRef node, found;
      if (!access.FindNodeByValue(nullptr, "*Feature:", feature.c_str(), &node))
        throw Failure("no feature " + velcli::Escaped(feature));
      if (!access.FindNodeByValue(&node, "*Option:", option.c_str(), &found))
        throw Failure("feature " + velcli::Escaped(feature) + " has no option " + velcli::Escaped(option));
    }
  }
  // The handler is given pointers to the description and to these options, so both are declared
  // before it and are destroyed after it.
  DefaultOptions options(description.get(), std::move(given));
  CLayoutHandler handler;
  handler.Init(description.get(), &options);
  if (!item.empty()) {
    // Filled by PrintItem as it goes, so it must start empty for the walk.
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
    // Printed before the records are looked at, so a sheet without tabs still shows its name.
    std::printf("%s\n", sheet);
    // The names from the sheet's first level down to the item printed last. Its length gives the
    // indent of the next item.
    std::vector<std::string> path;
    for (const LayoutHierarchyItem& record : handler.Hierarchy()) {
      if (record.kind != kind) continue;
      while (!path.empty() && path.back() != record.parent) path.pop_back();
      // Popping has stopped at the parent or emptied the path. An empty path is right only for an
      // item directly under Root; a record whose parent is not on the path is skipped.
      if (path.empty() && record.parent != "Root") continue;
      // A first-level tab meets an empty path and gets 2 spaces, a dialog below it 4. When a
      // second dialog of that tab follows, the first one has been popped, so it gets 4 as well.
      std::printf("%s%s\n", std::string(2 * (path.size() + 1), ' ').c_str(), record.name.c_str());
      path.push_back(record.name);
    }
  }
  return kOk;
}

const velcli::Option kCompileOptions[] = {{"--out", "IMAGE", false, true}};
const velcli::Option kPrinterOption[] = {{"--printer", "NAME"}};
const velcli::Option kLookupOptions[] = {
    {"--printer", "NAME"}, {"--feature", "NAME"}, {"--option", "NAME"}, {"--keyword", "KEYWORD"}};
const velcli::Option kStringOptions[] = {{"--printer", "NAME"}, {"--id", "ID"}, {"--libraries", "FOLDER"}};
// Layout reads --set with Values, one entry for each use, while the other options here are read as
// a single value.
const velcli::Option kLayoutOptions[] = {{"--printer", "NAME"}, {"--item", "NAME"}, {"--set", "FEATURE=OPTION", true}};

// The commands that take a SOURCE set no min_args, since --printer alone is enough for them;
// ReadFiles reports the case where neither is given.
const velcli::Command kCommands[] = {
    {.name = "tree", .synopsis = "FILE...", .summary = "read the files and print the merged tree", .min_args = 1,
     .max_args = velcli::kAnyNumber, .run = Tree},
    {.name = "compile", .synopsis = "--out IMAGE FILE...", .summary = "write the compiled image of the files",
     .options = kCompileOptions, .min_args = 1, .max_args = velcli::kAnyNumber, .run = Compile},
    {.name = "image", .synopsis = "FILE", .summary = "dump a compiled image", .min_args = 1, .max_args = 1,
     .run = Image},
    {.name = "features", .synopsis = "SOURCE", .summary = "list the features with their options and default",
     .options = kPrinterOption, .max_args = velcli::kAnyNumber, .run = Features},
    {.name = "lookup", .synopsis = "SOURCE [--feature NAME [--option NAME]] [--keyword KEYWORD]",
     .summary = "print the entries under a feature or option, or the values of one keyword there",
     .options = kLookupOptions, .max_args = velcli::kAnyNumber, .run = Lookup},
    {.name = "string", .synopsis = "SOURCE --id ID [--libraries FOLDER]",
     .summary = "print a string of the description's default string libraries, loaded from FOLDER\n"
                "(default: the folder of the first file)",
     .options = kStringOptions, .max_args = velcli::kAnyNumber, .run = String},
    {.name = "layout", .synopsis = "SOURCE [--item NAME] [--set FEATURE=OPTION]...",
     .summary = "print the tabs and pages of the document (DOCPROP) and device (DEVPROP) property\n"
                "sheets, or the layout tree of one item: each item with its type, level and feature;\n"
                "switches follow the features' default options, or the options given with --set",
     .options = kLayoutOptions, .max_args = velcli::kAnyNumber, .run = Layout},
};

// Belongs to the tool and not to a command, so it stands in front of the command's name.
const velcli::Option kToolOptions[] = {velcli::kRootOption};

const velcli::Tool kTool{
    .name = "dxd",
    .synopsis = "[--root DIR] COMMAND ...",
    .options = kToolOptions,
    .commands = kCommands,
    .notes = "FILE is a description file, text or compiled; later files merge into earlier ones.\n"
             "SOURCE is FILE... or --printer NAME: the description of a printer of the emulated\n"
             "machine (--root, else $VEL_SYSROOT) as the driver loads it, through the description set\n"
             "and its cache, with the printer's customization and pre-configuration.",
};

}  // namespace

// The commands are reached through kTool: RunMachineTool selects the root from the tool's own
// options, and Dispatch picks the command to run.
int main(int argc, char** argv) { return velcli::RunMachineTool("dxd", kTool, argc, argv); }
