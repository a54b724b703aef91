/*
 * Packs a MatchRecord into a size-prefixed FlatBuffer and rebuilds one from bytes. Validate holds
 * the rules both directions share: Encode gives nothing for a record that breaks them, and Decode
 * puts the rebuilt record through it last. Before that, Decode works from the outside in: size,
 * identifier, length prefix and verifier, then the versions, then the lists, whose lengths are
 * bounded before they are copied. Inputs are stored as 16-bit words, which Encode makes from runs
 * of equal inputs and Decode spreads out into one event per step again.
 */
#include "replay/MatchRecordFile.h"

#include <algorithm>

#include "core/Utf8.h"
#include "replay/MatchRecord_generated.h"
#include "sim/SimulationVersion.h"

namespace gf::MatchRecordFile {

namespace fb = ReplayStorage;
using Input = GameState::Input;

namespace {

// Bounds the bullet as well as the skin and the rank.
constexpr int32_t k_MAX_SKIN_OR_RANK = 1000;
// An input word's 13 high bits: a gap or a repeat count; its low 3 bits: the input, or k_REPEAT.
constexpr int32_t k_MAX_WORD = (1 << 13) - 1;
// Must stay clear of every input Validate accepts, or that input's word would be read as a repeat.
constexpr int k_REPEAT = 7;
// The first gap counts from step 0, so an input at the very last step needs a gap of k_MAX_STEP.
static_assert(k_MAX_STEP <= k_MAX_WORD, "a gap must fit its word");
// One for each full 300 steps, one after the last step and one to spare.
constexpr size_t k_MAX_CHECKPOINTS = k_MAX_STEP / MatchRecord::k_CHECKPOINT_STEPS + 2;
// Days since 1970 up to the year 9999.
constexpr int64_t k_MAX_DAY = 2932896;

// Empty when the value is in range, both ends included; otherwise the complaint. Validate passes
// the first non-empty one on.
std::string Range(const char* what, int64_t value, int64_t lo, int64_t hi) {
  if (value >= lo && value <= hi) return {};
  return std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(lo) + " … " +
         std::to_string(hi);
}

// Runs of one input on consecutive steps, as the file keeps them.
struct Run {
  int32_t start, length;
  Input input;
};
// Needs ascending steps. One input at steps 5, 6 and 7 becomes a run with start 5 and length 3; a
// skipped step or another input starts a new run.
std::vector<Run> Runs(const std::vector<MatchRecord::InputEvent>& events) {
  std::vector<Run> runs;
  for (const MatchRecord::InputEvent& e : events) {
    if (!runs.empty() && runs.back().input == e.input && runs.back().start + runs.back().length == e.step) {
      ++runs.back().length;
    } else {
      runs.push_back({e.step, 1, e.input});
    }
  }
  return runs;
}

}  // namespace

// Stops at the first broken rule. Encode narrows several of these values to 8 bits without a check
// of its own, so widening a range here means looking at those casts too.
std::string Validate(const MatchRecord& r) {
  std::string why;
  if (!(why = Range("the board", r.board, 0, GameBoardShape::k_BOARD_COUNT - 1)).empty()) return why;
  if (!(why = Range("the theme", r.theme, 1, k_MAX_THEME)).empty()) return why;
  if (!(why = Range("the difficulty", r.difficulty, 0, 5)).empty()) return why;
  if (!(why = Range("the participant count", r.PlayerCount(), 1, GameState::k_MAX_PLAYER_NUMBER)).empty()) return why;
  if (!(why = Range("the first started step", r.firstStartedStep, 0, k_MAX_STEP)).empty()) return why;
  for (const MatchRecord::Participant& p : r.participants) {
    if (p.name.size() > k_MAX_NAME_BYTES) return "a participant's name is longer than " + std::to_string(k_MAX_NAME_BYTES) + " bytes";
    if (!IsValidUtf8(p.name)) return "a participant's name is not valid UTF-8";
    for (int32_t v : {p.skin, p.bullet, p.rank})
      if (!(why = Range("a participant's skin, bullet or rank", v, 0, k_MAX_SKIN_OR_RANK)).empty()) return why;
  }
  int32_t last = 0;
  for (const MatchRecord::InputEvent& e : r.inputs) {
    // Since last starts at 0, this refuses zero and negative steps as well as repeated ones.
    if (e.step <= last) return "input steps are not ascending at step " + std::to_string(e.step);
    if (e.step > k_MAX_STEP) return Range("an input step", e.step, 1, k_MAX_STEP);
    if (e.input == Input::NONE || static_cast<int>(e.input) > static_cast<int>(Input::AUTOSHOOT))
      return "an input at step " + std::to_string(e.step) + " is not a move";
    last = e.step;
  }
  // LastStep takes the match's length from the last checkpoint, and ReplayMatch plays up to there.
  if (r.checkpoints.empty()) return "there is no checkpoint";
  if (r.checkpoints.size() > k_MAX_CHECKPOINTS) return "there are more checkpoints than steps allow";
  last = 0;
  for (const MatchRecord::Checkpoint& c : r.checkpoints) {
    if (c.step <= last) return "checkpoint steps are not ascending at step " + std::to_string(c.step);
    if (c.step > k_MAX_STEP) return Range("a checkpoint step", c.step, 1, k_MAX_STEP);
    last = c.step;
  }
  if (!(why = Range("the place", r.place, 0, r.PlayerCount())).empty()) return why;
  if (!(why = Range("the kills", r.kills, 0, GameState::k_MAX_PLAYER_NUMBER)).empty()) return why;
  if (!(why = Range("the daily match's day", r.dailyDay, 0, k_MAX_DAY)).empty()) return why;
  // ReplayMatch stops at LastStep, so a later input would never be played.
  if (!r.inputs.empty() && r.inputs.back().step > r.LastStep())
    return "an input comes after the last checkpoint (step " + std::to_string(r.inputs.back().step) + ")";
  return {};
}

std::vector<uint8_t> Encode(const MatchRecord& r) {
  if (!Validate(r).empty()) return {};
  flatbuffers::FlatBufferBuilder b(1024);
  std::vector<flatbuffers::Offset<fb::ParticipantData>> participants;
  for (const MatchRecord::Participant& p : r.participants)
    participants.push_back(fb::CreateParticipantData(b, b.CreateString(p.name), p.skin, p.bullet, p.rank));
  const auto participantsVec = b.CreateVector(participants);

  std::vector<uint16_t> words;
  int32_t end = 0;  // the last step of the previous run
  for (const Run& run : Runs(r.inputs)) {
    // The gap counts from the previous run's last step, so it is at least 1. With input code 2 at
    // steps 5 to 7 and again at 10, the words are 42 (gap 5), 23 (repeat 2) and 26 (gap 3).
    words.push_back(static_cast<uint16_t>(((run.start - end) << 3) | static_cast<int>(run.input)));
    // The first step is in the word above, so a run of one step gets no repeat word. While
    // k_MAX_STEP fits a word, one repeat word covers the rest of any valid run.
    for (int32_t left = run.length - 1; left > 0; left -= k_MAX_WORD) {
      words.push_back(static_cast<uint16_t>((std::min(left, k_MAX_WORD) << 3) | k_REPEAT));
    }
    // Inclusive: a run of 3 from step 5 ends at 7.
    end = run.start + run.length - 1;
  }
  std::vector<int32_t> steps;
  std::vector<uint64_t> hashes;
  for (const MatchRecord::Checkpoint& c : r.checkpoints) {
    steps.push_back(c.step);
    hashes.push_back(c.hash);
  }
  // FlatBuffers cannot build one object inside another, so strings, participants and vectors are
  // finished before the table's builder starts, which then takes only their offsets.
  const auto inputsVec = b.CreateVector(words);
  const auto stepsVec = b.CreateVector(steps);
  const auto hashesVec = b.CreateVector(hashes);
  fb::MatchRecordDataBuilder m(b);
  m.add_FormatVersion(r.formatVersion);
  m.add_SimulationVersion(r.simulationVersion);
  m.add_Seed(r.seed);
  m.add_Board(static_cast<int8_t>(r.board));
  m.add_Theme(static_cast<int8_t>(r.theme));
  m.add_Difficulty(static_cast<int8_t>(r.difficulty));
  m.add_Participants(participantsVec);
  m.add_LocalSearch(r.localSearch ? 1 : 0);
  m.add_FirstStartedStep(r.firstStartedStep);
  m.add_Inputs(inputsVec);
  m.add_CheckpointSteps(stepsVec);
  m.add_CheckpointHashes(hashesVec);
  m.add_PlayedAt(r.playedAt);
  m.add_Place(static_cast<int8_t>(r.place));
  m.add_Kills(static_cast<int8_t>(r.kills));
  m.add_DailyDay(r.dailyDay);
  fb::FinishSizePrefixedMatchRecordDataBuffer(b, m.Finish());
  // Copied out, because the builder's buffer goes away with it.
  return {b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize()};
}

namespace {

// Leaves the record empty, so a caller can tell a refusal by that alone.
Decoded Refuse(Refusal refusal, std::string why) {
  Decoded d;
  d.refusal = refusal;
  d.error = std::move(why);
  return d;
}

}  // namespace

Decoded Decode(std::span<const uint8_t> bytes) {
  if (bytes.size() > k_MAX_BYTES)
    return Refuse(Refusal::DAMAGED, "the file is " + std::to_string(bytes.size()) + " bytes, more than a replay can be (" +
                                        std::to_string(k_MAX_BYTES) + ")");
  // Twelve bytes are the length prefix, the root offset and the identifier, four each. The
  // identifier test does not know the buffer's length, so the size must be tested first.
  if (bytes.size() < 12 || !flatbuffers::BufferHasIdentifier(bytes.data(), k_IDENTIFIER, true))
    return Refuse(Refusal::DAMAGED, "not a replay file (no \"GFRP\" identifier)");
  // The prefix does not count itself: a file of 100 bytes must say 96.
  if (flatbuffers::GetPrefixedSize(bytes.data()) != bytes.size() - sizeof(flatbuffers::uoffset_t))
    return Refuse(Refusal::DAMAGED, "the replay file is truncated or has bytes after its end");
  // Bounds on depth and table count keep a hostile buffer from making the verifier itself slow.
  flatbuffers::Verifier::Options options;
  options.max_depth = 8;
  // The record is one table and each participant another, so this must stay above the largest
  // participant count.
  options.max_tables = 256;
  flatbuffers::Verifier verifier(bytes.data(), bytes.size(), options);
  if (!fb::VerifySizePrefixedMatchRecordDataBuffer(verifier)) return Refuse(Refusal::DAMAGED, "the replay file is damaged or truncated");
  // The accessors follow offsets without checking them, so no field may be read before the
  // verifier has passed.
  const fb::MatchRecordData& m = *fb::GetSizePrefixedMatchRecordData(bytes.data());
  // Versions come before the values, so that a file of another version is refused as such and not
  // as a damaged one.
  if (m.FormatVersion() != MatchRecord::k_FORMAT_VERSION)
    return Refuse(Refusal::OTHER_FORMAT, "the replay file has format version " + std::to_string(m.FormatVersion()) +
                                             "; this build reads version " + std::to_string(MatchRecord::k_FORMAT_VERSION));
  if (m.SimulationVersion() != k_SIMULATION_VERSION)
    return Refuse(Refusal::OTHER_SIMULATION,
                  "the replay was recorded with simulation version " + std::to_string(m.SimulationVersion()) +
                      " and this build runs version " + std::to_string(k_SIMULATION_VERSION) +
                      "; it would not play the same match, so it is not played");

  MatchRecord r;
  r.formatVersion = m.FormatVersion();
  r.simulationVersion = m.SimulationVersion();
  r.seed = m.Seed();
  r.board = m.Board();
  r.theme = m.Theme();
  r.difficulty = m.Difficulty();
  // The file keeps a number here: only 1 means true, and other values read as false without a
  // refusal.
  r.localSearch = m.LocalSearch() == 1;
  r.firstStartedStep = m.FirstStartedStep();
  r.playedAt = m.PlayedAt();
  r.place = m.Place();
  r.kills = m.Kills();
  r.dailyDay = m.DailyDay();
  // A list that is absent leaves no participants, which Validate refuses by its count.
  if (const auto* ps = m.Participants()) {
    if (ps->size() > static_cast<uint32_t>(GameState::k_MAX_PLAYER_NUMBER))
      return Refuse(Refusal::DAMAGED, "the replay has " + std::to_string(ps->size()) + " participants");
    for (const fb::ParticipantData* p : *ps) {
      if (!p) return Refuse(Refusal::DAMAGED, "a participant record is missing");
      MatchRecord::Participant q;
      if (p->Name()) q.name = p->Name()->str();
      q.skin = p->Skin();
      q.bullet = p->Bullet();
      q.rank = p->Rank();
      r.participants.push_back(std::move(q));
    }
  }
  if (const auto* words = m.Inputs()) {
    // Each word moves on by at least one step, so a sound file cannot have more words than steps.
    if (words->size() > static_cast<uint32_t>(k_MAX_STEP))
      return Refuse(Refusal::DAMAGED, "the replay has more inputs than a match has steps");
    int32_t step = 0;  // the last step given an input
    for (uint16_t word : *words) {
      const int32_t n = word >> 3;
      const int code = word & 7;
      // Also guards the back() below, which needs an earlier input.
      if (code == k_REPEAT && r.inputs.empty()) return Refuse(Refusal::DAMAGED, "the replay repeats an input before the first");
      // A gap word gives one event, n steps on; a repeat word gives n events from the next step.
      // After step 5, a repeat of 2 fills steps 6 and 7.
      const int32_t first = code == k_REPEAT ? step + 1 : step + n;
      const int32_t last = code == k_REPEAT ? step + n : step + n;
      // Tested before the loop below, which keeps the events to at most one per step up to
      // k_MAX_STEP.
      if (n == 0 || last > k_MAX_STEP) return Refuse(Refusal::DAMAGED, "the replay's inputs are out of step");
      // The other codes are cast as they come; Validate refuses those that are not moves.
      const Input input = code == k_REPEAT ? r.inputs.back().input : static_cast<Input>(code);
      for (int32_t s = first; s <= last; ++s) r.inputs.push_back({s, input});
      step = last;
    }
  }
  const auto* steps = m.CheckpointSteps();
  const auto* hashes = m.CheckpointHashes();
  const size_t checkpoints = steps ? steps->size() : 0;
  // An absent list counts as empty. If both are absent they agree here, and Validate then refuses
  // the record for having no checkpoint.
  if ((hashes ? hashes->size() : 0) != checkpoints)
    return Refuse(Refusal::DAMAGED, "the replay's checkpoint lists differ in length");
  if (checkpoints > k_MAX_CHECKPOINTS) return Refuse(Refusal::DAMAGED, "there are more checkpoints than steps allow");
  for (size_t k = 0; k < checkpoints; ++k) {
    // The verifier checks the alignment of a vector's length only: a hostile file may place the
    // 8-byte hashes off their alignment, so they are copied out byte by byte (little endian).
    uint64_t hash = 0;
    const uint8_t* at = hashes->Data() + k * sizeof(uint64_t);
    // Starts at the highest byte, so the result does not depend on the machine's byte order.
    for (int b = 7; b >= 0; --b) hash = (hash << 8) | at[b];
    r.checkpoints.push_back({steps->Get(k), hash});
  }

  // The copying above leaves ranges, names and checkpoint order unchecked; this is where they are
  // tested, before the record is handed out.
  if (std::string why = Validate(r); !why.empty()) return Refuse(Refusal::DAMAGED, "the replay is damaged: " + why);
  Decoded d;
  d.record = std::move(r);
  return d;
}

}  // namespace gf::MatchRecordFile
