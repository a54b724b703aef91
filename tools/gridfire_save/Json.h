#pragma once
// The save inspector's JSON: a strict reader (a real JSON library underneath: duplicate keys, leading
// zeros and invalid UTF-8 are refused) into a small value tree, and the string writer of decode.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gf::json {

struct Member;

struct Value {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  bool isInteger = false;  // written without fraction or exponent
  int64_t integer = 0;
  std::string string;
  std::vector<Value> array;
  std::vector<Member> object;  // in document order
};

// A named member rather than a std::pair: a pair of a still-incomplete Value does not compile with clang.
struct Member {
  std::string key;
  Value value;
};

// Arrays and objects nested deeper than this are refused: the value tree is built and freed by
// recursion, so a hostile text would otherwise exhaust the stack. A save record nests 4 deep.
constexpr size_t k_maxDepth = 64;

// Parses the whole text as one value; false with a message (and the byte offset) on a syntax error,
// a number beyond double range or nesting beyond k_maxDepth.
bool Parse(const std::string& text, Value& out, std::string& error);

// `text` as a JSON string literal, quotes included (UTF-8 passes through).
std::string Quote(const std::string& text);

}  // namespace gf::json
