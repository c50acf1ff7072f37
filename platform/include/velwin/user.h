#pragma once
// The whole user-interface stand-in: windows, messages, positions and
// painting state, focus, system parameters.
#include "velwin/focus.h"
#include "velwin/message.h"
#include "velwin/sysparams.h"
#include "velwin/window.h"
#include "velwin/window_pos.h"
