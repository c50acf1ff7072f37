// Menus and their items.
#include <map>

#include "menu/menu_internal.h"
#include "velwin/last_error.h"

namespace velwin::menus {
namespace {

// Menus by handle, used with Lock() held. Map nodes stay where they are, so a Menu pointer
// survives the creation of other menus and ends only when its own entry is erased.
struct Table {
  std::map<HMENU, Menu> menus;
  uintptr_t next = 0x40000;
};

Table& TheTable() {
  static Table table;
  return table;
}

HMENU Create(bool popup) {
  std::lock_guard lock(Lock());
  Table& t = TheTable();
  const auto handle = reinterpret_cast<HMENU>(t.next);
  // The counter only goes up (0x40000, 0x40004 and so on), so the handle of a destroyed menu is
  // not given to a later one and a stale handle is simply not found.
  t.next += 4;
  t.menus[handle].popup = popup;
  return handle;
}

// The item by command id (searching submenus too) or by position.
Item* ItemLocked(HMENU menu, UINT which, bool by_position, HMENU* owner = nullptr) {
  // The returned pointer leads into the menu's vector: it holds only while the lock is held and no
  // item is inserted or erased. owner receives the menu that directly holds the item, which for a
  // command id may be a submenu of the one asked about.
  Menu* m = FindLocked(menu);
  if (!m) return nullptr;
  if (by_position) {
    if (which >= m->items.size()) return nullptr;
    if (owner) *owner = menu;
    return &m->items[which];
  }
  for (Item& item : m->items) {
    // An item that opens a submenu has no command of its own, and a separator cannot be addressed
    // by id, so an id of 0 does not hit a separator.
    if (!item.submenu && item.type != MFT_SEPARATOR && item.id == which) {
      if (owner) *owner = menu;
      return &item;
    }
    if (item.submenu) {
      if (Item* inner = ItemLocked(item.submenu, which, false, owner)) return inner;
    }
  }
  return nullptr;
}

void DestroyLocked(HMENU menu) {
  Menu* m = FindLocked(menu);
  if (!m) return;
  // The items are moved out first because erasing the entry destroys the Menu that m points to.
  // With the entry gone before the submenus are visited, a link back to this menu finds nothing
  // and the recursion ends.
  const std::vector<Item> items = std::move(m->items);
  TheTable().menus.erase(menu);
  for (const Item& item : items)
    if (item.submenu) DestroyLocked(item.submenu);
}

// The structure is accepted whole or cut off just before hbmpItem, a field that the calls here do
// not touch.
bool ValidInfoSize(UINT size) {
  return size == sizeof(MENUITEMINFOW) || size == offsetof(MENUITEMINFOW, hbmpItem);
}

}  // namespace

std::mutex& Lock() {
  // One mutex for all menus, and not a recursive one: code that holds it must use the Locked
  // helpers, since calling an exported menu function would lock it again.
  static std::mutex lock;
  return lock;
}

Menu* FindLocked(HMENU menu) {
  const auto it = TheTable().menus.find(menu);
  return it == TheTable().menus.end() ? nullptr : &it->second;
}

}  // namespace velwin::menus

using namespace velwin;
using namespace velwin::menus;

HMENU WINAPI CreatePopupMenu() { return Create(true); }
HMENU WINAPI CreateMenu() { return Create(false); }

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  std::lock_guard lock(Lock());
  if (!FindLocked(hMenu)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  DestroyLocked(hMenu);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU hMenu) {
  std::lock_guard lock(Lock());
  return FindLocked(hMenu) != nullptr;
}

BOOL WINAPI InsertMenuItemW(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOW lpmi) {
  if (!lpmi || !ValidInfoSize(lpmi->cbSize)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard lock(Lock());
  Menu* m = FindLocked(hmenu);
  if (!m) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  // The submenu handle is checked before anything is stored, so a refused call leaves the menu as
  // it was.
  if ((lpmi->fMask & MIIM_SUBMENU) && lpmi->hSubMenu && !FindLocked(lpmi->hSubMenu))
    return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  Item it;
  if (lpmi->fMask & (MIIM_TYPE | MIIM_FTYPE)) it.type = lpmi->fType & ~0x0003u;  // string or separator
  if (lpmi->fMask & MIIM_STATE) it.state = lpmi->fState;
  if (lpmi->fMask & MIIM_ID) it.id = lpmi->wID;
  if (lpmi->fMask & MIIM_SUBMENU) it.submenu = lpmi->hSubMenu;
  if (lpmi->fMask & MIIM_DATA) it.data = lpmi->dwItemData;
  // MIIM_STRING brings text whatever the type is, while the combined MIIM_TYPE does so only for a
  // string item, as dwTypeData is not text otherwise.
  const bool has_text = (lpmi->fMask & MIIM_STRING) || ((lpmi->fMask & MIIM_TYPE) && it.type == MFT_STRING);
  if (has_text && lpmi->dwTypeData) it.text = lpmi->dwTypeData;
  // Past the end (or an unknown id) appends.
  size_t at = m->items.size();
  if (fByPosition) {
    at = std::min<size_t>(item, m->items.size());
  } else {
    for (size_t i = 0; i < m->items.size(); ++i)
      if (!m->items[i].submenu && m->items[i].id == item) at = i;
  }
  m->items.insert(m->items.begin() + ptrdiff_t(at), std::move(it));
  return TRUE;
}

BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  MENUITEMINFOW mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
  mii.fType = (uFlags & MF_SEPARATOR) ? MFT_SEPARATOR : MFT_STRING;
  mii.fState = uFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  if (uFlags & MF_POPUP) {
    mii.fMask |= MIIM_SUBMENU;
    mii.hSubMenu = reinterpret_cast<HMENU>(uIDNewItem);
  } else {
    mii.wID = UINT(uIDNewItem);
  }
  if (!(uFlags & MF_SEPARATOR) && lpNewItem) {
    mii.fMask |= MIIM_STRING;
    mii.dwTypeData = const_cast<LPWSTR>(lpNewItem);
  }
  // As a position, UINT(-1) is clamped to the item count, so a menu of 5 items gets the new one at
  // index 5. The lock is left to InsertMenuItemW, which takes it itself.
  return InsertMenuItemW(hMenu, UINT(-1), TRUE, &mii);
}

BOOL WINAPI GetMenuItemInfoW(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOW lpmii) {
  if (!lpmii || !ValidInfoSize(lpmii->cbSize)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard lock(Lock());
  if (!FindLocked(hmenu)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  const Item* it = ItemLocked(hmenu, item, fByPosition != FALSE);
  if (!it) return Fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
  if (lpmii->fMask & (MIIM_TYPE | MIIM_FTYPE)) lpmii->fType = it->type;
  if (lpmii->fMask & MIIM_STATE) lpmii->fState = it->state;
  if (lpmii->fMask & MIIM_ID) lpmii->wID = it->id;
  if (lpmii->fMask & MIIM_SUBMENU) lpmii->hSubMenu = it->submenu;
  if (lpmii->fMask & MIIM_DATA) lpmii->dwItemData = it->data;
  if ((lpmii->fMask & (MIIM_STRING | MIIM_TYPE)) && it->type == MFT_STRING) {
    // The measure-then-fill protocol: cch in characters without the end.
    if (lpmii->dwTypeData && lpmii->cch) {
      // One place is kept for the terminating zero: "&Help" with cch 4 copies 3 characters, "&He",
      // and then the zero. cch is afterwards set to the full length, 5. With no buffer or a cch of
      // 0 only that length is reported.
      const size_t n = std::min<size_t>(it->text.size(), lpmii->cch - 1);
      it->text.copy(lpmii->dwTypeData, n);
      lpmii->dwTypeData[n] = 0;
    }
    lpmii->cch = UINT(it->text.size());
  }
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  std::lock_guard lock(Lock());
  if (!FindLocked(hMenu)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  HMENU owner = nullptr;
  Item* it = ItemLocked(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &owner);
  if (!it) return Fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
  // Read before the erase, which leaves the item pointer dangling.
  const HMENU submenu = it->submenu;
  // A search by command may have found the item in a submenu, so it is erased from the owner's
  // vector, not from that of hMenu. The pointer's distance from the start of that vector gives the
  // index.
  std::vector<Item>& items = FindLocked(owner)->items;
  items.erase(items.begin() + (it - items.data()));
  if (submenu) DestroyLocked(submenu);
  return TRUE;
}

int WINAPI GetMenuItemCount(HMENU hMenu) {
  std::lock_guard lock(Lock());
  const Menu* m = FindLocked(hMenu);
  return m ? int(m->items.size()) : Fail(ERROR_INVALID_MENU_HANDLE, -1);
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
  std::lock_guard lock(Lock());
  // A negative position is stopped here, before the conversion to UINT would turn it into a large
  // one.
  const Item* it = nPos < 0 ? nullptr : ItemLocked(hMenu, UINT(nPos), true);
  return !it || it->submenu ? UINT(-1) : it->id;
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
  std::lock_guard lock(Lock());
  const Item* it = nPos < 0 ? nullptr : ItemLocked(hMenu, UINT(nPos), true);
  return it ? it->submenu : nullptr;
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  std::lock_guard lock(Lock());
  Item* it = ItemLocked(hMenu, uIDCheckItem, (uCheck & MF_BYPOSITION) != 0);
  if (!it) return DWORD(-1);
  const DWORD previous = it->state & MF_CHECKED;
  // Only the check bit is replaced; graying and the other state bits stay. The caller gets the bit
  // as it was, or DWORD(-1) when there is no such item.
  it->state = (it->state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
  return previous;
}

BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  std::lock_guard lock(Lock());
  Item* it = ItemLocked(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0);
  if (!it) return -1;
  const BOOL previous = BOOL(it->state & (MF_GRAYED | MF_DISABLED));
  // Both bits are cleared before the wanted ones are set, so MF_ENABLED, which is 0, enables the
  // item.
  it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  std::lock_guard lock(Lock());
  const Item* it = ItemLocked(hMenu, uId, (uFlags & MF_BYPOSITION) != 0);
  if (!it) return UINT(-1);
  UINT state = it->state | it->type;
  if (it->submenu) {
    const Menu* sub = FindLocked(it->submenu);
    // For a submenu the low byte keeps the flags and the item count goes above it: 2 items give
    // 0x200 | MF_POPUP. The count is 0 when the submenu was destroyed by itself and the item still
    // names it.
    state = (state & 0xFFu) | MF_POPUP | (sub ? UINT(sub->items.size()) << 8 : 0u);
  }
  return state;
}
