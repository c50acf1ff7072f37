/*
 * Talks to a printer's settings-management server inside this process by laying out request blocks
 * in memory and reading each answer out of the same bytes. The constructor creates the server and
 * sends it a first command; Request carries the exchanges after creation, and ReadSettings and
 * WriteSettings join it to ParseSettingsBlock and BuildSettingsBlock. A settings block is a
 * header, a table of entries and a value area, with entry offsets counted from the start of that
 * area.
 */
#include "ddm_client.h"

#include <cstring>

#include "ddm/ids/id_translation.h"
#include "ddm/server/ddm_channel.h"
#include "velwin/handle.h"
#include "velwin/spooler.h"
#include "velwin/sync.h"

namespace velctl {
namespace {

// The first call passes no buffer and only learns the size; if needed stays 0 the answer is false
// without a second call.
bool PrinterHasDevmode(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  return needed && GetPrinterW(printer, 2, info.data(), needed, &needed) &&
         reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode != nullptr;
}

}  // namespace

void EnsurePrinterDevmode(PrinterSession& session) {
  if (PrinterHasDevmode(session.Printer())) return;
  std::vector<BYTE> devmode = session.DevmodeBytes();
  // Level 8 sets the printer's global default, where level 9 would set only the current user's.
  // info merely points into devmode, which must live until the call returns.
  PRINTER_INFO_8W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
  SetPrinterW(session.Printer(), 8, reinterpret_cast<BYTE*>(&info), 0);
}

DdmClient::DdmClient(PrinterSession& session) : session_(session) {
  const bool ps = session_.CoreKind() == Qvpf::kCorePostScript;
  mutex_ = CreateMutexW(nullptr, FALSE, ps ? Qvpf::kDdmMutexPs : Qvpf::kDdmMutexUnidrv);
  EnsurePrinterDevmode(session_);
  auto* core = static_cast<IPrintCoreHelper*>(session_.Core());
  // Creation takes a header-only block of its own, since Request hands its block to a server that
  // already exists.
  Qvpf::DdmEscapeRequest create{Qvpf::kDdmFailed, Qvpf::kDdmCommand, 1000, 1, 0};
  server_ = Qvpf::CreateDdmServer(session_.Printer(), core, Qvpf::DDMESC_REQUEST, &create, sizeof create);
  if (!server_) throw Failure("the printer's settings-management channel cannot be opened");
  // A failure here does not throw; the result is kept for initialised().
  initialised_ = Request(Qvpf::kDdmCommand, 1001, 0, nullptr);
}

DdmClient::~DdmClient() {
  // Reset by hand so that the server goes while the mutex handle is still open; member destruction
  // would come only after this body.
  server_.reset();
  if (mutex_) CloseHandle(mutex_);
}

// The result is preset to kDdmFailed and read back from the block, so an unhandled request reads
// as a failure. data keeps its length: the answer is copied over the same number of bytes, and the
// size left in the header reaches the caller only through size.
LONG DdmClient::Request(SHORT kind, SHORT command, LONG param, std::vector<BYTE>* data, LONG* size) {
  const LONG length = data ? static_cast<LONG>(data->size()) : 0;
  std::vector<BYTE> block(sizeof(Qvpf::DdmEscapeRequest) + length);
  Qvpf::DdmEscapeRequest header{Qvpf::kDdmFailed, kind, command, param, length};
  std::memcpy(block.data(), &header, sizeof header);
  if (length) std::memcpy(block.data() + sizeof header, data->data(), length);
  auto* core = static_cast<IPrintCoreHelper*>(session_.Core());
  Qvpf::HandleDdmRequest(server_.get(), core, Qvpf::DDMESC_REQUEST, block.data(), static_cast<DWORD>(block.size()),
                         session_.CoreKind() == Qvpf::kCorePostScript);
  std::memcpy(&header, block.data(), sizeof header);
  if (length) std::memcpy(data->data(), block.data() + sizeof header, length);
  if (size) *size = header.size;
  return header.result;
}

LONG DdmClient::ReadSettings(std::vector<DdmSetting>* settings) {
  LONG size = 0;
  // The query sends no data and learns the block's size; the second request then sends a zeroed
  // buffer of that size to be filled.
  LONG result = Request(Qvpf::kDdmQuery, 1, 0, nullptr, &size);
  if (result != Qvpf::kDdmOk) return result;
  std::vector<BYTE> block(static_cast<size_t>(size));
  result = Request(Qvpf::kDdmGetData, 1, 0, &block);
  if (result == Qvpf::kDdmOk && !ParseSettingsBlock(block, settings)) return Qvpf::kDdmFailed;
  return result;
}

LONG DdmClient::WriteSettings(const std::vector<DdmSetting>& settings) {
  std::vector<BYTE> block = BuildSettingsBlock(settings);
  return Request(Qvpf::kDdmSetData, 1, 0, &block);
}

std::string DdmClient::FeatureOf(WORD publicId) const {
  const WORD id = Qvpf::DdmPublicToInternalId(publicId);
  Qvpf::CDeviceModelMgrDdm* manager = server_->Manager();
  Qvpf::CDdmAdapter* adapter = manager ? manager->FindAdapter(id) : nullptr;
  std::string feature;
  if (adapter) adapter->GetSettingInfo(id, &feature, nullptr, nullptr);
  return feature;
}

std::vector<BYTE> BuildSettingsBlock(const std::vector<DdmSetting>& settings) {
  LONG valueBytes = 0;
  for (const auto& s : settings) valueBytes += static_cast<LONG>(s.value.size());
  std::vector<BYTE> block(sizeof(Qvpf::DdmSettingsHeader) + sizeof(Qvpf::DdmSettingEntry) * settings.size() +
                          static_cast<size_t>(valueBytes));
  Qvpf::DdmSettingsHeader header{static_cast<WORD>(settings.size()), 0, valueBytes};
  std::memcpy(block.data(), &header, sizeof header);
  BYTE* entries = block.data() + sizeof header;
  BYTE* values = entries + sizeof(Qvpf::DdmSettingEntry) * settings.size();
  LONG offset = 0;
  for (size_t i = 0; i < settings.size(); ++i) {
    const auto& s = settings[i];
    // Values of 4 and 6 bytes give valueBytes 10 and offsets 0 and 4. An empty value takes no
    // room, so the next entry gets the same offset.
    Qvpf::DdmSettingEntry entry{static_cast<SHORT>(s.id), s.type, static_cast<LONG>(s.value.size()), offset};
    std::memcpy(entries + i * sizeof entry, &entry, sizeof entry);
    if (!s.value.empty()) std::memcpy(values + offset, s.value.data(), s.value.size());
    offset += static_cast<LONG>(s.value.size());
  }
  return block;
}

bool ParseSettingsBlock(const std::vector<BYTE>& block, std::vector<DdmSetting>* settings) {
  settings->clear();
  if (block.size() < sizeof(Qvpf::DdmSettingsHeader)) return false;
  Qvpf::DdmSettingsHeader header{};
  std::memcpy(&header, block.data(), sizeof header);
  const size_t head = sizeof header + sizeof(Qvpf::DdmSettingEntry) * header.count;
  // The size must match exactly, so a cut block and one with trailing bytes are both refused.
  if (header.valueBytes < 0 || head + static_cast<size_t>(header.valueBytes) != block.size()) return false;
  const BYTE* values = block.data() + head;
  for (WORD i = 0; i < header.count; ++i) {
    Qvpf::DdmSettingEntry entry{};
    std::memcpy(&entry, block.data() + sizeof header + i * sizeof entry, sizeof entry);
    // The sum is made in 64 bits so that it cannot overflow LONG. With valueBytes 10, offset 4 and
    // size 6 pass, offset 5 and size 6 do not. Entries read before a bad one stay in settings, so
    // go by the result.
    if (entry.offset < 0 || entry.size < 0 || LONGLONG{entry.offset} + entry.size > header.valueBytes) return false;
    settings->push_back({static_cast<WORD>(entry.id), entry.type,
                         std::vector<BYTE>(values + entry.offset, values + entry.offset + entry.size)});
  }
  return true;
}

}  // namespace velctl
