#pragma once
// One script call's values as its handler takes them: positional values by
// index, settings by key, each checked for its kind.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "script_reader.h"

namespace velgfx::run {

// A call that cannot be made as written: the script is wrong (exit 2).
struct CallError {
  std::string message;
};

template <typename T>
T Int(double v) {
  return static_cast<T>(static_cast<long long>(v));
}

class CallArgs {
 public:
  explicit CallArgs(const Call& call) : call_(call) {}
  size_t Positional() const {
    size_t n = 0;
    for (const Argument& a : call_.arguments) n += a.key.empty();
    return n;
  }
  // The call takes from `least` to `most` positional values: none is
  // ignored, none is made up.
  void Count(size_t least, size_t most) const {
    const size_t n = Positional();
    if (n >= least && n <= most) return;
    const std::string wanted = least == most ? std::to_string(least)
                               : most == static_cast<size_t>(-1)
                                   ? "at least " + std::to_string(least)
                                   : std::to_string(least) + " to " + std::to_string(most);
    const std::string noun = least == most && least == 1 ? " value" : " values";
    throw CallError{call_.name + " takes " + wanted + noun + ", not " + std::to_string(n)};
  }
  void Count(size_t exactly) const { Count(exactly, exactly); }
  const Value& At(size_t i) const {
    size_t n = 0;
    for (const Argument& a : call_.arguments)
      if (a.key.empty() && n++ == i) return a.value;
    throw CallError{call_.name + " needs " + std::to_string(i + 1) + " values"};
  }
  double Number(size_t i) const { return NumberOf(At(i), "value " + std::to_string(i + 1)); }
  // A number that must lie in [least, most] (a field's range).
  double Number(size_t i, double least, double most) const {
    const double v = Number(i);
    if (v < least || v > most)
      throw CallError{call_.name + ": value " + std::to_string(i + 1) + " must be from " + Shown(least) + " to " +
                      Shown(most) + ", not " + At(i).text};
    return v;
  }
  const Value* Key(const std::string& key) const {
    for (const Argument& a : call_.arguments)
      if (a.key == key) return &a.value;
    return nullptr;
  }
  double Number(const std::string& key, double fallback) const {
    const Value* v = Key(key);
    return v ? NumberOf(*v, key) : fallback;
  }
  double Number(const std::string& key, double fallback, double least, double most) const {
    const double v = Number(key, fallback);
    if (v < least || v > most)
      throw CallError{call_.name + ": " + key + " must be from " + Shown(least) + " to " + Shown(most) + ", not " +
                      Key(key)->text};
    return v;
  }
  std::string Text(const std::string& key, const std::string& fallback) const {
    const Value* v = Key(key);
    return v ? v->text : fallback;
  }
  std::string Text(size_t i) const { return At(i).text; }
  // Every setting must be one the call knows.
  void Only(std::initializer_list<const char*> keys) const {
    for (const Argument& a : call_.arguments) {
      if (a.key.empty()) continue;
      bool known = false;
      for (const char* k : keys) known = known || a.key == k;
      if (!known) throw CallError{call_.name + " has no setting " + a.key};
    }
  }
  // Bytes of a setting written as hexadecimal digit pairs (spaces between
  // pairs allowed); none when the setting is absent.
  std::vector<uint8_t> Bytes(const std::string& key) const {
    std::vector<uint8_t> bytes;
    const Value* v = Key(key);
    if (!v) return bytes;
    std::string digits;
    for (const char c : v->text)
      if (c != ' ') digits += c;
    const auto digit = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    for (size_t i = 0; i < digits.size(); i += 2) {
      const int high = digit(digits[i]), low = i + 1 < digits.size() ? digit(digits[i + 1]) : -1;
      if (high < 0 || low < 0) throw CallError{key + " needs pairs of hexadecimal digits"};
      bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
  }
  // The positional values from `first` on, as floats.
  std::vector<float> Floats(size_t first) const {
    std::vector<float> values;
    for (size_t i = first; i < Positional(); ++i) values.push_back(static_cast<float>(Number(i)));
    return values;
  }

 private:
  static std::string Shown(double v) {
    return v == static_cast<double>(static_cast<long long>(v)) ? std::to_string(static_cast<long long>(v))
                                                                 : std::to_string(v);
  }
  double NumberOf(const Value& v, const std::string& what) const {
    if (v.kind != Value::Kind::kNumber)
      throw CallError{call_.name + ": " + what + " must be a number, not \"" + v.text + "\""};
    return v.number;
  }
  const Call& call_;
};

}  // namespace velgfx::run
