#pragma once
// The layered preview of mixed paper sizes for the DQZ language: up to
// eight layers of pieces (the sheets of both sizes, fold marks, staples,
// holes), each from an index table by the preview's state, or while a
// Z-fold is on without staples and holes from pieces keyed by the sheets'
// sizes and orientations. Painted by the finishing preview.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "finishing_bitmap.h"
#include "mix_tables.h"

namespace Qvpf {

// 0x7FFF in an index field is "none".
struct DqzPictureState {
  int16_t s0 = 0;  // index into T0 and T2
  int16_t s1 = 0;  // index into T1, T3 and T4
  int16_t s2 = 0;  // index into T5
  int16_t s3 = 0;  // index into T6
  int16_t s4 = 0;  // index into T7
  int16_t s5 = 0;  // mixed printing active
  int16_t s6 = 0;  // Z-fold side: 0 none, 1 left bind, 2 right bind
  bool operator==(const DqzPictureState&) const = default;
};

constexpr int16_t kDqzNone = 0x7FFF;

class CBitmapCtrl_MixBitmap_DQZ : public CFinishingBitmap {
 public:
  CBitmapCtrl_MixBitmap_DQZ(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                            const std::string& page = {});
  ~CBitmapCtrl_MixBitmap_DQZ() override;

  LRESULT Refresh(CMsgInfo* record) override;
  // Fills the layers; false when a layer's index is none or out of its
  // table (the other layers are still added).
  bool ComposeLayers() override;
  bool DrawsAtClientSize() override { return false; }
  void GetPictureSize(int* width, int* height) override;

  DqzPictureState ComputeState();
  bool IsMixedPrintActive();
  bool FindPiece(const std::string& key, DqzPiece* out) const;
  bool AddIndexedPiece(DqzTable table, int index);
  bool AddPiece(const DqzPiece& piece);

  bool AddZFoldSheetLayer(const DqzPictureState& state, bool keyed);
  bool AddPartnerSheetLayer(const DqzPictureState& state, bool keyed);
  bool AddFoldMarkLayer(const DqzPictureState& state, bool keyed);
  bool AddCurrentSheetLayer(const DqzPictureState& state, bool keyed);
  bool AddBigZFoldLayer(const DqzPictureState& state);

  const DqzPictureState* State() const { return dqzState_.get(); }

 private:
  bool AddKeyedOrIndexed(bool keyed, const std::string& key, DqzTable table, int index);
  std::string SideLetter(const DqzPictureState& state) const { return state.s6 == 1 ? "l" : "r"; }
  std::string OrientationLetter(const char* feature);
  bool RotationMatches(const char* feature);

  std::unique_ptr<DqzPictureState> dqzState_;
  std::map<std::string, DqzPiece> pieces_;
};

// The size letters of a paper size in the piece keys; empty for sizes
// without one.
std::string DqzSizeCode(const std::string& paper);

}  // namespace Qvpf
