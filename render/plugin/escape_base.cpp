#include "escape_base.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "description/system/system_queries.h"
#include "escape_stream_data.h"
#include "hybrid_mng.h"
#include "oem_pdev.h"

namespace Qvpf {
namespace {

constexpr ULONG kAnswered = 1;
constexpr ULONG kBadInput = static_cast<ULONG>(-1);

constexpr DWORD kQueryAnnounced = kZrwQueryAnnounced;
constexpr DWORD kQueryUnidrvDevmode = kZrwQueryUnidrvDevmode;
constexpr DWORD kQueryPsDevmode = kZrwQueryPsDevmode;
constexpr DWORD kQuerySettingsPairs = kZrwQuerySettingsPairs;
constexpr DWORD kQueryStarted = kZrwQueryStarted;

DWORD ReadDword(const void* at) {
  DWORD value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

WORD ReadWord(const BYTE* at) {
  WORD value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

ULONG WriteFlag(bool set, ULONG outSize, PVOID out) {
  if (outSize != sizeof(DWORD) * 2 || !out) return kBadInput;
  const DWORD value = set ? 1 : 0;
  std::memcpy(out, &value, sizeof value);
  return sizeof(DWORD) * 2;
}

}  // namespace

ULONG CEscapeBase::Dispatch(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  if (!surface || !DevobjOf(surface)) return 0;
  switch (escape) {
    case QUERYESCSUPPORT: return QueryEscSupport(inSize, in);
    case QVPVESC_STORE: return OnStore(surface, inSize, in);
    case ZRWESC_JOBDATA: return OnJobData(surface, inSize, in, outSize, out);
    case ZRWESC_QUERY: return OnQuery(surface, inSize, in, outSize, out);
    case ZRWESC_DOCEVENTSTART: return OnDocEventStart(surface, inSize, in);
    case ZRWESC_JOBINFOFILE: return OnJobInfoFile(surface, inSize, in);
    case ZRWESC_PAGEDATA: return OnPageData(surface, inSize, in);
    default: return 0;
  }
}

bool CEscapeBase::IsInList(ULONG escape, const ULONG* list) {
  for (; *list != 0; ++list)
    if (*list == escape) return true;
  return false;
}

ULONG CEscapeBase::QueryEscSupport(ULONG inSize, PVOID in) {
  if (!in || inSize < sizeof(DWORD)) return 0;
  static const ULONG kOwn[] = {QVPVESC_STORE, ZRWESC_JOBDATA, ZRWESC_QUERY, ZRWESC_DOCEVENTSTART, ZRWESC_JOBINFOFILE, 0};
  return IsInList(ReadDword(in), kOwn) ? 1 : 0;
}

ULONG CEscapeBase::OnDocEventStart(SURFOBJ* surface, ULONG inSize, PVOID in) {
  COemPDEVUni* pdev = PdevOf(DevobjOf(surface));
  if (!pdev || !in || inSize < 8 || ReadDword(in) != 1) return kBadInput;
  pdev->documentState = 1;
  return kAnswered;
}

ULONG CEscapeBase::OnQuery(SURFOBJ* surface, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  DEVOBJ* devobj = DevobjOf(surface);
  COemPDEVUni* pdev = PdevOf(devobj);
  if (!pdev || !in || inSize != 8) return kBadInput;
  switch (ReadDword(in)) {
    case kQueryAnnounced: {
      if (outSize != 8 || !out) return kBadInput;
      const DWORD value = pdev->documentState == 1 ? 2 : 0;
      std::memcpy(out, &value, sizeof value);
      return 8;
    }
    case kQueryStarted:
      return WriteFlag(pdev->documentState == 2 || pdev->documentState == 3, outSize, out);
    case kQueryUnidrvDevmode:
    case kQueryPsDevmode: {
      const auto* dm = reinterpret_cast<const BYTE*>(devobj->pPublicDM);
      if (!dm) return kBadInput;
      const DWORD d = devobj->pPublicDM->dmSize;
      const DWORD x = devobj->pPublicDM->dmDriverExtra;
      DWORD e = 0;
      if (ReadDword(in) == kQueryUnidrvDevmode && x > 10) e = ReadWord(dm + d + 8);
      if (ReadDword(in) == kQueryPsDevmode && x > 116) e = ReadWord(dm + d + 114);
      e = std::min(e, x);
      const void* part = pdev->GetPrivateDevmode() ? pdev->GetPrivateDevmode() : devobj->pOEMDM;
      const DWORD l = part ? ReadDword(part) : 0;
      const DWORD total = d + e + l;
      if (outSize >= total && out) {
        std::memcpy(out, dm, d + e);
        if (l) std::memcpy(static_cast<BYTE*>(out) + d + e, part, l);
      }
      return total;
    }
    case kQuerySettingsPairs: {
      if (!pdev->documentInfo) return kBadInput;
      const JobInfoAuxBuffer& pairs = pdev->documentInfo->Block(kSettingsPairsBlock);
      if (outSize >= pairs.length && out && pairs.length) std::memcpy(out, pairs.bytes.data(), pairs.length);
      return pairs.length;
    }
    default:
      return kBadInput;
  }
}

ULONG CEscapeBase::OnJobInfoFile(SURFOBJ* surface, ULONG inSize, PVOID in) {
  COemPDEVUni* pdev = PdevOf(DevobjOf(surface));
  if (!pdev || !pdev->createdJob || inSize == 0 || !in) return kAnswered;
  // The name must end inside the escape's bytes.
  const auto* chars = static_cast<const char16_t*>(in);
  const size_t capacity = inSize / sizeof(char16_t);
  const size_t length = std::u16string_view(chars, capacity).find(u'\0');
  if (length == std::u16string_view::npos) return kBadInput;
  const std::u16string_view name(chars, length);
  std::u16string folder;
  if (!IsPlainFileName(name) || !GetTempFolderFromEnvironment(folder)) return kBadInput;
  if (!folder.empty() && folder.back() != u'\\') folder += u'\\';
  const std::u16string path = folder + std::u16string(name);
  auto file = std::make_unique<CQvFile>();
  if (!file->Open(path.c_str(), CQvFile::kPrivateWrite)) return kBadInput;
  pdev->jobInfoFile = std::move(file);
  return kAnswered;
}

ULONG CEscapeBase::OnJobData(SURFOBJ* surface, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  COemPDEVUni* pdev = PdevOf(DevobjOf(surface));
  if (!pdev) return kBadInput;
  if (pdev->createdJob && pdev->jobInfoFile) {
    const DWORD written = in ? pdev->jobInfoFile->Write(in, inSize) : 0;
    if (written != inSize) return kBadInput;
    pdev->jobInfoFile.reset();
    return kAnswered;
  }
  DocumentInfoUni* document = pdev->GetDocumentInfo();
  if (!document) return kAnswered;
  const LONG parsed =
      document->ParseEscapeStream(pdev->GetSettingsModel(), inSize, static_cast<const BYTE*>(in), surface);
  if (parsed != static_cast<LONG>(inSize) || parsed < 0) return kBadInput;
  if (!document->forwardPending) return kAnswered;
  const ULONG answer = EscapeToModule(surface, document->forwardEscape, static_cast<ULONG>(document->forwardBlock.size()),
                                      document->forwardBlock.data(), outSize, out);
  return static_cast<LONG>(answer) == -1 ? kBadInput : kAnswered;
}

ULONG CEscapeBase::OnPageData(SURFOBJ*, ULONG, PVOID) { return 0; }

ULONG CEscapeBase::OnStore(SURFOBJ* surface, ULONG inSize, PVOID in) {
  COemPDEVUni* pdev = PdevOf(DevobjOf(surface));
  if (pdev && pdev->documentInfo && in && inSize >= sizeof(DWORD) && ReadDword(in) == kStoreTag) {
    const auto* bytes = static_cast<const BYTE*>(in);
    ReadJobInfoBlob(pdev->documentInfo->record, std::span<const BYTE>(bytes + 4, inSize - 4));
  }
  return kAnswered;
}

}  // namespace Qvpf
