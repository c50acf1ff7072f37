#pragma once
// The private escapes between the UI plug-in's document events and the
// rendering side: four characters, the first in the most significant byte.
#include "velwin/win_types.h"

namespace Qvpf {

inline constexpr ULONG ZRWESC_JOBDATA = 0x5A52576A;        // 'ZRWj': job-data container
inline constexpr ULONG ZRWESC_DOCEVENTSTART = 0x5A52576C;  // 'ZRWl': started by the UI plug-in
inline constexpr ULONG ZRWESC_QUERY = 0x5A52576D;          // 'ZRWm': query by sub-code
inline constexpr ULONG ZRWESC_JOBINFOFILE = 0x5A52576E;    // 'ZRWn': job-information file name
inline constexpr ULONG ZRWESC_PAGEDATA = 0x5A52576F;       // 'ZRWo': per-page PostScript text
inline constexpr ULONG QVPVESC_STORE = 0x51565056;         // 'QVPV'
inline constexpr DWORD kStoreTag = 0x51565053;             // 'QVPS'

// Sub-codes of 'ZRWm' (8-byte request {sub-code, 0}).
enum ZrwQueryCode : DWORD {
  kZrwQueryAnnounced = 2,      // 8 bytes: 2 when 'ZRWl' reached this document
  kZrwQueryUnidrvDevmode = 3,  // the job's DEVMODE, Unidrv core; result is its size
  kZrwQueryPsDevmode = 4,      // the same under the PostScript core
  kZrwQuerySettingsPairs = 5,  // (feature, NUL, option, NUL)... NUL; result is its size
  kZrwQueryStarted = 6,        // 8 bytes: 1 when the document already runs
};

// Item ids of the job-data container.
inline constexpr int kItemJobInfo = 0x1002;
inline constexpr int kItemPrinterData = 0x2001;
inline constexpr int kItemFaxCoverPage = 0x2003;
inline constexpr int kItemHeaderFooter = 0x2004;
inline constexpr int kItemEscapeStatus = 0x2008;
inline constexpr int kItemJobOwner = 0x2009;

}  // namespace Qvpf
