#pragma once
// Lists of 8-bit strings in the REG_MULTI_SZ shape (each string with its NUL,
// one more NUL at the end), kept in a fixed buffer inside the object: the
// field rules sent to the credential tool and the answer it sends back.
#include <cstddef>

namespace Qvps {

class CMultiSzA {
 public:
  static constexpr size_t kCapacity = 3072;

  CMultiSzA();
  CMultiSzA(const CMultiSzA& other);
  CMultiSzA& operator=(const CMultiSzA& other);
  virtual ~CMultiSzA() = default;

  // The string after the read cursor, moving the cursor there; null on the
  // last entry. The first entry is GetAt(0).
  virtual const char* GetNext();
  // Appends one non-empty string; false when it does not fit.
  virtual bool Add(const char* text);
  virtual bool Find(const char* text) const;
  // Appends every string of a multi-string; false when they do not fit.
  virtual bool AddMultiSz(const char* list);
  virtual const char* GetAt(int index) const;

  int GetCount() const { return count_; }
  // The bytes in use: the strings with their NULs (the closing NUL follows).
  size_t GetUsedSize() const { return end_; }
  // The whole run, closing NUL included.
  const char* GetBuffer() const { return buffer_; }

 protected:
  // The string starting at offset, never reading past the buffer.
  size_t StringLength(size_t offset) const;
  // Offset of the string after the one at offset, at most end_.
  size_t NextString(size_t offset) const;

  char buffer_[kCapacity + 1];  // one more NUL so that every scan ends inside
  int count_ = 0;
  size_t cursor_ = 0;
  size_t end_ = 0;
};

class CMultiSzPairA : public CMultiSzA {
 public:
  // separator 0: key and value are two strings; otherwise "key<sep>value".
  explicit CMultiSzPairA(char separator = '=') : separator_(separator) {}

  const char* GetNext() override;
  bool Add(const char* text) override;
  bool Find(const char* key) const override;
  bool AddMultiSz(const char* list) override;
  const char* GetAt(int index) const override;
  virtual const char* FindKey(const char* key) const;

  // Replaces the content with a multi-string; empty when it does not fit.
  void Assign(const char* list);
  // The value of key, null when there is none.
  const char* GetValue(const char* key) const;

  char GetSeparator() const { return separator_; }

 private:
  char separator_;
};

// The first string of a multi-string that equals text, or null.
const char* FindInMultiSz(const char* list, const char* text);

}  // namespace Qvps
