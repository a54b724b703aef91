#pragma once
// Base64Url: bytes as the URL- and file-safe base64 alphabet (A–Z a–z 0–9 - _), without padding,
// so they can stand in an address's fragment as they are.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gf::Base64Url {

std::string Encode(std::span<const uint8_t> bytes);

// The bytes of `text`; nothing, with why in `error`, for a character outside the alphabet (padding
// included), a length no encoding has, or stray bits in the last character (one spelling per
// byte string).
std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string& error);

}  // namespace gf::Base64Url
