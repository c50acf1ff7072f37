#include "escapes/escape_request.h"

#include <cstring>
#include <new>
#include <vector>

#include "ddm/server/ddm_request.h"
#include "ddm_results.h"
#include "velwin/gdi.h"

namespace Qvps::ddm {

LONG DdmSendEscape(HDC dc, SHORT kind, SHORT command, LONG* size, void* data, LONG param) {
  const LONG preset = param == kCombinedParam ? kNotSupported : kFailed;
  const bool carriesData = kind == Qvpf::kDdmGetData || kind == Qvpf::kDdmSetData;
  if (carriesData && (!data || !size || *size <= 0)) return kFailed;
  const LONG length = carriesData ? *size : 0;
  std::vector<BYTE> block;
  try {
    block.assign(sizeof(Qvpf::DdmEscapeRequest) + static_cast<size_t>(length), 0);
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
  const Qvpf::DdmEscapeRequest header{preset, kind, command, param, length};
  std::memcpy(block.data(), &header, sizeof header);
  if (kind == Qvpf::kDdmSetData) std::memcpy(block.data() + sizeof header, data, static_cast<size_t>(length));
  // The receiver answers in the block; what ExtEscape itself returns is the
  // render side's answer and says nothing about the request.
  ExtEscape(dc, static_cast<int>(Qvpf::DDMESC_REQUEST), static_cast<int>(block.size()),
            reinterpret_cast<LPCSTR>(block.data()), 0, nullptr);
  Qvpf::DdmEscapeRequest answer{};
  std::memcpy(&answer, block.data(), sizeof answer);
  if (kind == Qvpf::kDdmQuery) {
    if (!size) return kFailed;
    *size = answer.size;
  }
  if (kind == Qvpf::kDdmGetData || (kind == Qvpf::kDdmSetData && param == kCombinedParam && answer.result == kOk))
    std::memcpy(data, block.data() + sizeof header, static_cast<size_t>(length));
  return answer.result;
}

}  // namespace Qvps::ddm
