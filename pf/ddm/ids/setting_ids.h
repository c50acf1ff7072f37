#pragma once
// The setting IDs that the adapters name in their code (the IDs each adapter
// serves are listed with its registration), from the one table of names.
#include "settingids/setting_names.h"

namespace Qvpf {
namespace ddm_id = SettingId;
}  // namespace Qvpf
