#pragma once
// ByteCompression: a small LZ77 byte codec for putting a replay file into a link.
//
// Layout: the original size as an unsigned LEB128 number, then tokens until that many bytes are
// out. A token byte below 0x80 is a run of (byte + 1) literal bytes that follow it; from 0x80 up
// it copies (byte - 0x80 + 3) bytes from an offset back in the output, the offset (1 …) following
// as LEB128. Compression is greedy over hash chains and deterministic: the same bytes always give
// the same output.
//
// Expanding trusts nothing: a declared size past the caller's limit, an offset before the start,
// a token past the declared end, a cut-off stream or bytes after the end are refused with the
// reason in words, never read or written out of bounds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gf::ByteCompression {

std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);

// The original bytes, at most `maxBytes` of them; nothing, with why in `error`, for a stream that
// is not a sound one.
std::optional<std::vector<uint8_t>> Expand(std::span<const uint8_t> packed, size_t maxBytes, std::string& error);

}  // namespace gf::ByteCompression
