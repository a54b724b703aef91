#include "Json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/Utf8.h"

namespace gf::json {
namespace {

class Parser {
 public:
  explicit Parser(const std::string& text) : m_text(text) {}

  bool Document(Value& out, std::string& error) {
    SkipSpace();
    if (!ParseValue(out, 0)) {
      error = m_error + " at byte " + std::to_string(m_at);
      return false;
    }
    SkipSpace();
    if (m_at != m_text.size()) {
      error = "trailing text at byte " + std::to_string(m_at);
      return false;
    }
    return true;
  }

 private:
  static constexpr int k_maxDepth = 64;

  bool Fail(const char* message) {
    m_error = message;
    return false;
  }
  void SkipSpace() {
    while (m_at < m_text.size() &&
           (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
      ++m_at;
  }
  bool Literal(const char* word) {
    const std::string w(word);
    if (m_text.compare(m_at, w.size(), w) != 0) return Fail("unknown literal");
    m_at += w.size();
    return true;
  }

  bool ParseValue(Value& out, int depth) {
    if (depth > k_maxDepth) return Fail("nested too deeply");
    if (m_at >= m_text.size()) return Fail("unexpected end");
    const char c = m_text[m_at];
    if (c == '{') return ParseObject(out, depth);
    if (c == '[') return ParseArray(out, depth);
    if (c == '"') {
      out.type = Value::Type::String;
      return ParseString(out.string);
    }
    if (c == 't') {
      out.type = Value::Type::Bool;
      out.boolean = true;
      return Literal("true");
    }
    if (c == 'f') {
      out.type = Value::Type::Bool;
      return Literal("false");
    }
    if (c == 'n') {
      out.type = Value::Type::Null;
      return Literal("null");
    }
    return ParseNumber(out);
  }

  bool ParseObject(Value& out, int depth) {
    out.type = Value::Type::Object;
    ++m_at;
    SkipSpace();
    if (m_at < m_text.size() && m_text[m_at] == '}') {
      ++m_at;
      return true;
    }
    while (true) {
      SkipSpace();
      if (m_at >= m_text.size() || m_text[m_at] != '"') return Fail("expected a key");
      std::string key;
      if (!ParseString(key)) return false;
      SkipSpace();
      if (m_at >= m_text.size() || m_text[m_at] != ':') return Fail("expected ':'");
      ++m_at;
      SkipSpace();
      Value value;
      if (!ParseValue(value, depth + 1)) return false;
      out.object.emplace_back(std::move(key), std::move(value));
      SkipSpace();
      if (m_at < m_text.size() && m_text[m_at] == ',') {
        ++m_at;
        continue;
      }
      if (m_at < m_text.size() && m_text[m_at] == '}') {
        ++m_at;
        return true;
      }
      return Fail("expected ',' or '}'");
    }
  }

  bool ParseArray(Value& out, int depth) {
    out.type = Value::Type::Array;
    ++m_at;
    SkipSpace();
    if (m_at < m_text.size() && m_text[m_at] == ']') {
      ++m_at;
      return true;
    }
    while (true) {
      SkipSpace();
      Value value;
      if (!ParseValue(value, depth + 1)) return false;
      out.array.push_back(std::move(value));
      SkipSpace();
      if (m_at < m_text.size() && m_text[m_at] == ',') {
        ++m_at;
        continue;
      }
      if (m_at < m_text.size() && m_text[m_at] == ']') {
        ++m_at;
        return true;
      }
      return Fail("expected ',' or ']'");
    }
  }

  bool Hex4(uint32_t& out) {
    if (m_at + 4 > m_text.size()) return Fail("short \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = m_text[m_at++];
      out <<= 4;
      if (h >= '0' && h <= '9') {
        out |= static_cast<uint32_t>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        out |= static_cast<uint32_t>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        out |= static_cast<uint32_t>(h - 'A' + 10);
      } else {
        return Fail("bad \\u escape");
      }
    }
    return true;
  }

  bool ParseString(std::string& out) {
    ++m_at;  // opening quote
    while (m_at < m_text.size()) {
      const char c = m_text[m_at++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (m_at >= m_text.size()) break;
      const char e = m_text[m_at++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t cp;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00) {
            uint32_t low;
            if (m_text.compare(m_at, 2, "\\u") != 0) return Fail("lone surrogate");
            m_at += 2;
            if (!Hex4(low) || low < 0xDC00 || low >= 0xE000) return Fail("lone surrogate");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            return Fail("lone surrogate");
          }
          AppendUtf8(out, cp);
          break;
        }
        default: return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }

  bool ParseNumber(Value& out) {
    const size_t start = m_at;
    if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
    auto digits = [&] {
      const size_t from = m_at;
      while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
      return m_at > from;
    };
    if (!digits()) return Fail("expected a value");
    bool integer = true;
    if (m_at < m_text.size() && m_text[m_at] == '.') {
      ++m_at;
      integer = false;
      if (!digits()) return Fail("bad number");
    }
    if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
      ++m_at;
      integer = false;
      if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
      if (!digits()) return Fail("bad number");
    }
    const std::string text = m_text.substr(start, m_at - start);
    out.type = Value::Type::Number;
    out.number = std::strtod(text.c_str(), nullptr);
    out.isInteger = integer;
    if (integer) {
      errno = 0;
      out.integer = std::strtoll(text.c_str(), nullptr, 10);
      if (errno == ERANGE) out.isInteger = false;
    }
    return true;
  }

  const std::string& m_text;
  size_t m_at = 0;
  std::string m_error;
};

}  // namespace

bool Parse(const std::string& text, Value& out, std::string& error) {
  out = Value{};
  return Parser(text).Document(out, error);
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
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
