#pragma once
// JSON Lines output of gridfire-sim: no spaces anywhere, keys in the order they are added,
// integers in decimal (enums and booleans as their integer value).
//
//   JsonLine line;
//   line.Int("board", 0).Array("data", shape.m_data);
//   std::fputs(line.Finish().c_str(), stdout);  // {"board":0,"data":[1,0,...]}\n
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace gf::json {

// Appends an integer, an enum (as its underlying value) or a bool (as 0 or 1).
template <typename T>
void AppendInt(std::string& out, T value) {
  if constexpr (std::is_enum_v<T>) {
    AppendInt(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? '1' : '0';
  } else {
    static_assert(std::is_integral_v<T>, "AppendInt takes integers, enums and bools");
    // Wider than any integral type, so char-sized values print as numbers.
    if constexpr (std::is_signed_v<T>) {
      out += std::to_string(static_cast<long long>(value));
    } else {
      out += std::to_string(static_cast<unsigned long long>(value));
    }
  }
}

// Appends [a,b,...] for any range of values AppendInt accepts; [] when empty.
template <typename Range>
void AppendIntArray(std::string& out, const Range& values) {
  out += '[';
  bool first = true;
  for (const auto& v : values) {
    if (!first) out += ',';
    first = false;
    AppendInt(out, v);
  }
  out += ']';
}

// One object on one line. Keys are written as given (they must need no escaping).
class JsonLine {
 public:
  JsonLine() : m_text("{") {}

  template <typename T>
  JsonLine& Int(std::string_view key, T value) {
    Key(key);
    AppendInt(m_text, value);
    return *this;
  }
  template <typename Range>
  JsonLine& Array(std::string_view key, const Range& values) {
    Key(key);
    AppendIntArray(m_text, values);
    return *this;
  }
  // A value already written as JSON (a nested array or object).
  JsonLine& Raw(std::string_view key, std::string_view json) {
    Key(key);
    m_text += json;
    return *this;
  }
  // The closed object and its newline.
  std::string Finish() {
    m_text += "}\n";
    return std::move(m_text);
  }

 private:
  void Key(std::string_view key) {
    if (m_text.size() > 1) m_text += ',';
    m_text += '"';
    m_text += key;
    m_text += "\":";
  }
  std::string m_text;
};

}  // namespace gf::json
