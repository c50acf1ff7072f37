#pragma once
// The data groups a model file describes and the numbers cut out of a
// printer's status block for them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace devinfo {

// One field of a group. A field that does not lie inside its group's bytes,
// or is wider than 32 bits, has no value: it reads as not found.
struct _STS_DATA {
  std::u16string name;
  int32_t value = 0;
  int32_t offset = 0;
  int32_t size = 0;
  int32_t unit = 0;
  bool has_value = true;  // 0 until the first status update
  bool has_bytes = false;  // the data position: offset and size bytes lie inside the group's bytes
};

class CParseData {
 public:
  explicit CParseData(std::u16string name) : name_(std::move(name)) {}
  virtual ~CParseData() = default;

  void AddField(const std::u16string& name, int32_t offset, int32_t size, int32_t unit);
  void SetBytes(std::vector<uint8_t> bytes) { bytes_ = std::move(bytes); }
  void ComputeValues();
  // 1 found (and written), 0 not found or without a value.
  int GetValue(const std::u16string& name, int32_t* value) const;
  // A unit-8 field's bytes, when they lie inside this group's bytes.
  bool FieldBytes(const std::u16string& name, std::vector<uint8_t>* out) const;
  bool HasField(const std::u16string& name) const { return fields_.count(name) != 0; }

  const std::u16string& name() const { return name_; }

 private:
  std::u16string name_;
  std::map<std::u16string, _STS_DATA> fields_;
  std::vector<uint8_t> bytes_;
};

// The flat map of a target's groups: "STS" and every nested group by name.
class CParseDataList {
 public:
  virtual ~CParseDataList() = default;

  void Clear() { groups_.clear(); }
  void SetGroup(const std::u16string& name, std::unique_ptr<CParseData> group) { groups_[name] = std::move(group); }
  CParseData* Find(const std::u16string& name) const;

  // Loads the groups of a model file; 1 when its status description was
  // read, 0 otherwise (no groups then).
  int Load(const std::string& path);
  // The same from the model file's text.
  int LoadFromMemory(const std::string& xml);

  // Applies a status block: "STS" gets the whole block, every other group
  // the bytes of the "STS" field named like it. 1 when there is an "STS"
  // group.
  int ApplyStatus(const std::vector<uint8_t>& block);

 private:
  std::map<std::u16string, std::unique_ptr<CParseData>> groups_;
};

// Reads a decimal number as the C library's strtol does, clamped to 32 bits.
int32_t ReadDecimal(const std::string& text);

}  // namespace devinfo
