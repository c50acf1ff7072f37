/*
 * Turns the bytes of a profile file into a list of lines and back. Decode picks the encoding from
 * the leading bytes and yields plain text, Parse splits that into lines_, and Serialize and Encode
 * go the other way. Each line keeps its raw text beside the parsed name and value, so edits
 * replace only the lines they touch. A section is a header and the lines up to the next header.
 * Sections and keys are found by scanning for an index, which holds only until the next insert or
 * erase.
 */
#include "ini/profile_text.h"

#include <algorithm>

#include "velwin/text.h"
#include "velwin/utf.h"

namespace velwin::ini {
namespace {

constexpr size_t npos = std::u16string::npos;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f'; }

// The result points into the caller's characters and must not outlive them. Text made up of blanks
// becomes empty.
std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// 8-bit profile files are in the machine's ANSI code page, as on Windows.
std::u16string AnsiToWide(std::string_view bytes) {
  // The conversion call treats a length of 0 as an error, so empty input is answered here.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(std::min<size_t>(bytes.size(), 0x7FFFFFFF));
  // The first call measures and the second fills. As the size is passed explicitly, no closing
  // zero is added; a failed measurement gives an empty string.
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::u16string out(static_cast<size_t>(std::max(n, 0)), u'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, out.data(), n);
  return out;
}

std::string WideToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(std::min<size_t>(text.size(), 0x7FFFFFFF));
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

Decoded Decode(std::string_view bytes) {
  Decoded out;
  // substr shortens the range for input smaller than the mark, so files of 0 or 1 byte compare
  // unequal and fall through to 8-bit text.
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool little = bytes[0] == '\xFF';
    out.encoding = little ? Encoding::kUtf16Le : Encoding::kUtf16Be;
    out.text.reserve(bytes.size() / 2);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {  // an odd last byte is dropped
      // The bytes 41 00 after a little-endian mark and 00 41 after a big-endian one both give lo =
      // 0x41, hi = 0, the letter A.
      const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
      const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
      out.text += static_cast<char16_t>(lo | (hi << 8));
    }
  } else if (starts("\xEF\xBB\xBF")) {
    out.encoding = Encoding::kUtf8Bom;
    out.text = ToUtf16(bytes.substr(3));
  } else {
    out.text = AnsiToWide(bytes);
  }
  // Has to follow the decoding: in UTF-16 bytes, zeros are halves of ordinary characters. After
  // it, a key stored with a NUL inside matches its plain name.
  std::erase(out.text, u'\0');
  return out;
}

std::string Encode(std::u16string_view text, Encoding encoding) {
  switch (encoding) {
    case Encoding::kAnsi: {
      // 8-bit text that begins like a byte-order mark ("\xFF\xFE" is "ÿþ" in
      // 1252) would be read back as another encoding: such a file is
      // written as UTF-16 instead, so that nothing in it changes.
      std::string bytes = WideToAnsi(text);
      const std::string_view view(bytes);
      // The call goes one level deep only, since the UTF-16 case does not come back here.
      if (view.substr(0, 2) == "\xFF\xFE" || view.substr(0, 2) == "\xFE\xFF" || view.substr(0, 3) == "\xEF\xBB\xBF")
        return Encode(text, Encoding::kUtf16Le);
      return bytes;
    }
    case Encoding::kUtf8Bom: return "\xEF\xBB\xBF" + ToUtf8(text);
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: {
      const bool little = encoding == Encoding::kUtf16Le;
      // Decode leaves the mark out of the text, so it is put back here; without it the next read
      // would take the file for 8-bit text.
      std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
      out.reserve(2 + text.size() * 2);
      for (char16_t c : text) {
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        out += little ? lo : hi;
        out += little ? hi : lo;
      }
      return out;
    }
  }
  return {};
}

Profile::Line Profile::ParseLine(std::u16string raw) {
  Line line{std::move(raw), Kind::kBlank, {}, {}};
  // Views line.raw, not the parameter, which has been moved from. Name and value are then copied
  // out of the view, so the returned line does not depend on it.
  const std::u16string_view text = Trim(line.raw);
  if (text.empty()) return line;
  if (text[0] == u';') {
    line.kind = Kind::kComment;
  } else if (text[0] == u'[') {
    line.kind = Kind::kSection;
    // For "[ Other ]" the bracket is at index 8, so 7 characters are taken and trimmed to the bare
    // name. Without a closing bracket, the rest of the line is the name.
    const size_t close = text.find(u']');
    // The first equals sign splits the line, so a=b=c has the name a and the value b=c. Comments
    // and headers are tested earlier and may contain one.
    line.name = Trim(text.substr(1, close == npos ? npos : close - 1));
  } else if (const size_t eq = text.find(u'='); eq != npos) {
    line.kind = Kind::kKey;
    line.name = Trim(text.substr(0, eq));
    line.value = Trim(text.substr(eq + 1));
  } else {
    line.kind = Kind::kOther;
    line.name = text;
  }
  return line;
}

Profile Profile::Parse(std::u16string_view text) {
  Profile profile;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == npos) end = text.size();
    profile.lines_.push_back(ParseLine(std::u16string(text.substr(start, end - start))));
    // CR and LF together end one line, while either alone ends a line too. A break at the end of
    // the text adds no empty line, because the loop stops there.
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return profile;
}

std::u16string Profile::Serialize() const {
  std::u16string out;
  // Ends each line with CRLF, so bare LF or CR ends are unified and a last line without a break
  // gains one.
  for (const auto& line : lines_) {
    out += line.raw;
    out += u"\r\n";
  }
  return out;
}

std::vector<std::u16string> Profile::SectionNames() const {
  std::vector<std::u16string> names;
  for (const auto& line : lines_)
    if (line.kind == Kind::kSection) names.push_back(line.name);
  return names;
}

// The first match wins, so keys under a later section of the same name are not found.
size_t Profile::FindSection(std::u16string_view section) const {
  const std::u16string_view wanted = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::kSection && EqualNoCase(lines_[i].name, wanted)) return i;
  return npos;
}

size_t Profile::SectionEnd(size_t start) const {
  size_t end = start + 1;
  while (end < lines_.size() && lines_[end].kind != Kind::kSection) ++end;
  return end;
}

// The index must be that of a header. Callers rule out npos first, as npos + 1 would wrap to 0 and
// search from the top of the file.
size_t Profile::FindKey(size_t section, std::u16string_view key) const {
  const std::u16string_view wanted = Trim(key);
  for (size_t i = section + 1, end = SectionEnd(section); i < end; ++i)
    if (lines_[i].kind == Kind::kKey && EqualNoCase(lines_[i].name, wanted)) return i;
  return npos;
}

std::optional<std::vector<std::u16string>> Profile::SectionLines(std::u16string_view section) const {
  const size_t start = FindSection(section);
  // No result means there is no such section; an empty list means it exists but has no entries.
  if (start == npos) return std::nullopt;
  std::vector<std::u16string> out;
  for (size_t i = start + 1, end = SectionEnd(start); i < end; ++i) {
    const auto& line = lines_[i];
    if (line.kind == Kind::kKey) out.push_back(line.name + u"=" + line.value);
    if (line.kind == Kind::kOther) out.push_back(line.name);
  }
  return out;
}

std::optional<std::vector<std::u16string>> Profile::Keys(std::u16string_view section) const {
  const size_t start = FindSection(section);
  if (start == npos) return std::nullopt;
  std::vector<std::u16string> out;
  for (size_t i = start + 1, end = SectionEnd(start); i < end; ++i)
    if (lines_[i].kind == Kind::kKey) out.push_back(lines_[i].name);
  return out;
}

std::optional<std::u16string> Profile::Value(std::u16string_view section, std::u16string_view key) const {
  const size_t start = FindSection(section);
  if (start == npos) return std::nullopt;
  const size_t at = FindKey(start, key);
  if (at == npos) return std::nullopt;
  std::u16string_view value = lines_[at].value;
  // A lone quote is its own first and last character, so the size check keeps it as the value. One
  // pair is removed, and blanks inside it stay.
  if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return std::u16string(value);
}

// Returns whether any line changed. The arguments must not contain line breaks, since each is
// stored within a single line and would split when read again.
bool Profile::Set(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  const std::u16string_view key_name = Trim(key);
  size_t start = FindSection(section);
  if (start == npos) {
    lines_.push_back(ParseLine(u"[" + std::u16string(Trim(section)) + u"]"));
    lines_.push_back(ParseLine(std::u16string(key_name) + u"=" + std::u16string(value)));
    return true;
  }
  if (const size_t at = FindKey(start, key); at != npos) {
    // The stored spelling of the key stays.
    std::u16string raw = lines_[at].name + u"=" + std::u16string(value);
    // Compares the whole raw line, so setting an equal value still counts as a change when the
    // stored line had blanks around the equals sign.
    if (raw == lines_[at].raw) return false;
    lines_[at] = ParseLine(std::move(raw));
    return true;
  }
  // A new key goes after the section's last entry, before blank lines that
  // separate it from the next section.
  size_t insert = start + 1;
  // With a header at 1, an entry at 2, a blank line at 3 and the next header at 4, the new key
  // goes in at 3. A section without entries gets it right below its header.
  for (size_t i = start + 1, end = SectionEnd(start); i < end; ++i)
    if (lines_[i].kind == Kind::kKey || lines_[i].kind == Kind::kOther) insert = i + 1;
  lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(insert),
                ParseLine(std::u16string(key_name) + u"=" + std::u16string(value)));
  return true;
}

bool Profile::DeleteKey(std::u16string_view section, std::u16string_view key) {
  const size_t start = FindSection(section);
  if (start == npos) return false;
  const size_t at = FindKey(start, key);
  if (at == npos) return false;
  // Only the first match is removed; a later line with the same key stays and is found by the next
  // lookup.
  lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(at));
  return true;
}

bool Profile::DeleteSection(std::u16string_view section) {
  bool changed = false;
  // Searches again after each erase because the indices have shifted. Unlike the lookups, this
  // reaches repeated sections too; each pass removes a header, so the loop ends.
  for (size_t start = FindSection(section); start != npos; start = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(start),
                 lines_.begin() + static_cast<ptrdiff_t>(SectionEnd(start)));
    changed = true;
  }
  return changed;
}

}  // namespace velwin::ini
