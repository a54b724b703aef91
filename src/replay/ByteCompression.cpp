/*
 * Packs a byte string into a token stream and unpacks it again. Compress writes the size, then
 * walks the input once, finding earlier places that start with the same three bytes through two
 * linked tables; bytes with no worthwhile copy wait as literals until a copy or the end flushes
 * them. Expand rebuilds the bytes from its own output so far, and returns them only if the stream
 * stops exactly where the stated size is reached. Both directions share k_MIN_MATCH and the number
 * coding, so a change to either makes existing streams unreadable.
 */
#include "replay/ByteCompression.h"

#include <algorithm>

namespace gf::ByteCompression {
namespace {

constexpr size_t k_MIN_MATCH = 3;
// The low seven bits of a copy token hold the length less 3, so 0xFF stands for 127 + 3 = 130
// bytes.
constexpr size_t k_MAX_MATCH = 0x7F + k_MIN_MATCH;
constexpr size_t k_MAX_LITERALS = 0x80;
constexpr size_t k_WINDOW = 64 * 1024;
constexpr int k_CHAIN_DEPTH = 64;  // candidates looked at per position
constexpr int k_HASH_BITS = 12;
// A LEB128 number of more bytes than this is longer than any size or offset we accept.
constexpr int k_MAX_NUMBER_BYTES = 5;

// Low seven bits first, with the high bit set on all but the last byte: 300 becomes 0xAC 0x02.
void PutNumber(std::vector<uint8_t>& out, size_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(0x80 | (value & 0x7F)));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

// The number at `at` (moved past it), or nothing for a cut-off or overlong one.
std::optional<size_t> TakeNumber(std::span<const uint8_t> in, size_t& at) {
  size_t value = 0;
  for (int i = 0; i < k_MAX_NUMBER_BYTES; ++i) {
    if (at >= in.size()) return std::nullopt;
    const uint8_t byte = in[at++];
    value |= static_cast<size_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) return value;
  }
  return std::nullopt;
}

uint32_t Hash3(const uint8_t* p) {
  const uint32_t v = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
  // The top 12 bits of the product index the 4096 heads. Different triples can share a slot, so
  // Compress still compares the bytes themselves.
  return (v * 2654435761u) >> (32 - k_HASH_BITS);
}

// Compress weighs copies with this: three bytes from 100 back cost 2 and are copied, from 200 back
// they cost 3 and stay literals.
size_t NumberBytes(size_t value) {
  size_t n = 1;
  for (; value >= 0x80; value >>= 7) ++n;
  return n;
}

}  // namespace

std::vector<uint8_t> Compress(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> out;
  PutNumber(out, bytes.size());
  const size_t n = bytes.size();
  // head has the newest position for each hash and previous links a position to the next older
  // one; -1 ends a chain.
  std::vector<int32_t> head(size_t{1} << k_HASH_BITS, -1);
  std::vector<int32_t> previous(n, -1);
  auto insert = [&](size_t at) {
    // The last two positions have no three bytes left to hash.
    if (at + k_MIN_MATCH > n) return;
    const uint32_t h = Hash3(&bytes[at]);
    previous[at] = head[h];
    head[h] = static_cast<int32_t>(at);
  };
  size_t literalStart = 0;
  // Splits what is waiting into runs a token can hold: 300 literals go out as 128, 128 and 44.
  auto flushLiterals = [&](size_t end) {
    while (literalStart < end) {
      const size_t run = std::min(k_MAX_LITERALS, end - literalStart);
      out.push_back(static_cast<uint8_t>(run - 1));
      out.insert(out.end(), bytes.begin() + literalStart, bytes.begin() + literalStart + run);
      literalStart += run;
    }
  };
  size_t at = 0;
  while (at < n) {
    size_t bestLength = 0, bestOffset = 0;
    if (at + k_MIN_MATCH <= n) {
      int32_t candidate = head[Hash3(&bytes[at])];
      const size_t limit = std::min(k_MAX_MATCH, n - at);
      for (int depth = 0; candidate >= 0 && depth < k_CHAIN_DEPTH; ++depth, candidate = previous[candidate]) {
        const size_t from = static_cast<size_t>(candidate);
        // Chains run from near to far, so every later candidate would be too far as well.
        if (at - from > k_WINDOW) break;
        size_t length = 0;
        while (length < limit && bytes[from + length] == bytes[at + length]) ++length;
        // A tie keeps the nearer candidate, whose offset never takes more bytes.
        if (length > bestLength) {
          bestLength = length;
          bestOffset = at - from;
          if (length == limit) break;
        }
      }
    }
    // A copy must cost less than the bytes it stands for.
    if (bestLength >= k_MIN_MATCH && 1 + NumberBytes(bestOffset) < bestLength) {
      flushLiterals(at);
      out.push_back(static_cast<uint8_t>(0x80 + bestLength - k_MIN_MATCH));
      PutNumber(out, bestOffset);
      // Positions inside the copy are entered too, so that later matches can start there.
      for (size_t i = 0; i < bestLength; ++i) insert(at + i);
      at += bestLength;
      literalStart = at;
    } else {
      // Entered only after the search, or the position would find itself at offset 0.
      insert(at);
      ++at;
    }
  }
  flushLiterals(n);
  return out;
}

std::optional<std::vector<uint8_t>> Expand(std::span<const uint8_t> packed, size_t maxBytes, std::string& error) {
  size_t at = 0;
  const std::optional<size_t> size = TakeNumber(packed, at);
  if (!size) {
    error = "the compressed replay has no readable size";
    return std::nullopt;
  }
  // Tested before the reserve below, so a false size cannot claim memory past the caller's limit.
  if (*size > maxBytes) {
    error = "the compressed replay would expand to " + std::to_string(*size) + " bytes, more than the " +
            std::to_string(maxBytes) + " a replay may have";
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  out.reserve(*size);
  while (out.size() < *size) {
    if (at >= packed.size()) {
      error = "the compressed replay is cut off (" + std::to_string(out.size()) + " of " + std::to_string(*size) +
              " bytes)";
      return std::nullopt;
    }
    const uint8_t token = packed[at++];
    if (token < 0x80) {
      const size_t run = size_t{token} + 1;
      // Written as a subtraction because the loop condition keeps it from wrapping.
      if (run > *size - out.size()) {
        error = "the compressed replay runs past its stated size";
        return std::nullopt;
      }
      if (run > packed.size() - at) {
        error = "the compressed replay is cut off inside a run of bytes";
        return std::nullopt;
      }
      out.insert(out.end(), packed.begin() + at, packed.begin() + at + run);
      at += run;
      continue;
    }
    const size_t length = size_t{token} - 0x80 + k_MIN_MATCH;
    const std::optional<size_t> offset = TakeNumber(packed, at);
    if (!offset) {
      error = "the compressed replay is cut off inside a copy";
      return std::nullopt;
    }
    if (*offset == 0 || *offset > out.size()) {
      error = "the compressed replay copies from before its start";
      return std::nullopt;
    }
    if (length > *size - out.size()) {
      error = "the compressed replay runs past its stated size";
      return std::nullopt;
    }
    // Byte by byte: a copy may overlap what it writes (a run of one byte repeated).
    const size_t from = out.size() - *offset;
    // With "ab" written, offset 2 and length 5 append "ababa": from the third byte on, this reads
    // what it has just written.
    for (size_t i = 0; i < length; ++i) out.push_back(out[from + i]);
  }
  // An empty input packs to the single byte 0, which skips the loop and passes here.
  if (at != packed.size()) {
    error = "the compressed replay has " + std::to_string(packed.size() - at) + " bytes after its end";
    return std::nullopt;
  }
  return out;
}

}  // namespace gf::ByteCompression
