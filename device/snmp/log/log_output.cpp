#include "log/log_output.h"

#include <cstring>
#include <filesystem>
#include <new>

#include "velwin/paths.h"
#include "velwin/utf.h"

bool PmcSameIid(const char* id, const char* known) { return id && std::memcmp(id, known, 37) == 0; }

void PmcLogSettings::Set(std::string key, std::string value) {
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

const std::string* PmcLogSettings::Find(std::string_view key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

std::string PmcLogSettings::Text() const {
  std::string text;
  for (const auto& [k, v] : entries_) text += k + "=" + v + ";";
  return text;
}

namespace {

// Answers the identifiers every output knows; the file output adds its own.
int QueryOutput(IPmcLogOutput* self, const char* iid, void** out, bool file) {
  if (!iid || !out) return -2;
  if (PmcSameIid(iid, kPmcIidLogOutput) || PmcSameIid(iid, kPmcIidUnknown) ||
      (file && PmcSameIid(iid, kPmcIidFileOutput))) {
    *out = self;
    return 0;
  }
  *out = nullptr;
  return -4;
}

class NullOutput final : public IPmcFileLogOutput {
 public:
  explicit NullOutput(const char* name, bool file) : name_(name), file_(file) {}
  int QueryInterface(const char* iid, void** out) override { return QueryOutput(this, iid, out, file_); }
  void Destroy(bool) override {}
  void Release() override {}
  const char* KindName() const override { return name_; }
  const char* OutputName() const override { return name_; }
  int WriteLine(const char*) override { return 0; }
  int SetSizeLimit(uint64_t) override { return 1; }
  int SetFileName(const char*) override { return 0; }
  int SetFileNameW(const WCHAR*) override { return 0; }

 private:
  const char* name_;
  bool file_;
};

class StdoutOutput final : public IPmcLogOutput {
 public:
  explicit StdoutOutput(std::string name) : name_(std::move(name)) {}
  int QueryInterface(const char* iid, void** out) override { return QueryOutput(this, iid, out, false); }
  void Destroy(bool free_object) override {
    if (free_object) delete this;
  }
  void Release() override { Destroy(true); }
  const char* KindName() const override { return "stdout"; }
  const char* OutputName() const override { return name_.c_str(); }
  int WriteLine(const char* line) override {
    std::printf("%s\n", line ? line : "");
    std::fflush(stdout);
    return 0;
  }

 private:
  std::string name_;
};

// Longest file name: the name and ".bak" must fit in 264 characters.
constexpr size_t kMaxFileName = 259;

class FileOutput final : public IPmcFileLogOutput {
 public:
  explicit FileOutput(std::string name) : name_(std::move(name)) {}
  ~FileOutput() override {
    if (file_) std::fclose(file_);
  }
  int QueryInterface(const char* iid, void** out) override { return QueryOutput(this, iid, out, true); }
  void Destroy(bool free_object) override {
    if (free_object) delete this;
  }
  void Release() override { Destroy(true); }
  const char* KindName() const override { return "file"; }
  const char* OutputName() const override { return name_.c_str(); }

  int SetSizeLimit(uint64_t bytes) override {
    std::lock_guard lock(lock_);
    limit_ = bytes;
    return 1;
  }
  int SetFileName(const char* name) override {
    if (!name) return -2;
    return SetFileNameW(velwin::ToUtf16(name).c_str());
  }
  int SetFileNameW(const WCHAR* name) override {
    if (!name) return -2;
    std::u16string text(name);
    // A longer name could not take its ".bak" generation.
    if (text.size() > kMaxFileName) return -2;
    std::lock_guard lock(lock_);
    if (file_) {
      std::fclose(file_);
      file_ = nullptr;
    }
    file_name_ = std::move(text);
    return 0;
  }

  int WriteLine(const char* line) override {
    std::lock_guard lock(lock_);
    if (file_name_.empty()) return -10;
    const std::filesystem::path path = velwin::HostPath(file_name_);
    if (!file_) {
      file_ = std::fopen(path.c_str(), "a");
      if (!file_) return -10;
      std::fseek(file_, 0, SEEK_END);
      const long size = std::ftell(file_);
      counted_ = size > 0 ? static_cast<uint64_t>(size) : 0;
    }
    const size_t length = line ? std::strlen(line) : 0;
    // The line end counts two bytes, as a text-mode file writes it.
    const uint64_t n = length + 2;
    if (n > limit_) return -7;
    if (counted_ + n > limit_) {
      std::fclose(file_);
      file_ = nullptr;
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) {
        std::filesystem::path backup = path;
        backup += ".bak";
        std::filesystem::remove(backup, ec);
        std::filesystem::rename(path, backup, ec);
      }
      file_ = std::fopen(path.c_str(), "w");
      if (!file_) return -10;
      counted_ = 0;
    }
    std::fwrite(line ? line : "", 1, length, file_);
    std::fputc('\n', file_);
    std::fflush(file_);
    counted_ += n;
    return 0;
  }

 private:
  std::string name_;
  std::u16string file_name_;
  FILE* file_ = nullptr;
  uint64_t limit_ = kPmcLogFileLimit;
  uint64_t counted_ = 0;
  std::mutex lock_;
};

NullOutput g_null_standard("null_standard", false);
NullOutput g_null_file("null_file", true);

}  // namespace

IPmcLogOutput* PmcNullStdoutOutput() { return &g_null_standard; }
IPmcFileLogOutput* PmcNullFileOutput() { return &g_null_file; }

IPmcLogOutput* PmcCreateStdoutOutput(const char* output_name, const PmcLogSettings*) {
  if (!output_name) return &g_null_standard;
  auto* output = new (std::nothrow) StdoutOutput(output_name);
  return output ? static_cast<IPmcLogOutput*>(output) : &g_null_standard;
}

IPmcLogOutput* PmcCreateFileOutput(const char* output_name, const PmcLogSettings* settings) {
  if (!output_name) return &g_null_file;
  auto* output = new (std::nothrow) FileOutput(output_name);
  if (!output) return &g_null_file;
  if (!settings) return output;
  const std::string* name = settings->Find("ExtentionName");
  if (!name || name->empty() || output->SetFileName(name->c_str()) != 0) {
    output->Release();
    return &g_null_file;
  }
  return output;
}
