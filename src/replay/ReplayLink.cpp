/*
 * Turns a replay file into link text and back. On the way out the file is compressed and then
 * encoded as base64url behind the prefix. On the way in FileOf undoes this in reverse and stops at
 * the first check that fails, leaving the reason in `error`. Open then decodes the record and
 * reports link and file problems through one result type.
 */
#include "replay/ReplayLink.h"

#include "replay/Base64Url.h"
#include "replay/ByteCompression.h"

namespace gf::ReplayLink {
namespace {

// Ours in any layout: "#gfr" and a layout number.
constexpr std::string_view k_FAMILY = "#gfr";

// The result is a view into the caller's characters, not a copy; a text of blanks alone becomes
// empty.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string Fragment(std::span<const uint8_t> file) {
  return std::string(k_FRAGMENT_PREFIX) + Base64Url::Encode(ByteCompression::Compress(file));
}

std::string Link(std::string_view base, std::span<const uint8_t> file) {
  // Without a '#', find gives npos and substr keeps the whole base; "page#old" is cut to "page".
  return std::string(base.substr(0, base.find('#'))) + Fragment(file);
}

std::string LinkOf(std::string_view base, const MatchRecord& record) {
  const std::vector<uint8_t> file = MatchRecordFile::Encode(record);
  return file.empty() ? std::string() : Link(base, file);
}

bool LooksLikeLink(std::string_view text) {
  const size_t hash = text.find(k_FAMILY);
  // The length test must come before the indexing, since the text may end right after the family
  // name. "#gfr2" passes, "#gfr" and "#gfrx" do not.
  return hash != std::string_view::npos && hash + k_FAMILY.size() < text.size() &&
         text[hash + k_FAMILY.size()] >= '0' && text[hash + k_FAMILY.size()] <= '9';
}

std::optional<std::vector<uint8_t>> FileOf(std::string_view text, std::string& error) {
  // Measured before trimming, so surrounding blanks count towards the limit.
  if (text.size() > k_MAX_LINK_CHARS) {
    error = "the link is " + std::to_string(text.size()) + " characters long, more than the " +
            std::to_string(k_MAX_LINK_CHARS) + " a replay link may have";
    return std::nullopt;
  }
  text = Trimmed(text);
  const size_t hash = text.find('#');
  if (hash == std::string_view::npos) {
    error = "the link holds no replay (it has no #… part)";
    return std::nullopt;
  }
  const std::string_view fragment = text.substr(hash);
  if (fragment.substr(0, k_FRAGMENT_PREFIX.size()) != k_FRAGMENT_PREFIX) {
    // "#gfr2.abc" is reported as an unknown layout, "#top" as no replay at all.
    error = LooksLikeLink(fragment) ? "the link's replay is of a layout this game does not know (a newer game made it)"
                                    : "the link holds no replay (its #… part is not one)";
    return std::nullopt;
  }
  std::string why;
  const std::optional<std::vector<uint8_t>> packed = Base64Url::Decode(fragment.substr(k_FRAGMENT_PREFIX.size()), why);
  if (!packed) {
    error = "the link is damaged: " + why;
    return std::nullopt;
  }
  // The size cap is needed because a short packed stream can expand to something far larger than
  // the link.
  std::optional<std::vector<uint8_t>> file = ByteCompression::Expand(*packed, MatchRecordFile::k_MAX_BYTES, why);
  if (!file) {
    error = "the link is damaged: " + why;
    return std::nullopt;
  }
  return file;
}

MatchRecordFile::Decoded Open(std::string_view text) {
  std::string error;
  const std::optional<std::vector<uint8_t>> file = FileOf(text, error);
  if (!file) {
    MatchRecordFile::Decoded refused;
    refused.refusal = MatchRecordFile::Refusal::DAMAGED;
    refused.error = error;
    return refused;
  }
  return MatchRecordFile::Decode(*file);
}

}  // namespace gf::ReplayLink
