#pragma once
// Whether this machine runs server feature 130, asked of the management
// service.
#include "velwin/win_types.h"

namespace Qvpf {

// The caller has initialised COM for the thread; the initialisation is
// undone here in every case. *found tells whether a row came back; the
// result is that of the last step that ran.
HRESULT HasServerFeature130(bool* found);

}  // namespace Qvpf
