#pragma once
// The menus' table, shared by the item calls and the tracking loop.
#include <mutex>
#include <string>
#include <vector>

#include "velwin/menu.h"

namespace velwin::menus {

struct Item {
  UINT type = MFT_STRING;
  UINT state = 0;
  UINT id = 0;
  HMENU submenu = nullptr;
  std::u16string text;
  ULONG_PTR data = 0;
};

struct Menu {
  std::vector<Item> items;
  bool popup = true;
};

// Every access to a menu holds this lock; the tracking loop copies what
// it shows, so that handlers may change menus while one is open.
std::mutex& Lock();
// The menu behind a handle, or null (with the lock held).
Menu* FindLocked(HMENU menu);

}  // namespace velwin::menus
