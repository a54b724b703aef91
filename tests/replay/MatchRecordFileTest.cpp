/*
 * Puts match records through Encode and Decode and checks what comes back. Sample() builds one
 * valid record, and most tests change a copy of it or its encoded bytes. Encode writes a record as
 * it stands, without refusing bad values or foreign versions, which lets the tests produce files
 * that Decode has to refuse. A refused file gives no record but an error text, and its Refusal
 * separates another version from damage.
 */
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "replay/MatchRecordFile.h"
#include "sim/SimulationVersion.h"

namespace gf {
namespace {

using Input = GameState::Input;
namespace File = MatchRecordFile;

// Has to stay valid under File::Validate, since the refusal tests start from it. The three numbers
// of a participant differ from each other, so a swapped pair would show in the round trip.
MatchRecord Sample() {
  MatchRecord r;
  r.simulationVersion = k_SIMULATION_VERSION;
  r.seed = -123456789;
  r.board = 3;
  r.theme = 2;
  r.difficulty = 4;
  for (int i = 0; i < 12; ++i) r.participants.push_back({"Player " + std::to_string(i) + (i == 3 ? " ÄÖ" : ""), i + 1, 12 - i, 30 + i});
  r.firstStartedStep = 2;
  // Single inputs and runs of one input on consecutive steps, as a held shot gives them.
  for (int s : {2, 3, 4, 90, 91, 400, 5400}) r.inputs.push_back({s, s == 91 ? Input::SHOOT : Input::AUTOSHOOT});
  // Index 3 lies between steps 4 and 90, which keeps the inputs in order of their steps.
  r.inputs.insert(r.inputs.begin() + 3, {50, Input::LEFT});
  // The unsigned product wraps modulo 2^64, so the hashes use the upper bits as well. The
  // checkpoint at 5401 then follows off the 300-step grid.
  for (int s = 300; s <= 5400; s += 300) r.checkpoints.push_back({s, 0x9E3779B97F4A7C15ull * s});
  r.checkpoints.push_back({5401, 42});
  r.playedAt = 1798675200;
  r.place = 2;
  r.kills = 3;
  r.dailyDay = 20818;
  return r;
}

TEST(MatchRecordFile, RoundTripsEveryField) {
  const MatchRecord r = Sample();
  const std::vector<uint8_t> bytes = File::Encode(r);
  const File::Decoded d = File::Decode(bytes);
  ASSERT_TRUE(d.record) << d.error;
  EXPECT_EQ(*d.record, r);
  EXPECT_EQ(d.refusal, File::Refusal::NONE);
  EXPECT_EQ(std::memcmp(bytes.data() + 8, File::k_IDENTIFIER, 4), 0);
  // Twelve participants, a few hundred inputs and the checkpoints of 90 s stay small.
  MatchRecord busy = r;
  busy.inputs.clear();
  // Every 19th step from 7 on gives 284 inputs. 1 + s % 6 runs through the values 1 to 6 and so
  // avoids NONE, which would be refused.
  for (int s = 7; s < 5400; s += 19) busy.inputs.push_back({s, static_cast<Input>(1 + s % 6)});
  EXPECT_LT(File::Encode(busy).size(), 2048u) << busy.inputs.size() << " inputs";
}

// The match's result was added to the layout later: a file from before reads as one of unknown
// result, and a record without a result is written byte for byte as before.
TEST(MatchRecordFile, AFileFromBeforeTheResultReadsAsAnUnknownResult) {
  const char* source = std::getenv("GRIDFIRE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/tools/gridfire_save/replay_corpus/autoplay.gfr", std::ios::binary);
  const std::vector<uint8_t> old{std::istreambuf_iterator<char>(in), {}};
  const File::Decoded d = File::Decode(old);
  // A corpus file that couldn't be opened leaves `old` empty, and an empty buffer is refused, so
  // the test stops here.
  ASSERT_TRUE(d.record) << d.error;
  EXPECT_EQ(d.record->place, 0);
  EXPECT_EQ(d.record->kills, 0);
  EXPECT_EQ(d.record->dailyDay, 0);
  EXPECT_EQ(File::Encode(*d.record), old);
}

TEST(MatchRecordFile, AnotherVersionIsRefusedWithItsReason) {
  struct Case {
    uint32_t format, simulation;
    File::Refusal refusal;
    const char* says;
  };
  // Each case raises just one of the two versions and leaves the other current, so the refusal can
  // be tied to that one.
  for (const Case& c : {Case{MatchRecord::k_FORMAT_VERSION, k_SIMULATION_VERSION + 1, File::Refusal::OTHER_SIMULATION,
                             "simulation version"},
                        Case{MatchRecord::k_FORMAT_VERSION + 1, k_SIMULATION_VERSION, File::Refusal::OTHER_FORMAT,
                             "format version"}}) {
    MatchRecord r = Sample();
    r.formatVersion = c.format;
    r.simulationVersion = c.simulation;
    const File::Decoded d = File::Decode(File::Encode(r));
    EXPECT_FALSE(d.record);
    EXPECT_EQ(d.refusal, c.refusal);
    EXPECT_NE(d.error.find(c.says), std::string::npos) << d.error;
  }
}

// Values a match cannot have are refused, whether a writer or a file brings them.
TEST(MatchRecordFile, ImpossibleValuesAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(MatchRecord&);
  };
  // Each entry breaks one rule of a fresh Sample(). With twelve participants a place of 13 is out
  // of range; theme 0 and difficulty 6 lie just outside theirs; the byte C3 opens a two-byte UTF-8
  // character that "(" cannot finish.
  const Case cases[] = {
      {"board", [](MatchRecord& r) { r.board = GameBoardShape::k_BOARD_COUNT; }},
      {"theme", [](MatchRecord& r) { r.theme = 0; }},
      {"difficulty", [](MatchRecord& r) { r.difficulty = 6; }},
      {"no participant", [](MatchRecord& r) { r.participants.clear(); }},
      {"long name", [](MatchRecord& r) { r.participants[1].name.assign(File::k_MAX_NAME_BYTES + 1, 'x'); }},
      {"bad UTF-8", [](MatchRecord& r) { r.participants[1].name = "\xC3("; }},
      {"negative skin", [](MatchRecord& r) { r.participants[2].skin = -1; }},
      {"input NONE", [](MatchRecord& r) { r.inputs[1].input = Input::NONE; }},
      {"input past AUTOSHOOT", [](MatchRecord& r) { r.inputs[1].input = static_cast<Input>(7); }},
      {"inputs out of order", [](MatchRecord& r) { std::swap(r.inputs[0], r.inputs[3]); }},
      {"input after the end", [](MatchRecord& r) { r.inputs.push_back({r.LastStep() + 1, Input::UP}); }},
      {"no checkpoint", [](MatchRecord& r) { r.checkpoints.clear(); }},
      {"checkpoints out of order", [](MatchRecord& r) { std::swap(r.checkpoints[0], r.checkpoints[1]); }},
      {"checkpoint past the time limit", [](MatchRecord& r) { r.checkpoints.back().step = File::k_MAX_STEP + 1; }},
      {"place past the participants", [](MatchRecord& r) { r.place = r.PlayerCount() + 1; }},
      {"negative kills", [](MatchRecord& r) { r.kills = -1; }},
      {"negative daily day", [](MatchRecord& r) { r.dailyDay = -5; }},
  };
  for (const Case& c : cases) {
    MatchRecord r = Sample();
    c.spoil(r);
    EXPECT_FALSE(File::Validate(r).empty()) << c.what;
    const File::Decoded d = File::Decode(File::Encode(r));
    EXPECT_FALSE(d.record) << c.what;
    EXPECT_EQ(d.refusal, File::Refusal::DAMAGED) << c.what;
    EXPECT_FALSE(d.error.empty()) << c.what;
  }
  // The unspoiled sample passes, which shows that the refusals above come from the spoiling alone.
  EXPECT_EQ(File::Validate(Sample()), "");
}

// Every cut and every flipped byte of a real file is refused or read as some sound record; none
// crashes (the sanitizer build checks the reads).
TEST(MatchRecordFile, DamagedTruncatedAndOversizedFilesAreRefused) {
  const std::vector<uint8_t> bytes = File::Encode(Sample());
  for (size_t n = 0; n < bytes.size(); ++n) {
    const File::Decoded d = File::Decode(std::span(bytes.data(), n));
    EXPECT_FALSE(d.record) << "cut at " << n;
    EXPECT_FALSE(d.error.empty());
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The lowest bit, the highest bit and all eight bits of the byte in turn.
    for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
      std::vector<uint8_t> damaged = bytes;
      damaged[i] ^= flip;
      const File::Decoded d = File::Decode(damaged);
      // A flip inside a hash, for example, can still leave a possible record, so decoding may
      // succeed, but whatever it returns has to pass Validate.
      if (d.record) EXPECT_EQ(File::Validate(*d.record), "") << "byte " << i;
      else EXPECT_FALSE(d.error.empty());
    }
  }
  std::vector<uint8_t> big = bytes;
  // The file's own bytes are still intact at the front, and the size is one byte over the limit.
  big.resize(File::k_MAX_BYTES + 1);
  EXPECT_NE(File::Decode(big).error.find("more than a replay"), std::string::npos);
  // Long enough to reach the identifier's place: bytes 8 to 11 read "play" here.
  const std::string text = "not a replay at all";
  EXPECT_NE(File::Decode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())).error.find("identifier"),
            std::string::npos);
}

}  // namespace
}  // namespace gf
