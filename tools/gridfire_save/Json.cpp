#include "Json.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace gf::json {
namespace {

using Document = nlohmann::ordered_json;

// Thrown from the parse callback to stop at the first array or object nested too deep.
struct TooDeep {};

Value Convert(const Document& in) {
  Value out;
  switch (in.type()) {
    case Document::value_t::null: break;
    case Document::value_t::boolean:
      out.type = Value::Type::Bool;
      out.boolean = in.get<bool>();
      break;
    case Document::value_t::number_integer:
    case Document::value_t::number_unsigned:
      out.type = Value::Type::Number;
      out.isInteger = in.is_number_integer() || in.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX);
      out.integer = in.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(in.get<uint64_t>(), INT64_MAX))
                                            : in.get<int64_t>();
      out.number = in.get<double>();
      break;
    case Document::value_t::number_float:
      out.type = Value::Type::Number;
      out.number = in.get<double>();
      break;
    case Document::value_t::string:
      out.type = Value::Type::String;
      out.string = in.get<std::string>();
      break;
    case Document::value_t::array:
      out.type = Value::Type::Array;
      for (const auto& item : in) out.array.push_back(Convert(item));
      break;
    case Document::value_t::object:
      out.type = Value::Type::Object;
      for (const auto& [key, item] : in.items()) out.object.push_back({key, Convert(item)});
      break;
    default: break;  // binary and discarded values do not come out of the text parser
  }
  return out;
}

}  // namespace

bool Parse(const std::string& text, Value& out, std::string& error) {
  // The library keeps the last of two equal keys; a record with both is refused instead.
  std::vector<std::set<std::string>> keysByDepth;
  std::string duplicate;
  const auto watch = [&](int depth, nlohmann::detail::parse_event_t event, Document& parsed) {
    using Event = nlohmann::detail::parse_event_t;
    const auto level = static_cast<size_t>(depth);
    // The depth of a starting container counts the ones around it: the outermost is at 0.
    if ((event == Event::object_start || event == Event::array_start) && level >= k_maxDepth) throw TooDeep{};
    if (event == Event::object_start) {
      if (keysByDepth.size() <= level) keysByDepth.resize(level + 1);
      keysByDepth[level].clear();
    } else if (event == Event::key && duplicate.empty()) {
      const size_t owner = level == 0 ? 0 : level - 1;
      if (keysByDepth.size() <= owner) keysByDepth.resize(owner + 1);
      if (!keysByDepth[owner].insert(parsed.get<std::string>()).second) duplicate = parsed.get<std::string>();
    }
    return true;
  };
  try {
    const Document document = Document::parse(text, watch, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    if (!duplicate.empty()) {
      error = "duplicate key \"" + duplicate + "\"";
      return false;
    }
    out = Convert(document);
    return true;
  } catch (const TooDeep&) {
    error = "nested deeper than " + std::to_string(k_maxDepth) + " arrays or objects";
    return false;
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors, and numbers the text holds but a double cannot (1e400).
    error = e.what();
    return false;
  }
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Plain char may be signed. Without the cast, UTF-8 bytes from 0x80 up could be negative and
    // be taken for control characters; as it is they are copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20) {
      static const char k_hex[] = "0123456789abcdef";
      out += "\\u00";
      out += k_hex[u >> 4];
      out += k_hex[u & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace gf::json
