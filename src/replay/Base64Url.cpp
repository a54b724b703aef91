/*
 * Converts bytes to unpadded base64url text and back. The decoder refuses padding, foreign
 * characters, impossible lengths and nonzero leftover bits, so each byte sequence has exactly one
 * accepted text.
 */
#include "replay/Base64Url.h"

namespace gf::Base64Url {
namespace {

constexpr char k_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Must mirror the positions in k_ALPHABET; -1 marks a character outside it, '=' included.
int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

}  // namespace

std::string Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // The exact length, rounded up: 1, 2 or 3 bytes give 2, 3 or 4 characters.
  out.reserve((bytes.size() * 4 + 2) / 3);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += k_ALPHABET[(v >> shift) & 63];
  }
  const size_t left = bytes.size() - i;
  if (left == 1) {
    // The missing low bits are zero: the byte 255 becomes values 63 and 48, "_w".
    const uint32_t v = uint32_t{bytes[i]} << 16;
    out += k_ALPHABET[(v >> 18) & 63];
    out += k_ALPHABET[(v >> 12) & 63];
  } else if (left == 2) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out += k_ALPHABET[(v >> 18) & 63];
    out += k_ALPHABET[(v >> 12) & 63];
    out += k_ALPHABET[(v >> 6) & 63];
  }
  return out;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string& error) {
  // A lone last character carries 6 bits, too few for a byte.
  if (text.size() % 4 == 1) {
    error = "the replay's text has a length no encoding gives (" + std::to_string(text.size()) + " characters)";
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int v = ValueOf(text[i]);
    if (v < 0) {
      error = "the replay's text has a character that is not base64url at position " + std::to_string(i + 1);
      return std::nullopt;
    }
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count));
      // Drops the bits already written, so that after the loop only unused ones remain.
      bits &= (1u << count) - 1;
    }
  }
  // "_x" leaves 0001 after its byte and is refused, while "_w" leaves zeros.
  if (bits != 0) {
    error = "the replay's text ends in stray bits";
    return std::nullopt;
  }
  return out;
}

}  // namespace gf::Base64Url
