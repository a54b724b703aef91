#pragma once
// The save inspector's JSON: a strict reader (a real JSON library underneath: duplicate keys, leading
// zeros and invalid UTF-8 are refused) into a small value tree, and the string writer of decode.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gf::json {

struct Value {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  bool isInteger = false;  // written without fraction or exponent
  int64_t integer = 0;
  std::string string;
  std::vector<Value> array;
  std::vector<std::pair<std::string, Value>> object;  // in document order
};

// Parses the whole text as one value; false with a message (and the byte offset) on a syntax error.
bool Parse(const std::string& text, Value& out, std::string& error);

// `text` as a JSON string literal, quotes included (UTF-8 passes through).
std::string Quote(const std::string& text);

}  // namespace gf::json
