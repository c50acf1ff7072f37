// Creation of the request server and the dispatch of requests. The block
// comes from another program: its header must fit the input, and the data
// size it states must fit what follows the header, before any handler runs.
#include "ddm/server/ddm_server.h"

#include <cstring>

#include "velwin/files.h"

namespace Qvpf {
namespace {

constexpr SHORT kCreate = 1000;
constexpr SHORT kInitialise = 1001;
constexpr SHORT kSave = 1002;

}  // namespace

CDdmServer::CDdmServer(HANDLE printer, IPrintCoreHelper* core, int variant)
    : printer_(printer), core_(core), variant_(variant) {}

CDdmServer::~CDdmServer() {
  if (!docPropFile_.empty()) DeleteFileW(docPropFile_.c_str());
  manager_.reset();
}

std::unique_ptr<CDdmServer> CreateDdmServer(HANDLE printer, IPrintCoreHelper* core, DWORD escape, void* block,
                                            DWORD inputSize) {
  if (escape != DDMESC_REQUEST || !block || inputSize < sizeof(DdmEscapeRequest)) return nullptr;
  auto* request = static_cast<DdmEscapeRequest*>(block);
  if (request->kind != kDdmCommand || request->command != kCreate) return nullptr;
  auto server = std::make_unique<CDdmServer>(printer, core, (request->param & 1) ? 1 : 0);
  request->result = kDdmOk;
  return server;
}

bool HandleDdmRequest(CDdmServer* server, IPrintCoreHelper* core, DWORD escape, void* block, DWORD inputSize,
                      bool isPostScript) {
  if (!server || escape != DDMESC_REQUEST || !block || inputSize < sizeof(DdmEscapeRequest)) return false;
  return server->Handle(core, static_cast<DdmEscapeRequest*>(block), inputSize, isPostScript);
}

bool CDdmServer::Handle(IPrintCoreHelper* core, DdmEscapeRequest* block, DWORD inputSize, bool isPostScript) {
  const SHORT kind = block->kind, command = block->command;
  const DWORD flags = static_cast<DWORD>(block->param) & 0xFF;
  // Requests this receiver has no handler for keep the sender's preset.
  static constexpr struct {
    SHORT kind;
    SHORT command;
  } kHandled[] = {{0, kInitialise}, {0, kSave}, {1, 1},  {1, 2},  {1, 3},  {1, 4},  {1, 5},  {1, 9},  {1, 14},
                  {2, 1},           {2, 2},     {2, 3},  {2, 4},  {2, 5},  {2, 9},  {2, 11}, {2, 13}, {2, 14},
                  {3, 1},           {3, 2},     {3, 3},  {3, 4},  {3, 6},  {3, 10}, {3, 11}, {3, 12}, {3, 15}};
  bool known = false;
  for (const auto& h : kHandled) known = known || (h.kind == kind && h.command == command);
  if (!known) return false;

  if (core != core_) {
    core_ = core;
    if (manager_) {
      if (isPostScript) manager_->SetPsHelper(static_cast<IPrintCoreHelperPS*>(core));
      else manager_->SetUniHelper(static_cast<IPrintCoreHelperUni*>(core));
      manager_->Initialize(0);
    }
  }

  // The data area: what the sender says it holds or may take, which must
  // lie inside the input it handed over.
  const DWORD room = inputSize - static_cast<DWORD>(sizeof(DdmEscapeRequest));
  BYTE* data = reinterpret_cast<BYTE*>(block + 1);
  if ((kind == kDdmGetData || kind == kDdmSetData) && (block->size < 0 || static_cast<DWORD>(block->size) > room)) {
    block->result = kDdmFailed;
    return true;
  }
  const LONG size = block->size;
  // Everything past the header needs the model and the held DEVMODE.
  if (kind != kDdmCommand && !manager_) {
    block->result = kDdmFailed;
    return true;
  }

  LONG result = kDdmFailed;
  LONG answer = 0;
  switch (kind) {
    case kDdmCommand:
      result = command == kInitialise ? Initialise(isPostScript) : (manager_ ? Save(flags) : kDdmFailed);
      break;
    case kDdmQuery:
      switch (command) {
        case 1: result = SettingsBlockSize(&answer); break;
        case 2: answer = static_cast<LONG>(HeldSize()); result = kDdmOk; break;
        case 4: answer = static_cast<LONG>(tmb_.size()); result = kDdmOk; break;
        case 3:
          answer = static_cast<LONG>(FontTableSize());
          result = kDdmOk;
          break;
        case 5:
          answer = static_cast<LONG>(WatermarkNames().size());
          result = kDdmOk;
          break;
        case 9: {
          std::string keys;
          result = MarginKeys(&keys);
          answer = static_cast<LONG>(keys.size());
          break;
        }
        case 14: result = SupportListSize(block->param, &answer); break;
        default: result = kDdmFailed; break;
      }
      if (result == kDdmOk) block->size = answer;
      break;
    case kDdmGetData:
      switch (command) {
        case 1: result = ReadSettingsBlock(data, size); break;
        case 2: result = ReadDevmode(data, size, flags); break;
        case 4:
          if (size < static_cast<LONG>(tmb_.size())) {
            result = kDdmAreaTooSmall;
          } else {
            if (!tmb_.empty()) std::memcpy(data, tmb_.data(), tmb_.size());
            result = kDdmOk;
          }
          break;
        case 3: result = ReadFontTable(data, size); break;
        case 5: {
          const std::string names = WatermarkNames();
          result = size < static_cast<LONG>(names.size()) ? kDdmAreaTooSmall : kDdmOk;
          if (result == kDdmOk) std::memcpy(data, names.data(), names.size());
          break;
        }
        case 9: {
          std::string keys;
          result = MarginKeys(&keys);
          if (result == kDdmOk && size < static_cast<LONG>(keys.size())) result = kDdmAreaTooSmall;
          if (result == kDdmOk) std::memcpy(data, keys.data(), keys.size());
          break;
        }
        case 11:
          if (size < 8) {
            result = kDdmAreaTooSmall;
          } else {
            std::memcpy(data, exchange_, 8);
            result = kDdmOk;
          }
          break;
        case 13: result = SoftwareSupport(block->param); break;
        case 14: result = ReadSupportList(block->param, data, size); break;
        default: result = kDdmFailed; break;
      }
      break;
    case kDdmSetData:
      switch (command) {
        case 1: result = WriteSettingsBlock(data, size, isPostScript); break;
        case 2: result = ReplaceDevmode(data, size, flags, isPostScript); break;
        case 4:
          if (size == 0) {
            result = kDdmFailed;
          } else {
            tmb_.assign(data, data + size);
            result = kDdmOk;
          }
          break;
        case 3: result = WriteFontTable(data, size); break;
        case 6: result = WatermarkSet(data, size, flags); break;
        case 10: result = MarginSet(data, size, flags); break;
        case 11:
          if (size < 8) {
            result = kDdmAreaTooSmall;
          } else {
            std::memcpy(exchange_, data, 8);
            result = kDdmOk;
          }
          break;
        case 12: result = DeviceOptions(data, size, isPostScript); break;
        case 15: result = CustomizeFile(data, size, isPostScript); break;
        default: result = kDdmFailed; break;
      }
      break;
    default:
      break;
  }
  block->result = result;
  return true;
}

}  // namespace Qvpf
