#pragma once
// Popup menus: menus made item by item (CreatePopupMenu, InsertMenuItemW,
// AppendMenuW), shown by TrackPopupMenu, which runs its own message loop
// until an item is picked or the menu is dismissed (Esc, a click outside).
// Grayed or disabled items and separators cannot be picked. Items with a
// submenu open it when the mouse rests on them or on the right arrow key.
// Handles of destroyed menus are refused (ERROR_INVALID_MENU_HANDLE).
#include <functional>

#include "velwin/paint.h"

#define MF_BYCOMMAND 0x0000u
#define MF_BYPOSITION 0x0400u
#define MF_STRING 0x0000u
#define MF_ENABLED 0x0000u
#define MF_UNCHECKED 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_CHECKED 0x0008u
#define MF_POPUP 0x0010u
#define MF_SEPARATOR 0x0800u
#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFS_GRAYED 0x0003u
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE 0x0080u
#define MFS_ENABLED MF_ENABLED
#define MFS_DEFAULT 0x1000u
#define MIIM_STATE 0x0001u
#define MIIM_ID 0x0002u
#define MIIM_SUBMENU 0x0004u
#define MIIM_CHECKMARKS 0x0008u
#define MIIM_TYPE 0x0010u
#define MIIM_DATA 0x0020u
#define MIIM_STRING 0x0040u
#define MIIM_BITMAP 0x0080u
#define MIIM_FTYPE 0x0100u
#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_VCENTERALIGN 0x0010u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u
#define WM_INITMENUPOPUP 0x0117u
#define WM_ENTERMENULOOP 0x0211u
#define WM_EXITMENULOOP 0x0212u
#define ERROR_POPUP_ALREADY_ACTIVE 1446L
#define ERROR_MENU_ITEM_NOT_FOUND 1456L

#pragma pack(push, 8)
struct MENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
};
using LPMENUITEMINFOW = MENUITEMINFOW*;
using LPCMENUITEMINFOW = const MENUITEMINFOW*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(MENUITEMINFOW) == 80);

VELWIN_API HMENU WINAPI CreatePopupMenu();
VELWIN_API HMENU WINAPI CreateMenu();
// Destroys the menu and its submenus.
VELWIN_API BOOL WINAPI DestroyMenu(HMENU hMenu);
VELWIN_API BOOL WINAPI IsMenu(HMENU hMenu);
// cbSize: the full structure, or without hbmpItem.
VELWIN_API BOOL WINAPI InsertMenuItemW(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOW lpmi);
VELWIN_API BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
VELWIN_API BOOL WINAPI GetMenuItemInfoW(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOW lpmii);
VELWIN_API BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
VELWIN_API int WINAPI GetMenuItemCount(HMENU hMenu);
// -1 for an item with a submenu or no such item.
VELWIN_API UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos);
VELWIN_API HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos);
// The previous MF_CHECKED state, or -1 (as DWORD) without the item.
VELWIN_API DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// The previous MF_GRAYED | MF_DISABLED state, or -1 without the item.
VELWIN_API BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
VELWIN_API UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// With TPM_RETURNCMD the picked item's id (0 for none); otherwise a pick is
// posted to hWnd as WM_COMMAND and the answer is TRUE. Unless TPM_NONOTIFY,
// hWnd gets WM_INITMENUPOPUP first.
VELWIN_API BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                                      const RECT* prcRect);
// The screen rectangle of an item of a menu being shown.
VELWIN_API BOOL WINAPI GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);

namespace velwin::menus {

// Called with the menu's window whenever TrackPopupMenu's loop finds its
// queue empty, so that a test or tool can act as the user (pick or
// dismiss); without one the loop waits for input as on Windows.
VELWIN_EXPORT void SetTrackIdleHook(std::function<void(HWND menu_window, HMENU menu)> hook);

}  // namespace velwin::menus
