#include "page_text_chunks.h"

#include <algorithm>
#include <cstring>

namespace {

void FillChunk(std::vector<BYTE>& buffer, DWORD continuation, WORD point, WORD page, std::string_view part) {
  std::fill(buffer.begin(), buffer.end(), BYTE{0});
  const DWORD version = 0x10000;
  std::memcpy(buffer.data(), &continuation, 4);
  std::memcpy(buffer.data() + 4, &version, 4);
  std::memcpy(buffer.data() + 8, &point, 2);
  std::memcpy(buffer.data() + 10, &page, 2);
  std::memcpy(buffer.data() + 12, part.data(), part.size());
}

}  // namespace

void SendPageTextChunks(std::vector<BYTE>& buffer, WORD point, WORD page, std::string_view text,
                        const std::function<void(const BYTE*, DWORD)>& send) {
  if (buffer.size() != kPageTextChunkSize) buffer.assign(kPageTextChunkSize, 0);
  const size_t whole = text.size() / kPageTextPerChunk;
  const size_t rest = text.size() - whole * kPageTextPerChunk;
  for (size_t i = 0; i < whole; ++i) {
    FillChunk(buffer, i != 0 ? 1 : 0, point, page, text.substr(i * kPageTextPerChunk, kPageTextPerChunk));
    send(buffer.data(), kPageTextChunkSize);
  }
  if (rest > 0 || text.empty()) {
    FillChunk(buffer, whole > 0 ? 1 : 0, point, page, text.substr(whole * kPageTextPerChunk));
    send(buffer.data(), kPageTextChunkSize);
  }
}
