#pragma once
// MatchRecordFile: a MatchRecord as the bytes of a replay file (FlatBuffers, schema
// MatchRecord.fbs, identifier "GFRP") and back.
//
// Reading trusts nothing: a buffer past k_MAX_BYTES, without the identifier, failing the verifier,
// of another format version, from another simulation version, or holding values a match cannot
// have (board, participants, steps out of range or out of order) is refused with the reason in
// words. A refused buffer never yields a record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replay/MatchRecord.h"

namespace gf::MatchRecordFile {

constexpr const char* k_IDENTIFIER = "GFRP";
// Real files stay far below this (a 90 s match is about a kilobyte); anything larger is not ours.
constexpr size_t k_MAX_BYTES = 64 * 1024;
// Participant names longer than this many bytes are refused.
constexpr size_t k_MAX_NAME_BYTES = 128;
// The themes a match may be drawn in.
constexpr int32_t k_MAX_THEME = 9;
// The last step a match can run.
constexpr int32_t k_MAX_STEP = GameState::k_TIME_LIMIT + 1;

// The file's bytes; empty for a record Validate refuses (no file is ever written that cannot be read).
std::vector<uint8_t> Encode(const MatchRecord& record);

enum class Refusal { NONE, DAMAGED, OTHER_FORMAT, OTHER_SIMULATION };
struct Decoded {
  std::optional<MatchRecord> record;
  Refusal refusal = Refusal::NONE;
  std::string error;  // why it was refused, for the player or the command line
};
// The record in `bytes`, or the reason it cannot be played (see the banner).
Decoded Decode(std::span<const uint8_t> bytes);

// Why `record` could not be stored or played back (same checks as Decode's), or "" when it is sound.
std::string Validate(const MatchRecord& record);

}  // namespace gf::MatchRecordFile
