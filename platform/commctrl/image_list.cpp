// Image lists as lists of icon copies under one lock; handles are checked
// against the lists alive.
#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/imagelist.h"

// Keeps the image lists it creates in one process-wide set, so that a handle, which is the list's
// raw pointer, can be looked up there under the lock before it is followed. A list owns private
// copies of the icons given to it and one size to which drawing scales them. Calls that take icons
// out do so while holding the lock and destroy them after letting it go.
struct _IMAGELIST {
  int cx = 0;
  int cy = 0;
  std::vector<HICON> images;  // copies, destroyed with the list
};

namespace {

struct Lists {
  std::mutex lock;
  std::set<HIMAGELIST> alive;
};

Lists& All() {
  // A function-local static is built on first use, and the language makes that first use
  // thread-safe.
  static Lists lists;
  return lists;
}

}  // namespace

using velwin::Fail;

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT, int, int) {
  if (cx < 1 || cy < 1 || cx > 256 || cy > 256) return Fail(ERROR_INVALID_PARAMETER, static_cast<HIMAGELIST>(nullptr));
  auto list = std::make_unique<_IMAGELIST>();
  list->cx = cx;
  list->cy = cy;
  Lists& all = All();
  std::lock_guard guard(all.lock);
  // From here the raw pointer in the set is what keeps the list; ImageList_Destroy turns it back
  // into an owner.
  return *all.alive.insert(list.release()).first;
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST himl) {
  std::unique_ptr<_IMAGELIST> list;
  {
    Lists& all = All();
    std::lock_guard guard(all.lock);
    // Erasing checks and unregisters in one step, so of two calls for the same handle only one
    // gets past this line.
    if (!all.alive.erase(himl)) return Fail(ERROR_INVALID_HANDLE, FALSE);
    list.reset(himl);
  }
  for (HICON icon : list->images) DestroyIcon(icon);
  return TRUE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST himl) {
  Lists& all = All();
  std::lock_guard guard(all.lock);
  return all.alive.count(himl) ? int(himl->images.size()) : 0;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  if (!cx || !cy) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  Lists& all = All();
  std::lock_guard guard(all.lock);
  if (!all.alive.count(himl)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  *cx = himl->cx;
  *cy = himl->cy;
  return TRUE;
}

int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
  // The list keeps its own copy and the caller keeps hicon, so a path that doesn't store the copy
  // must destroy it.
  HICON copy = CopyIcon(hicon);
  if (!copy) return -1;
  HICON replaced = nullptr;
  int index = -1;
  {
    Lists& all = All();
    std::lock_guard guard(all.lock);
    if (all.alive.count(himl)) {
      // -1 appends: with three icons the answer is 3, while i = 1 swaps the second icon and
      // answers 1.
      if (i == -1) {
        himl->images.push_back(copy);
        index = int(himl->images.size()) - 1;
      } else if (i >= 0 && i < int(himl->images.size())) {
        replaced = std::exchange(himl->images[size_t(i)], copy);
        index = i;
      }
    }
  }
  if (index < 0) {
    DestroyIcon(copy);
    return Fail(ERROR_INVALID_PARAMETER, -1);
  }
  if (replaced) DestroyIcon(replaced);
  return index;
}

BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i) {
  std::vector<HICON> removed;
  {
    Lists& all = All();
    std::lock_guard guard(all.lock);
    if (!all.alive.count(himl) || i < -1 || i >= int(himl->images.size())) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (i == -1) {
      removed.swap(himl->images);
    } else {
      removed.push_back(himl->images[size_t(i)]);
      himl->images.erase(himl->images.begin() + i);
    }
  }
  for (HICON icon : removed) DestroyIcon(icon);
  return TRUE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT) {
  HICON icon = nullptr;
  int cx = 0, cy = 0;
  {
    Lists& all = All();
    std::lock_guard guard(all.lock);
    if (!all.alive.count(himl) || i < 0 || i >= int(himl->images.size())) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    icon = himl->images[size_t(i)];
    cx = himl->cx;
    cy = himl->cy;
  }
  // ImageList_Create refused sizes below 1, so DrawIconEx gets a real size to scale to.
  return DrawIconEx(hdcDst, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL);
}
