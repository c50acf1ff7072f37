// LoadImageW and the icon and bitmap loaders on it.
#include <fstream>
#include <mutex>

#include "gdi/dib/dib_file.h"
#include "icon/cursor_table.h"
#include "icon/icon_table.h"
#include "icon/standard_icons.h"
#include "velwin/icon.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/sysparams.h"

namespace velwin::icon {

// The caller holds state.lock. Handles are plain numbers from state.next, the counter AddBitmap
// also draws on, so an icon and a bitmap never get the same value from it.
HICON AddIconLocked(gdi::State& state, gdi::IconData data) {
  HICON handle = reinterpret_cast<HICON>(state.next++);
  state.icons.emplace(handle, std::move(data));
  return handle;
}

// The pointer refers into the table, so use it only while state.lock is held: DestroyIcon on
// another thread may erase the entry once the lock is free.
gdi::IconData* FindIconLocked(gdi::State& state, HICON icon) {
  auto it = state.icons.find(icon);
  return it == state.icons.end() ? nullptr : &it->second;
}

// Builds the text under which a shared image is kept. Module, type and size all take part, so one
// resource loaded at 16x16 and at 32x32 gives two separate handles.
std::string SharedKey(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy) {
  std::string key = std::to_string(reinterpret_cast<uintptr_t>(module)) + "/" + std::to_string(type) + "/" +
                    std::to_string(cx) + "x" + std::to_string(cy) + "/";
  // The "#" keeps numbered names apart from spelled ones: number 65 ends in "#65", while the name
  // "A" ends in "65,".
  if (IS_INTRESOURCE(name)) return key + "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  // Resource names match without regard to case.
  for (const char16_t* p = name; *p; ++p) {
    // Only a to z are folded; other letters must match exactly. "ab" and "AB" both give "65,66,".
    const char16_t c = (*p >= u'a' && *p <= u'z') ? char16_t(*p - 32) : *p;
    key += std::to_string(unsigned(c)) + ",";
  }
  return key;
}

HANDLE FindSharedLocked(gdi::State& state, const std::string& key) {
  auto it = state.shared_images.find(key);
  return it == state.shared_images.end() ? nullptr : it->second;
}

void AddSharedLocked(gdi::State& state, const std::string& key, HANDLE handle) { state.shared_images[key] = handle; }

namespace {

constexpr UINT kKnownFlags = LR_DEFAULTCOLOR | LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_SHARED;

HANDLE Nothing(DWORD error) { return Fail(error, static_cast<HANDLE>(nullptr)); }

// A whole file of at most `most` bytes; false with the last error set.
bool ReadFile(LPCWSTR name, uint64_t most, std::vector<uint8_t>* out) {
  std::ifstream in(HostPath(std::u16string_view(name)), std::ios::binary);
  if (!in) return Fail(ERROR_FILE_NOT_FOUND, false);
  in.seekg(0, std::ios::end);
  // tellg gives -1 on failure, which the size test below turns into ERROR_INVALID_DATA. An empty
  // file passes with size 0 and yields an empty vector, so rejecting it is left to the parsers.
  const std::streamoff size = in.tellg();
  // A longer file is refused before it is read.
  if (size < 0 || uint64_t(size) > most) return Fail(ERROR_INVALID_DATA, false);
  in.seekg(0);
  out->resize(static_cast<size_t>(size));
  // Asks for exactly the size measured above, so a file that has become shorter since then fails
  // here instead of leaving a tail of zeros.
  if (!in.read(reinterpret_cast<char*>(out->data()), size)) return Fail(ERROR_READ_FAULT, false);
  return true;
}

// The bytes of a module's resource; false with the last error set.
bool ResourceBytes(HINSTANCE module, LPCWSTR name, LPCWSTR type, std::span<const uint8_t>* out) {
  HRSRC info = FindResourceW(module, name, type);
  if (!info) return false;
  HGLOBAL data = LoadResource(module, info);
  // The resulting span is a view of the resource and owns nothing; it must not be used after the
  // module's resource memory is gone.
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return false;
  *out = std::span(static_cast<const uint8_t*>(bytes), SizeofResource(module, info));
  return true;
}

// Takes state.lock itself, unlike the helpers named Locked, so LoadBitmap can read and decode
// first without holding up other threads.
HANDLE AddBitmap(gdi::Dib dib) {
  gdi::Object bitmap(gdi::Object::kBitmap);
  bitmap.dib = std::move(dib);
  auto& state = gdi::Gdi();
  std::lock_guard guard(state.lock);
  HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(state.next++);
  state.objects.emplace(handle, std::move(bitmap));
  return handle;
}

HANDLE LoadBitmap(HINSTANCE module, LPCWSTR name, int cx, int cy, UINT flags) {
  // Bitmaps come at their own size.
  if (cx || cy) return Nothing(ERROR_NOT_SUPPORTED);
  gdi::Dib dib;
  if (flags & LR_LOADFROMFILE) {
    // At most 32768 x 32768 x 3 bytes (3 GiB) plus the headers.
    std::vector<uint8_t> file;
    if (!ReadFile(name, uint64_t(1) << 32, &file)) return nullptr;
    if (!gdi::ReadBitmapFile(file, &dib)) return nullptr;
    return AddBitmap(std::move(dib));
  }
  if (!module) return Nothing(ERROR_NOT_SUPPORTED);  // the system's own bitmaps are not drawn here
  std::span<const uint8_t> bytes;
  if (!ResourceBytes(module, name, RT_BITMAP, &bytes)) return nullptr;
  if (!gdi::ReadPackedDib(bytes, &dib)) return nullptr;
  return AddBitmap(std::move(dib));
}

// The picture of a directory's best entry at the size asked (0: its own).
template <typename PictureBytes>
bool PictureOf(const std::vector<DirEntry>& entries, int cx, int cy, PictureBytes&& bytes_of, Picture* out) {
  // A zero side is replaced by the system metric only for choosing the entry; the output then
  // keeps the chosen picture's own side. With cx 48 and cy 0, an entry is sought for 48 by
  // SM_CYICON, and a 32x32 picture comes out 48 wide and 32 high.
  const int choose_w = cx ? cx : GetSystemMetrics(SM_CXICON), choose_h = cy ? cy : GetSystemMetrics(SM_CYICON);
  const int index = ChooseEntry(entries, choose_w, choose_h);
  if (index < 0) return Fail(ERROR_INVALID_DATA, false);
  std::span<const uint8_t> bytes;
  if (!bytes_of(entries[size_t(index)], &bytes)) return false;
  Picture p;
  if (!DecodePicture(bytes, &p)) return Fail(ERROR_INVALID_DATA, false);
  *out = Scaled(p, cx ? cx : p.width, cy ? cy : p.height);
  return true;
}

// Finds the picture in one of three places: a file, the standard icons when there is no module, or
// the module's icon group. The file flag is tested first, so the module plays no part for files.
bool IconPicture(HINSTANCE module, LPCWSTR name, int cx, int cy, UINT flags, Picture* out) {
  if (flags & LR_LOADFROMFILE) {
    std::vector<uint8_t> file;
    // The limit is 16 MiB, 16,777,216 bytes.
    if (!ReadFile(name, uint64_t(16) << 20, &file)) return false;
    std::vector<DirEntry> entries;
    if (!ParseIconFile(file, &entries)) return Fail(ERROR_INVALID_DATA, false);
    // The lambda hands out views into this buffer, so file has to live until PictureOf returns.
    // subspan checks no bounds: entries must already lie inside the file.
    std::span<const uint8_t> all(file);
    return PictureOf(
        entries, cx, cy,
        [&](const DirEntry& e, std::span<const uint8_t>* b) {
          *b = all.subspan(e.offset, e.size);
          return true;
        },
        out);
  }
  if (!module) {
    const auto id = reinterpret_cast<uintptr_t>(name);
    // Standard icons are drawn directly at the final size, so zero sides need real values here.
    // The IS_INTRESOURCE test comes first because otherwise id is a string's address, not a
    // number.
    if (!IS_INTRESOURCE(name) || !StandardIcon(int(id), cx ? cx : GetSystemMetrics(SM_CXICON),
                                                cy ? cy : GetSystemMetrics(SM_CYICON), out))
      return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, false);
    return true;
  }
  std::span<const uint8_t> group;
  if (!ResourceBytes(module, name, RT_GROUP_ICON, &group)) return false;
  std::vector<DirEntry> entries;
  if (!ParseGroup(group, &entries)) return Fail(ERROR_INVALID_DATA, false);
  return PictureOf(
      entries, cx, cy,
      [&](const DirEntry& e, std::span<const uint8_t>* b) {
        // A group's entries carry the number of a separate RT_ICON resource rather than an offset,
        // so each picture is looked up in the same module.
        return ResourceBytes(module, MAKEINTRESOURCEW(e.id), RT_ICON, b);
      },
      out);
}

// Returns 0 for whatever is not a numbered system image: a module was given, or the name is a
// string. LoadImageW relies on 0 to refuse other cursors.
int StandardNumber(HINSTANCE module, LPCWSTR name) {
  return !module && IS_INTRESOURCE(name) ? int(reinterpret_cast<uintptr_t>(name)) : 0;
}

}  // namespace
}  // namespace velwin::icon

using namespace velwin;

HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  if (!name || cx < 0 || cy < 0) return icon::Nothing(ERROR_INVALID_PARAMETER);
  // Unknown flags are refused, not ignored. Sharing a file's image is refused too, so file names
  // never become keys in the shared table.
  if ((fuLoad & ~icon::kKnownFlags) || ((fuLoad & LR_SHARED) && (fuLoad & LR_LOADFROMFILE)))
    return icon::Nothing(ERROR_NOT_SUPPORTED);
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
    // Defaults are filled in before the key is built, so a default-size request and one that
    // spells out the same size share a handle. Bitmaps skip this and keep zero, which LoadBitmap
    // requires.
    if (fuLoad & LR_DEFAULTSIZE) {
      if (!cx) cx = GetSystemMetrics(type == IMAGE_ICON ? SM_CXICON : SM_CXCURSOR);
      if (!cy) cy = GetSystemMetrics(type == IMAGE_ICON ? SM_CYICON : SM_CYCURSOR);
    }
    if (cx > icon::kMaxSide || cy > icon::kMaxSide) return icon::Nothing(ERROR_INVALID_PARAMETER);
  } else if (type != IMAGE_BITMAP) {
    return icon::Nothing(ERROR_INVALID_PARAMETER);
  }
  if (type == IMAGE_CURSOR) {
    // Only the system's cursors; cursor resources and files are not read.
    const int id = icon::StandardNumber(hInst, name);
    if (!id || (fuLoad & LR_LOADFROMFILE)) return icon::Nothing(ERROR_NOT_SUPPORTED);
    // Cursors leave here, before the shared table is consulted; the requested size is checked
    // above but not passed on.
    return icon::StandardCursor(id);
  }
  const std::string key = icon::SharedKey(hInst, name, type, cx, cy);
  auto& state = gdi::Gdi();
  // This lock ends with the block, so the loading below runs unlocked.
  if (fuLoad & LR_SHARED) {
    std::lock_guard guard(state.lock);
    if (HANDLE h = icon::FindSharedLocked(state, key)) return h;
  }
  HANDLE made = nullptr;
  if (type == IMAGE_BITMAP) {
    made = icon::LoadBitmap(hInst, name, cx, cy, fuLoad);
    if (!made) return nullptr;
  } else {
    gdi::IconData data;
    if (!icon::IconPicture(hInst, name, cx, cy, fuLoad, &data.picture)) return nullptr;
    // Set before the icon enters the table, so DestroyIcon can never see a shared icon as an
    // unshared one.
    data.shared = (fuLoad & LR_SHARED) != 0;
    data.standard = icon::StandardNumber(hInst, name);
    std::lock_guard guard(state.lock);
    made = icon::AddIconLocked(state, std::move(data));
  }
  if (fuLoad & LR_SHARED) {
    std::lock_guard guard(state.lock);
    // Another thread may have loaded it meanwhile: one handle is kept.
    if (HANDLE h = icon::FindSharedLocked(state, key)) return h;
    icon::AddSharedLocked(state, key, made);
  }
  return made;
}

// Repeated calls for the same icon return the same handle, and DestroyIcon leaves it in place.
HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  return static_cast<HICON>(LoadImageW(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

// Without LR_SHARED each successful call makes a new bitmap object.
HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  return static_cast<HBITMAP>(LoadImageW(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

HRESULT WINAPI LoadIconWithScaleDown(HINSTANCE hinst, LPCWSTR pszName, int cx, int cy, HICON* phico) {
  if (!phico) return E_INVALIDARG;
  *phico = nullptr;
  // LoadImageW accepts zero sides, but here both must be at least 1.
  if (!pszName || cx <= 0 || cy <= 0 || cx > icon::kMaxSide || cy > icon::kMaxSide) return E_INVALIDARG;
  HANDLE h = LoadImageW(hinst, pszName, IMAGE_ICON, cx, cy, 0);
  // Turns the last error into an HRESULT: ERROR_INVALID_DATA, 13, becomes 0x8007000D. No other
  // call may come between, as it could replace the error.
  if (!h) return HRESULT_FROM_WIN32(GetLastError());
  *phico = static_cast<HICON>(h);
  return S_OK;
}

// Destroying a shared icon succeeds but removes nothing. An unshared one is erased, so a second
// call with its handle fails, as does a cursor's handle.
BOOL WINAPI DestroyIcon(HICON hIcon) {
  auto& state = gdi::Gdi();
  std::lock_guard guard(state.lock);
  gdi::IconData* data = icon::FindIconLocked(state, hIcon);
  if (!data || data->cursor) return Fail(ERROR_INVALID_CURSOR_HANDLE, FALSE);
  // A shared icon belongs to every caller that loaded it.
  if (!data->shared) state.icons.erase(hIcon);
  return TRUE;
}

HICON WINAPI CopyIcon(HICON hIcon) {
  auto& state = gdi::Gdi();
  std::lock_guard guard(state.lock);
  const gdi::IconData* data = icon::FindIconLocked(state, hIcon);
  if (!data || data->cursor) return Fail(ERROR_INVALID_CURSOR_HANDLE, static_cast<HICON>(nullptr));
  // Works on a separate value so that clearing the flag leaves the original shared. The copy keeps
  // the standard number.
  gdi::IconData copy = *data;
  copy.shared = false;  // the copy is the caller's to destroy
  return icon::AddIconLocked(state, std::move(copy));
}

namespace velwin::icon {
// Accepts cursor entries as well as icons. For an unknown handle it returns false and leaves width
// and height untouched.
bool IconSize(HICON icon, int* width, int* height) {
  auto& state = gdi::Gdi();
  std::lock_guard guard(state.lock);
  const gdi::IconData* data = FindIconLocked(state, icon);
  if (!data) return false;
  *width = data->picture.width;
  *height = data->picture.height;
  return true;
}
}  // namespace velwin::icon
