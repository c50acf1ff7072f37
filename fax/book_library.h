#pragma once
// The address-book interface library named by the job's key, loaded for
// one operation and released after it, and its data handles.
#include <string>

#include "book_interface.h"
#include "fax_job.h"
#include "fax_registry.h"
#include "fax_ui.h"
#include "velwin/module.h"

namespace fax {

inline constexpr size_t kLibraryChars = 263;

// The interface library for one operation, released after it.
class BookLibrary {
 public:
  explicit BookLibrary(const FaxJobRecord& record) {
    const auto path = ReadStringValue(HKEY_LOCAL_MACHINE, std::u16string(FieldText(record.registry_key)),
                                      u"IFDLLNAME64", kLibraryChars);
    if (path) module_ = LoadLibraryW(path->c_str());
  }
  ~BookLibrary() {
    if (module_) FreeLibrary(module_);
  }
  BookLibrary(const BookLibrary&) = delete;
  BookLibrary& operator=(const BookLibrary&) = delete;
  explicit operator bool() const { return module_ != nullptr; }
  template <typename Fn>
  Fn Get(const char* name) const {
    return module_ ? velwin::ProcAs<Fn>(GetProcAddress(module_, name)) : nullptr;
  }

 private:
  HMODULE module_ = nullptr;
};

// A data handle of the library, deleted on every path.
class BookData {
 public:
  explicit BookData(const BookLibrary& library) : remove_(library.Get<abif::DeleteFn>("ABIFData_Delete")) {
    if (auto create = library.Get<abif::CreateFn>("ABIFData_Create")) data_ = create();
  }
  ~BookData() {
    if (data_ && remove_) remove_(data_);
  }
  BookData(const BookData&) = delete;
  BookData& operator=(const BookData&) = delete;
  void* get() const { return data_; }

 private:
  abif::DeleteFn remove_;
  void* data_ = nullptr;
};

}  // namespace fax
