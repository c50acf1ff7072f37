/*
 * Drives the Reg* calls and checks the status codes, the sizes written back, the order of
 * enumeration and what a handle can still do once its key is gone. The fixture wraps the calls
 * that create, open, set and list, and Key owns a handle for one scope. Keys outlive their
 * handles, so a test often creates a path, closes it at once and opens it again with other rights.
 * Outputs are often preloaded with odd values such as 99 or handle 1, so that one the call left
 * alone shows up. The last three tests fork children that report back only through their exit
 * code.
 */
#include "velwin/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_time.h"

namespace {

using Bytes = std::vector<BYTE>;

// Copies the bytes as they lie in memory, so a number comes out in the byte order of the host. The
// tests expect little-endian: a DWORD of 5 is stored as 5, 0, 0, 0.
Bytes Of(const void* data, size_t size) {
  const auto* p = static_cast<const BYTE*>(data);
  return Bytes(p, p + size);
}

// UTF-16 text as stored data, with or without its terminating zero.
Bytes Text(std::u16string_view text, bool with_zero = true) {
  // Sizes are in bytes, two for each UTF-16 unit: "hello" gives 10 bytes, and 12 with its
  // terminating zero.
  Bytes bytes = Of(text.data(), text.size() * 2);
  if (with_zero) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// Closes the key when the test is done with it.
class Key {
 public:
  Key() = default;
  // Takes over the handle. Null is allowed and means there is nothing to close, which is what
  // Create returns after a failure.
  explicit Key(HKEY key) : key_(key) {}
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  // With two owners the same handle would be closed twice, and the second close could only fail or
  // hit a handle that is not its own.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY get() const { return key_; }
  // Lets a Reg* call write straight into the owner. A handle already held is not closed first, so
  // use this on a Key that is still empty or holds null.
  PHKEY out() { return &key_; }
  // Lets a Key be passed wherever a Reg* call or a helper takes an HKEY. Ownership stays here, so
  // the result must not be kept longer than the Key.
  operator HKEY() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The helpers are static so that lambdas without a captured `this`, among them those run in child
// processes, can call them too.
class Registry : public velwin::testing::SysRootTest {
 protected:
  // Creates (or opens) a key and fails the test when that is not possible.
  static HKEY Create(HKEY root, const char16_t* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
    // Starts as null so that a failed create does not hand the caller a stray handle to close. The
    // check below is an EXPECT because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, disposition),
              ERROR_SUCCESS)
        << "creating key";
    return key;
  }
  // Hands the status back instead of checking it, since many tests want the open to fail. The
  // default rights only allow reading; a test that writes through the key must ask for more.
  static LSTATUS Open(HKEY root, const char16_t* path, Key& key, REGSAM access = KEY_READ) {
    return RegOpenKeyExW(root, path, 0, access, key.out());
  }
  static LSTATUS Set(HKEY key, const char16_t* name, DWORD type, const Bytes& data) {
    // An empty vector may give a null pointer here. That is fine together with a size of 0, which
    // the call takes as empty data.
    return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  }
  static LSTATUS SetDword(HKEY key, const char16_t* name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  // Reads a value whole: size query first, then the data.
  static LSTATUS Get(HKEY key, const char16_t* name, DWORD* type, Bytes* data) {
    // The two queries are separate calls, so the result is only whole if nobody changes the value
    // between them.
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    // The filler makes bytes that the second query claims but did not write differ from the
    // expected data. Afterwards the vector is cut to the size that query reported.
    data->assign(size, 0xCC);
    status = RegQueryValueExW(key, name, nullptr, type, data->data(), &size);
    data->resize(size);
    return status;
  }
  // Walks the indexes from 0 until the call runs out of entries. Any other error fails the test,
  // but the names found so far are still returned. Indexes shift when a subkey is added or
  // removed, so nothing may change the key meanwhile.
  static std::vector<std::u16string> SubKeys(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
      WCHAR name[256];
      // Has to be set again in every round: the call takes the room including the zero and gives
      // back the length without it. 256 is the longest key name, 255, plus its zero.
      DWORD length = 256;
      const LSTATUS status = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) {
        EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
        break;
      }
      names.emplace_back(name, length);
    }
    return names;
  }
  static std::vector<std::u16string> ValueNames(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
      // Enough for the names used here, though a value name may have 16383 characters. A longer
      // one would end the loop with an error other than ERROR_NO_MORE_ITEMS and fail the test.
      WCHAR name[300];
      DWORD length = 300;
      const LSTATUS status = RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) {
        EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
        break;
      }
      names.emplace_back(name, length);
    }
    return names;
  }
};

using Names = std::vector<std::u16string>;

TEST_F(Registry, CreateMakesTheWholeChainAndReportsWhetherItWasNew) {
  DWORD disposition = 0;
  Key deep(Create(HKEY_CURRENT_USER, u"Software\\Vendor\\Product\\Settings", KEY_ALL_ACCESS, &disposition));
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // The same path a second time: the key is opened, not made anew, and the disposition changes to
  // say so.
  Key again(Create(HKEY_CURRENT_USER, u"Software\\Vendor\\Product\\Settings", KEY_ALL_ACCESS, &disposition));
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  Key middle(Create(HKEY_CURRENT_USER, u"Software\\Vendor", KEY_ALL_ACCESS, &disposition));
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY) << "made on the way down";
  EXPECT_EQ(SubKeys(middle), Names{u"Product"});

  // A trailing backslash is ignored; an empty subkey opens the key itself.
  Key trailing;
  EXPECT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Vendor\\", trailing), ERROR_SUCCESS);
  Key self;
  EXPECT_EQ(Open(middle, u"", self), ERROR_SUCCESS);
  EXPECT_EQ(SubKeys(self), Names{u"Product"});

  // Relative to an open key.
  Key child(Create(middle, u"Product\\Other", KEY_ALL_ACCESS, &disposition));
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  Key product;
  ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Vendor\\Product", product), ERROR_SUCCESS);
  // "Settings" was made first but comes second, as subkeys are listed by name and not by age.
  EXPECT_EQ(SubKeys(product), (Names{u"Other", u"Settings"}));
}

TEST_F(Registry, MalformedPathsAreRefused) {
  const std::u16string longest(255, u'k');
  const std::u16string too_long(256, u'k');
  struct Case {
    std::u16string path;
    LSTATUS expected;
  };
  // The first path has an empty level at its start and the second one in the middle. The two long
  // names stand on either side of the limit for one level, 255 characters.
  const Case cases[] = {
      {u"\\Software", ERROR_BAD_PATHNAME},
      {u"Software\\\\Vendor", ERROR_BAD_PATHNAME},
      {too_long, ERROR_INVALID_PARAMETER},
      {longest, ERROR_SUCCESS},
      {u"Temp\\C:/Users/x/file.tmp", ERROR_SUCCESS},  // slashes are ordinary characters
  };
  for (const auto& c : cases) {
    // Preset to something other than null, so that the check in the refused cases proves the call
    // itself cleared the output.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, c.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              c.expected)
        << c.path.size();
    if (c.expected == ERROR_SUCCESS) {
      RegCloseKey(key);
    } else {
      EXPECT_EQ(key, nullptr);
    }
  }
  Key slashes;
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Temp", slashes), ERROR_SUCCESS);
  // One subkey with the whole text as its name shows that the slashes made no levels.
  EXPECT_EQ(SubKeys(slashes), Names{u"C:/Users/x/file.tmp"});
}

TEST_F(Registry, ValuesRoundTripWithTheSizeProtocol) {
  const DWORD dword = 0x12345678;
  const ULONGLONG qword = 0x0102030405060708ull;
  // The length must be given, because a view built from the pointer alone would stop at the first
  // zero. Five units plus the one Text() adds make six, which are the 12 bytes checked below.
  const Bytes multi = Text(std::u16string_view(u"a\0bc\0", 5));  // "a", "bc", closing zero
  struct Case {
    const char16_t* name;
    DWORD type;
    Bytes data;
  };
  const Case cases[] = {
      {u"Text", REG_SZ, Text(u"hello")},
      {u"Unterminated", REG_SZ, Text(u"abc", false)},  // returned as stored, no zero added
      {u"EmptyText", REG_SZ, Text(u"")},
      {u"Expand", REG_EXPAND_SZ, Text(u"%TEMP%\\x")},
      {u"Multi", REG_MULTI_SZ, multi},
      {u"Dword", REG_DWORD, Of(&dword, 4)},
      {u"Qword", REG_QWORD, Of(&qword, 8)},
      {u"Binary", REG_BINARY, Bytes{0, 1, 2, 0xFF, 0}},
      {u"EmptyBinary", REG_BINARY, Bytes{}},
      {u"None", REG_NONE, Bytes{7}},
      {u"OddDword", REG_DWORD, Bytes{1, 2, 3, 4, 5, 6}},  // sizes are not checked against the type
      {u"Custom", 0x1234, Bytes{9, 9}},
  };
  ASSERT_EQ(multi.size(), 12u);
  Key key(Create(HKEY_CURRENT_USER, u"Software\\Types"));
  // All values go in before the first is read back, so a write that disturbed another value would
  // show in the loop below.
  for (const auto& c : cases) ASSERT_EQ(Set(key, c.name, c.type, c.data), ERROR_SUCCESS) << velwin::ToUtf8(c.name);

  for (const auto& c : cases) {
    SCOPED_TRACE(velwin::ToUtf8(c.name));
    const auto size = static_cast<DWORD>(c.data.size());
    // Neither number fits any case, so a query that succeeds without filling its outputs is
    // caught.
    DWORD type = 0xFFFF;
    DWORD needed = 12345;
    // No buffer: the size and the type.
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, nullptr, &needed), ERROR_SUCCESS);
    EXPECT_EQ(needed, size);
    EXPECT_EQ(type, c.type);
    // Neither buffer nor size: only whether the value is there.
    EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // A larger buffer: the data, the size, and nothing written past the data.
    Bytes buffer(size + 4, 0xCC);
    // Four bytes more than the data needs. They keep the 0xCC filler if the call stops where it
    // should, and they make the pointer non-null even for the empty values.
    DWORD capacity = static_cast<DWORD>(buffer.size());
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, buffer.data(), &capacity), ERROR_SUCCESS);
    EXPECT_EQ(capacity, size);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + size), c.data);
    EXPECT_EQ(Bytes(buffer.begin() + size, buffer.end()), Bytes(4, 0xCC));
    // One byte short: ERROR_MORE_DATA with the size needed.
    if (size > 0) {
      // For the 12 bytes of "hello" this offers 11 and expects 12 back. Empty data is left out,
      // since there is no size below 0 to offer.
      DWORD short_size = size - 1;
      type = 0;
      EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, buffer.data(), &short_size), ERROR_MORE_DATA);
      EXPECT_EQ(short_size, size);
      EXPECT_EQ(type, c.type);
    }
  }

  // Rewriting a value replaces type and data.
  ASSERT_EQ(SetDword(key, u"Text", 5), ERROR_SUCCESS);
  DWORD type = 0;
  Bytes data;
  ASSERT_EQ(Get(key, u"Text", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(data, (Bytes{5, 0, 0, 0}));
}

// A null name and an empty one mean the same value: it is written with null, read and deleted with
// "", and then found missing with null again.
TEST_F(Registry, DefaultValueHasAnEmptyOrNullName) {
  Key key(Create(HKEY_CURRENT_USER, u"Software\\Default"));
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  const DWORD stamp = 0x40;
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&stamp), 4), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, u"Named", 1), ERROR_SUCCESS);
  DWORD read = 0;
  size = sizeof read;
  EXPECT_EQ(RegQueryValueExW(key, u"", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
  EXPECT_EQ(read, 0x40u);
  // The default value is listed like the others, under an empty name. It comes first because it
  // was set first.
  EXPECT_EQ(ValueNames(key), (Names{u"", u"Named"}));
  EXPECT_EQ(RegDeleteValueW(key, u""), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, NamesAreCaseInsensitiveAndKeepTheirSpelling) {
  Key key(Create(HKEY_CURRENT_USER, u"Software\\MixedCase\\Ärger\\Жук"));
  Key same;
  // Each level differs from the created path in the case of its letters, Latin with an umlaut and
  // Cyrillic included, so folding ASCII alone would not find the key.
  ASSERT_EQ(Open(HKEY_CURRENT_USER, u"SOFTWARE\\mixedcase\\äRGER\\жУК", same, KEY_ALL_ACCESS), ERROR_SUCCESS);
  DWORD disposition = 0;
  Key created(Create(HKEY_CURRENT_USER, u"software\\MIXEDCASE", KEY_ALL_ACCESS, &disposition));
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(SubKeys(created), Names{u"Ärger"});

  // Two handles and two spellings reach one value. The second write replaces the data, so 2 is
  // read back, but the name stays as the first write spelled it.
  ASSERT_EQ(SetDword(same, u"FormWidth", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, u"FORMWIDTH", 2), ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(key), Names{u"FormWidth"}) << "one value, first spelling kept";
  DWORD value = 0;
  DWORD size = 4;
  ASSERT_EQ(RegQueryValueExW(key, u"formwidth", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(RegDeleteValueW(key, u"fORMwIDTH"), ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(key), Names{});
}

TEST_F(Registry, ErrorCodes) {
  Key key(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Errors"));
  ASSERT_EQ(SetDword(key, u"Present", 1), ERROR_SUCCESS);

  // Filled with a false handle first, to show that a failed open overwrites it with null. That
  // also keeps the destructor from closing a handle that was not opened.
  Key missing;
  *missing.out() = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nowhere", missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing.get(), nullptr);

  // An arbitrary number that must survive: when the value is missing the size is not set, not even
  // to 0.
  DWORD size = 77;
  EXPECT_EQ(RegQueryValueExW(key, u"Absent", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(size, 77u) << "untouched";
  EXPECT_EQ(RegDeleteValueW(key, u"Absent"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(key, u"Absent"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTreeW(key, u"Absent"), ERROR_FILE_NOT_FOUND);

  BYTE byte = 0;
  // A buffer without a size is refused, because the call could not know how much room there is.
  EXPECT_EQ(RegQueryValueExW(key, u"Present", nullptr, nullptr, &byte, nullptr), ERROR_INVALID_PARAMETER);
  // A null pointer is an error only if bytes are to be read from it. With a count of 0, as in the
  // next call, it stores an empty value.
  EXPECT_EQ(RegSetValueExW(key, u"Bad", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
  EXPECT_EQ(RegSetValueExW(key, u"EmptyFromNull", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  EXPECT_EQ(RegCreateKeyExW(key, u"Volatile", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            missing.out(), nullptr),
            ERROR_INVALID_PARAMETER);
  // One character over the limit of 16383 for value names.
  const std::u16string long_name(16384, u'v');
  EXPECT_EQ(SetDword(key, long_name.c_str(), 1), ERROR_INVALID_PARAMETER);

  // Every call refuses a handle that is not one: never opened, or closed.
  HKEY closed = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Errors");
  // No key is opened successfully between this close and the end of the loop below. A new handle
  // could otherwise get the same number and make the closed one valid again.
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
  for (HKEY bad : {closed, reinterpret_cast<HKEY>(0x4321), static_cast<HKEY>(nullptr)}) {
    WCHAR name[16];
    DWORD length = 16;
    DWORD count = 0;
    HKEY out = nullptr;
    // The lambdas hold references to the locals of this round, so the table is built anew for each
    // bad handle. With one table every call is tried against all three kinds: closed, invented and
    // null.
    const std::vector<std::pair<const char*, std::function<LSTATUS()>>> calls = {
        {"open", [&] { return RegOpenKeyExW(bad, u"x", 0, KEY_READ, &out); }},
        {"open old", [&] { return RegOpenKeyW(bad, nullptr, &out); }},
        {"create", [&] { return RegCreateKeyExW(bad, u"x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr); }},
        {"query", [&] { return RegQueryValueExW(bad, u"Present", nullptr, nullptr, nullptr, &count); }},
        {"set", [&] { return SetDword(bad, u"x", 1); }},
        {"delete value", [&] { return RegDeleteValueW(bad, u"Present"); }},
        {"delete key", [&] { return RegDeleteKeyW(bad, u"x"); }},
        {"delete tree", [&] { return RegDeleteTreeW(bad, nullptr); }},
        {"enum keys", [&] { return RegEnumKeyExW(bad, 0, name, &length, nullptr, nullptr, nullptr, nullptr); }},
        {"enum values", [&] { return RegEnumValueW(bad, 0, name, &length, nullptr, nullptr, nullptr, nullptr); }},
        {"info", [&] {
           return RegQueryInfoKeyW(bad, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
         }},
        {"close", [&] { return RegCloseKey(bad); }},
    };
    for (const auto& [what, call] : calls) EXPECT_EQ(call(), ERROR_INVALID_HANDLE) << what;
  }
  // The predefined keys need no closing.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(Registry, AccessRightsOfTheHandleAreEnforced) {
  // Makes the parent on the way down, so the next line opens a key that already exists and has one
  // subkey.
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Access\\Child"));
  Key writable(Create(HKEY_CURRENT_USER, u"Software\\Access"));
  ASSERT_EQ(SetDword(writable, u"Value", 1), ERROR_SUCCESS);

  Key reader;
  // Rights belong to the handle and not to the key: `writable` is open on the same key with full
  // access while this one is refused every change.
  ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Access", reader, KEY_READ), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(reader, u"Value", 2), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(reader, u"Value"), ERROR_ACCESS_DENIED);
  HKEY out = nullptr;
  EXPECT_EQ(RegCreateKeyExW(reader, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(reader, nullptr), ERROR_ACCESS_DENIED);
  DWORD value = 0;
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExW(reader, u"Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(SubKeys(reader), Names{u"Child"});

  Key writer;
  // The reverse of the reader: setting values and making subkeys works, while reading a value or
  // listing anything is refused.
  ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Access", writer, KEY_WRITE), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(writer, u"Value", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  WCHAR name[16];
  DWORD length = 16;
  EXPECT_EQ(RegEnumKeyExW(writer, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegEnumValueW(writer, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  // Leaves 3 in the value, which the loop below must read through each of its handles.
  EXPECT_EQ(SetDword(writer, u"Value", 3), ERROR_SUCCESS);
  Key created(Create(writer, u"New"));

  // The view flags are accepted and reach the same keys; generic rights map to key rights.
  for (REGSAM access : {KEY_READ | KEY_WOW64_64KEY, KEY_READ | KEY_WOW64_32KEY, GENERIC_READ, MAXIMUM_ALLOWED}) {
    Key key;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Access", key, access), ERROR_SUCCESS) << access;
    EXPECT_EQ(RegQueryValueExW(key, u"Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 3u);
  }
  Key query_only;
  // The right to read values does not include the right to list subkeys.
  ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Access", query_only, KEY_QUERY_VALUE), ERROR_SUCCESS);
  EXPECT_EQ(RegEnumKeyExW(query_only, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);

  // RegDeleteKeyW does not depend on the rights of the handle it is given.
  EXPECT_EQ(RegDeleteKeyW(reader, u"New"), ERROR_SUCCESS);
}

TEST_F(Registry, EnumerationOrderAndBufferProtocols) {
  Key key(Create(HKEY_CURRENT_USER, u"Software\\Enum"));
  // Made in an order that is not the sorted one, with mixed case. By plain character codes
  // "ALPHA2" would come before "Alpha"; without regard to case the shorter name is first.
  for (const char16_t* name : {u"beta", u"Alpha", u"gamma", u"ALPHA2"}) RegCloseKey(Create(key, name));
  EXPECT_EQ(SubKeys(key), (Names{u"Alpha", u"ALPHA2", u"beta", u"gamma"})) << "sorted without regard to case";

  // Key names: the buffer counts characters, its zero included.
  WCHAR name[8];
  DWORD length = 5;  // "Alpha" needs 6
  EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // The count given back on failure is the one passed in, not the room needed, which would be 6.
  EXPECT_EQ(length, 5u);
  length = 6;
  FILETIME written{};
  EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, &written), ERROR_SUCCESS);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(std::u16string(name), u"Alpha");
  // The high half grows by one about every 429 seconds from the year 1601 on, so a time taken from
  // a real clock cannot leave it 0.
  EXPECT_NE(written.dwHighDateTime, 0u);
  length = 8;
  EXPECT_EQ(RegEnumKeyExW(key, 4, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  // Values: in the order they were first set; rewriting keeps the place.
  ASSERT_EQ(Set(key, u"zeta", REG_SZ, Text(u"last?")), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, u"Eta", 7), ERROR_SUCCESS);
  ASSERT_EQ(Set(key, u"theta", REG_BINARY, Bytes{1, 2, 3}), ERROR_SUCCESS);
  // Rewrites the first value under another spelling. It keeps index 0 and the name "zeta", and its
  // text again takes 12 bytes, five characters and a zero.
  ASSERT_EQ(Set(key, u"ZETA", REG_SZ, Text(u"first")), ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(key), (Names{u"zeta", u"Eta", u"theta"}));

  // Short name buffer: ERROR_MORE_DATA, the name's count unchanged, type and data size reported.
  DWORD type = 0;
  // With no data buffer this only receives the size. It is reported although the name did not fit,
  // so one call can tell the caller about type and size.
  DWORD data_size = 0;
  length = 4;  // "zeta" needs 5
  EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, nullptr, &data_size), ERROR_MORE_DATA);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(data_size, 12u);
  // Short data buffer: the name comes, the data size is the size needed.
  BYTE data[8];
  // Eight bytes of room for 12 bytes of data, while the name buffer is large enough this time.
  data_size = sizeof data;
  length = 8;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, data, &data_size), ERROR_MORE_DATA);
  EXPECT_EQ(std::u16string(name, length), u"zeta");
  EXPECT_EQ(data_size, 12u);
  // Enough room: everything.
  data_size = sizeof data;
  length = 8;
  EXPECT_EQ(RegEnumValueW(key, 2, name, &length, nullptr, &type, data, &data_size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"theta");
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(Bytes(data, data + data_size), (Bytes{1, 2, 3}));
  length = 8;
  EXPECT_EQ(RegEnumValueW(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(Registry, EnumerationStaysCompleteWhileEntriesAreDeleted) {
  Key key(Create(HKEY_CURRENT_USER, u"Software\\Files"));
  Names all;
  for (int i = 0; i < 10; ++i) {
    // Names count down from qv9 to qv0, so the order of creation is the reverse of the sorted
    // order and the checks can tell the two apart.
    all.push_back(u"C:/tmp/qv" + std::u16string(1, static_cast<char16_t>(u'0' + (9 - i))));
    ASSERT_EQ(SetDword(key, all.back().c_str(), static_cast<DWORD>(i)), ERROR_SUCCESS);
  }
  EXPECT_EQ(ValueNames(key), all);
  ASSERT_EQ(RegDeleteValueW(key, all[3].c_str()), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueW(key, all[7].c_str()), ERROR_SUCCESS);
  Names rest = all;
  // The later position goes first; erasing index 3 before would move the entry at 7 to 6.
  rest.erase(rest.begin() + 7);
  rest.erase(rest.begin() + 3);
  EXPECT_EQ(ValueNames(key), rest) << "same order, nothing skipped";
  // A rewrite keeps its place, but this value was deleted before, so it counts as new and moves
  // behind the rest.
  ASSERT_EQ(SetDword(key, all[3].c_str(), 3), ERROR_SUCCESS);
  rest.push_back(all[3]);
  EXPECT_EQ(ValueNames(key), rest) << "a value set again comes last";

  // Deleting what index 0 names and starting again empties the key.
  for (const auto& name : all) RegCloseKey(Create(key, name.c_str()));
  int rounds = 0;
  for (;; ++rounds) {
    WCHAR name[64];
    DWORD length = 64;
    // Index 0 on purpose: after a delete the remaining subkeys move up by one, and a growing index
    // would skip every second name.
    const LSTATUS status = RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(status, ERROR_SUCCESS);
    // An ASSERT, since a delete that failed would leave the same name at index 0 and the loop
    // would not end.
    ASSERT_EQ(RegDeleteKeyW(key, name), ERROR_SUCCESS);
  }
  EXPECT_EQ(rounds, 10);
}

TEST_F(Registry, QueryInfoKeyCountsAndMaximumLengths) {
  Key key(Create(HKEY_CURRENT_USER, u"Software\\Info"));
  // None of these may still be 99 after the call on the new key; the six that are compared must
  // all become 0.
  DWORD subkeys = 99, max_subkey = 99, max_class = 99, values = 99, max_value_name = 99, max_data = 99, sd = 99;
  FILETIME empty_time{};
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &max_subkey, &max_class, &values,
                             &max_value_name, &max_data, &sd, &empty_time),
            ERROR_SUCCESS);
  EXPECT_EQ((std::vector<DWORD>{subkeys, max_subkey, max_class, values, max_value_name, max_data}),
            (std::vector<DWORD>(6, 0)));

  RegCloseKey(Create(key, u"ab"));
  RegCloseKey(Create(key, u"abcdef"));
  HKEY with_class = nullptr;
  WCHAR class_name[] = u"Klasse";
  // The only key here with a class. Its six characters are what the longest class length below
  // comes from.
  ASSERT_EQ(RegCreateKeyExW(key, u"c", 0, class_name, 0, KEY_ALL_ACCESS, nullptr, &with_class, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(Set(key, u"sevenXX", REG_BINARY, Bytes(40, 1)), ERROR_SUCCESS);
  // "default" with its zero takes 16 bytes, so the 40 bytes of "sevenXX" stay the longest data.
  // Its name is empty and does not affect the longest name, which is 7.
  ASSERT_EQ(Set(key, nullptr, REG_SZ, Text(u"default")), ERROR_SUCCESS);

  // The clock is read before and after the last write, and the key's time must lie between the
  // two. That holds only if setting a value updates the time of its key.
  FILETIME before;
  GetSystemTimeAsFileTime(&before);
  ASSERT_EQ(SetDword(key, u"x", 1), ERROR_SUCCESS);
  FILETIME after;
  GetSystemTimeAsFileTime(&after);
  FILETIME written{};
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &max_subkey, &max_class, &values,
                             &max_value_name, &max_data, nullptr, &written),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 3u);
  EXPECT_EQ(max_subkey, 6u) << "characters, without the zero";
  EXPECT_EQ(max_class, 6u);
  EXPECT_EQ(values, 3u) << "the default value counts";
  EXPECT_EQ(max_value_name, 7u);
  EXPECT_EQ(max_data, 40u) << "bytes";
  EXPECT_GE(CompareFileTime(&written, &before), 0);
  EXPECT_LE(CompareFileTime(&written, &after), 0);

  // The class of a key, with the buffer protocol.
  WCHAR buffer[8];
  // "Klasse" needs 7 with its zero. As with key names, the count stays as it was when the buffer
  // is too short.
  DWORD length = 6;
  EXPECT_EQ(RegQueryInfoKeyW(with_class, buffer, &length, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  EXPECT_EQ(length, 6u);
  length = 8;
  EXPECT_EQ(RegQueryInfoKeyW(with_class, buffer, &length, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(buffer, length), u"Klasse");
  RegCloseKey(with_class);

  Key reader;
  // An empty subkey opens the same key again with fewer rights. The right to list subkeys is not
  // enough for this call, even when only their number is asked for.
  ASSERT_EQ(Open(key, u"", reader, KEY_ENUMERATE_SUB_KEYS), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryInfoKeyW(reader, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_ACCESS_DENIED);
}

TEST_F(Registry, DeleteKeyRefusesKeysWithSubkeysAndOrphansOpenHandles) {
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Del\\Parent\\Child"));
  Key parent(Create(HKEY_CURRENT_USER, u"Software\\Del\\Parent"));
  ASSERT_EQ(SetDword(parent, u"v", 1), ERROR_SUCCESS);
  Key base(Create(HKEY_CURRENT_USER, u"Software\\Del"));
  // Refused because of "Child" alone: once that is gone the same call succeeds, although "Parent"
  // still holds a value.
  EXPECT_EQ(RegDeleteKeyW(base, u"Parent"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(base, u"parent\\CHILD"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(base, u"Parent"), ERROR_SUCCESS);
  EXPECT_EQ(SubKeys(base), Names{});

  // The handle still open on the deleted key now answers ERROR_KEY_DELETED,
  // also after a key of the same name comes back.
  RegCloseKey(Create(base, u"Parent"));
  DWORD size = 0;
  WCHAR name[8];
  DWORD length = 8;
  HKEY out = nullptr;
  // The handle stands for the key that was deleted and not for its path, so the new "Parent" does
  // not bring it back to life. Each kind of call must say so, even opening the empty subkey.
  EXPECT_EQ(RegQueryValueExW(parent, u"v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(SetDword(parent, u"v", 2), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteValueW(parent, u"v"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegEnumKeyExW(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegEnumValueW(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryInfoKeyW(parent, nullptr, nullptr, nullptr, &size, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegOpenKeyExW(parent, u"", 0, KEY_READ, &out), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCreateKeyExW(parent, u"x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr), ERROR_KEY_DELETED);

  // An empty subkey deletes the handle's own key; hive roots stay.
  Key own(Create(base, u"Own"));
  // The Key object still closes its handle at the end of the test; deleting the key does not close
  // it.
  EXPECT_EQ(RegDeleteKeyW(own, u""), ERROR_SUCCESS);
  EXPECT_EQ(SubKeys(base), Names{u"Parent"});
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
  // Null is not the same as an empty string here: the empty string names the handle's own key,
  // null is an invalid argument.
  EXPECT_EQ(RegDeleteKeyW(base, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, DeleteTreeRemovesEverythingBelow) {
  // Stays open two levels below the key that is deleted, to show that handles deep in the tree
  // lose their key as well.
  Key grandchild(Create(HKEY_CURRENT_USER, u"Software\\Tree\\WaterMark\\One\\Deep"));
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Tree\\WaterMark\\Two"));
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Tree\\CustomForms"));
  ASSERT_EQ(SetDword(grandchild, u"v", 1), ERROR_SUCCESS);
  Key base(Create(HKEY_CURRENT_USER, u"Software\\Tree"));
  ASSERT_EQ(SetDword(base, u"kept", 1), ERROR_SUCCESS);

  EXPECT_EQ(RegDeleteTreeW(base, u"watermark"), ERROR_SUCCESS);
  EXPECT_EQ(SubKeys(base), Names{u"CustomForms"});
  EXPECT_EQ(SetDword(grandchild, u"v", 2), ERROR_KEY_DELETED);

  // A null subkey empties the key itself and keeps it.
  RegCloseKey(Create(base, u"CustomForms\\0041"));
  // Unlike the call with a name, this one leaves the key in place. Its values go too, so "kept" is
  // gone along with "CustomForms" and what lies below it.
  EXPECT_EQ(RegDeleteTreeW(base, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(SubKeys(base), Names{});
  EXPECT_EQ(ValueNames(base), Names{});
  EXPECT_EQ(SetDword(base, u"again", 1), ERROR_SUCCESS);
}

TEST_F(Registry, OldOpenFormGivesFullAccessAndTheSameHandleForNoSubkey) {
  Key key(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Monitor\\Printer"));
  // A plain HKEY and not a Key: the call gives back the very handle it was passed, and a second
  // owner would close it twice.
  HKEY same = nullptr;
  EXPECT_EQ(RegOpenKeyW(key, nullptr, &same), ERROR_SUCCESS);
  EXPECT_EQ(same, key.get());
  Key opened;
  ASSERT_EQ(RegOpenKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Monitor\\printer", opened.out()), ERROR_SUCCESS);
  // The old form takes no access rights; a successful write shows that the handle got more than
  // read access.
  EXPECT_EQ(SetDword(opened, u"v", 1), ERROR_SUCCESS);
  HKEY none = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nothing", &none), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(none, nullptr);
}

TEST_F(Registry, EachUserHasAHiveOfItsOwnAndTheMachineHiveIsShared) {
  auto write = [](const char16_t* text) {
    Key user(Create(HKEY_CURRENT_USER, u"Software\\Vendor"));
    EXPECT_EQ(Set(user, u"Who", REG_SZ, Text(text)), ERROR_SUCCESS);
  };
  // Tells three outcomes apart: an empty string when the key is missing, "no value" when only the
  // value is, and otherwise the text.
  auto read = [](HKEY root) {
    Key key;
    Bytes data;
    DWORD type = 0;
    if (RegOpenKeyExW(root, u"Software\\Vendor", 0, KEY_READ, key.out()) != ERROR_SUCCESS) return std::u16string();
    if (Get(key, u"Who", &type, &data) != ERROR_SUCCESS) return std::u16string(u"no value");
    // Bytes to characters, less the terminating zero: 12 bytes of "alice" give 6 - 1 = 5. The data
    // must therefore end in a zero, which Text() adds by default.
    return std::u16string(reinterpret_cast<const char16_t*>(data.data()), data.size() / 2 - 1);
  };
  write(u"default user");
  ASSERT_TRUE(velwin::SetMachineSetting("user.name", "alice"));
  // The key written a moment ago is not visible under the new name. The user's hive is looked up
  // again after the setting changes, without a restart of the process.
  EXPECT_EQ(read(HKEY_CURRENT_USER), u"");
  write(u"alice");
  ASSERT_TRUE(velwin::SetMachineSetting("user.name", "Bob"));
  write(u"bob");
  ASSERT_TRUE(velwin::SetMachineSetting("user.name", "ALICE"));
  EXPECT_EQ(read(HKEY_CURRENT_USER), u"alice") << "user names ignore case, as on Windows";
  // Without the setting the first hive is in use again, with its data untouched by what the named
  // users wrote.
  ASSERT_TRUE(velwin::DeleteMachineSetting("user.name"));
  EXPECT_EQ(read(HKEY_CURRENT_USER), u"default user");
  EXPECT_EQ(read(HKEY_LOCAL_MACHINE), u"") << "the user hive is not the machine hive";

  Key machine(Create(HKEY_LOCAL_MACHINE, u"Software\\Vendor"));
  ASSERT_EQ(Set(machine, u"Who", REG_SZ, Text(u"machine")), ERROR_SUCCESS);
  // A change of user must not alter what is read under the machine root.
  ASSERT_TRUE(velwin::SetMachineSetting("user.name", "bob"));
  EXPECT_EQ(read(HKEY_LOCAL_MACHINE), u"machine");
}

// Runs `body` in a child process; true when it exited with 0.
bool InChild(const std::function<bool()>& body, pid_t* pid = nullptr) {
  // Without `pid` this waits for the child and judges its exit code. With it, true only means that
  // the child was started, and the caller must collect it with Exited().
  const pid_t child = fork();
  if (child < 0) return false;
  // Leaves at once, without the destructors and exit handlers of the test program the child is a
  // copy of. Failed gtest checks in the child would not reach the parent either, so the body
  // reports by its return value.
  if (child == 0) _exit(body() ? 0 : 1);
  if (pid) {
    *pid = child;
    return true;
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Blocks until the child ends and collects it, so call it once for each child. One that was killed
// by a signal counts as failed.
bool Exited(pid_t child) {
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(Registry, AnotherProcessSeesWhatOneWrote) {
  Key key(Create(HKEY_CURRENT_USER, u"Software\\Shared"));
  ASSERT_EQ(SetDword(key, u"FromParent", 1), ERROR_SUCCESS);
  ASSERT_TRUE(InChild([] {
    // The child opens the key itself instead of using the handle inherited from the parent, so the
    // data really has to come through the shared storage.
    HKEY k = nullptr;
    DWORD value = 0, size = 4;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return false;
    if (RegQueryValueExW(k, u"FromParent", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        value != 1)
      return false;
    const DWORD answer = 2;
    return RegSetValueExW(k, u"FromChild", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&answer), 4) ==
               ERROR_SUCCESS &&
           RegDeleteValueW(k, u"FromParent") == ERROR_SUCCESS;
  }));
  // Read through the handle the parent opened before the fork: it must show the child's new value
  // and also its delete, not an earlier state.
  EXPECT_EQ(ValueNames(key), Names{u"FromChild"});
}

TEST_F(Registry, ConcurrentWritersInTwoProcessesLoseNothing) {
  constexpr int kWrites = 150;
  constexpr int kKeys = 10;
  // Both writers wait on the pipe until the parent closes it, so that they
  // run at once; they create the same keys and each sets values of its own.
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  auto writer = [&start](char16_t tag) {
    // `tag` is copied because the outer call has returned by the time the child runs this; `start`
    // lives until the end of the test and can stay a reference.
    return [tag, &start] {
      // The child inherited a write end of its own. While that is open the pipe has no end of
      // file, and the read below would wait forever.
      close(start[1]);
      char byte;
      // Nothing is written to the pipe, so the read returns 0 once the last write end is closed.
      // Any other result is an error.
      if (read(start[0], &byte, 1) != 0) return false;
      for (int i = 0; i < kWrites; ++i) {
        // The 150 writes go round ten keys, 15 to each. Both writers use the same order, so they
        // meet on the same keys while those are being made.
        const std::u16string path = u"Software\\Race\\" + velwin::ToUtf16(std::to_string(i % kKeys)) + u"\\Level";
        // The tag keeps the names of the two writers apart, "p0" and "q0" for example, so no write
        // may replace another and the total can be checked.
        const std::u16string name = std::u16string(1, tag) + velwin::ToUtf16(std::to_string(i));
        const DWORD value = static_cast<DWORD>(i);
        HKEY k = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) !=
            ERROR_SUCCESS)
          return false;
        const LSTATUS status =
            RegSetValueExW(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
        RegCloseKey(k);
        if (status != ERROR_SUCCESS) return false;
      }
      return true;
    };
  };
  pid_t first = 0, second = 0;
  ASSERT_TRUE(InChild(writer(u'p'), &first));
  ASSERT_TRUE(InChild(writer(u'q'), &second));
  close(start[0]);
  // The starting signal: with the parent's write end closed, and each child closing its own, both
  // reads return.
  close(start[1]);
  EXPECT_TRUE(Exited(first));
  EXPECT_TRUE(Exited(second));

  Key race;
  ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Race", race), ERROR_SUCCESS);
  const Names keys = SubKeys(race);
  EXPECT_EQ(keys.size(), static_cast<size_t>(kKeys));
  DWORD total = 0;
  for (const auto& name : keys) {
    Key level;
    ASSERT_EQ(Open(race, (name + u"\\Level").c_str(), level), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(level, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // Each "Level" should hold 30 values, 15 from each writer. Only the sum is checked, which is
    // 300 when nothing was lost.
    total += values;
  }
  EXPECT_EQ(total, 2u * kWrites);
}

TEST_F(Registry, ProcessesMeetingANewMachineAtOnceAllWrite) {
  // The first processes of a machine make its database together; none of
  // their writes may be refused for it.
  constexpr int kRounds = 40;
  constexpr int kProcesses = 8;
  for (int round = 0; round < kRounds; ++round) {
    // A new root in each round. The parent does not touch the registry until the children have
    // finished, so that making the database is left to them.
    velwin::testing::TempRoot fresh;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
      // Each child captures a copy of its own name, so the eight writes to the one key do not
      // overwrite each other.
      const std::u16string name = u"From" + velwin::ToUtf16(std::to_string(p));
      pid_t child = 0;
      ASSERT_TRUE(InChild(
          [&start, name] {
            close(start[1]);
            char byte;
            if (read(start[0], &byte, 1) != 0) return false;
            HKEY k = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Meet", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                nullptr) != ERROR_SUCCESS)
              return false;
            const LSTATUS status = SetDword(k, name.c_str(), 1);
            RegCloseKey(k);
            return status == ERROR_SUCCESS;
          },
          &child));
      children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    int succeeded = 0;
    // Goes through every child even after a failure, so that none is left uncollected or still
    // running when the round's root goes away.
    for (const pid_t child : children) succeeded += Exited(child) ? 1 : 0;
    EXPECT_EQ(succeeded, kProcesses) << "round " << round;
    Key meet;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Meet", meet), ERROR_SUCCESS) << "round " << round;
    // A child may have been told that its write succeeded while the value was lost, so the values
    // are counted as well as the exit codes.
    EXPECT_EQ(ValueNames(meet).size(), static_cast<size_t>(kProcesses)) << "round " << round;
  }
}

}  // namespace
