#pragma once
// A control's window procedure as a table: each message to a handler of its
// own, over the control's state.
#include <cstddef>

#include "velwin/commctrl.h"

namespace velwin::commctrl {

template <typename State>
struct MessageHandler {
  UINT msg;
  LRESULT (*handle)(HWND h, State& state, WPARAM wp, LPARAM lp);
};

// The handler of msg; nothing for a message the control leaves to DefWindowProc.
template <typename State, size_t N>
auto HandlerOf(const MessageHandler<State> (&table)[N], UINT msg) -> decltype(table[0].handle) {
  for (const MessageHandler<State>& entry : table)
    if (entry.msg == msg) return entry.handle;
  return nullptr;
}

}  // namespace velwin::commctrl
