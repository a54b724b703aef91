/*
 * Checks that a recorded match survives the trip into a web link and back, and that damaged links
 * are turned down with a reason. A match is recorded headless, encoded to file bytes, compressed,
 * written as base64url text and put behind a fragment prefix; opening a link undoes these stages
 * in reverse. Hand-built byte streams join behind the compressor, so that a single decoding rule
 * can be hit at a time. The recordings are seeded, so repeated runs work on the same matches.
 */
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "replay/Base64Url.h"
#include "replay/ByteCompression.h"
#include "replay/ReplayLink.h"
#include "replay/ReplayTestUtil.h"
#include "sim/SimulationVersion.h"

namespace gf {
namespace {

constexpr const char* k_BASE = "https://play.example/gridfire/";

// The step count is only a cap: a match that ends sooner gives a shorter record. Difficulty is
// fixed at 2, and playedAt is a constant rather than the clock, so the encoded bytes do not change
// from run to run.
MatchRecord Recorded(int32_t seed, int32_t board, int32_t players, int32_t steps) {
  MatchRecord r = test::RecordHeadless(seed, board, players, 2, steps);
  r.simulationVersion = k_SIMULATION_VERSION;
  r.playedAt = 1798675200;
  return r;
}

// Takes bytes already in packed form and does not compress them, so a test can feed the expander a
// stream that Compress would not write.
std::string FragmentOfPacked(const std::vector<uint8_t>& packed) {
  return std::string(ReplayLink::k_FRAGMENT_PREFIX) + Base64Url::Encode(packed);
}

TEST(ReplayLink, RealRecordsTravelWhole) {
  for (const auto& [seed, board, players] : {std::tuple{11, 1, 4}, {-7, 5, 12}, {2026, 0, 8}}) {
    const MatchRecord record = Recorded(seed, board, players, GameState::k_TIME_LIMIT + 1);
    const std::vector<uint8_t> file = MatchRecordFile::Encode(record);
    ASSERT_FALSE(file.empty());
    const std::string link = ReplayLink::LinkOf(k_BASE, record);
    EXPECT_EQ(link, ReplayLink::Link(k_BASE, file));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(link.rfind(std::string(k_BASE) + "#gfr1.", 0), 0u) << link;
    // Only characters an address takes as they are.
    EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.:/#"),
              std::string::npos);
    std::string error;
    const auto back = ReplayLink::FileOf(link, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, file);
    // Blanks and a line break around the link, as pasted text often has, must not matter.
    const MatchRecordFile::Decoded opened = ReplayLink::Open("  " + link + "\n");
    ASSERT_TRUE(opened.record) << opened.error;
    EXPECT_EQ(*opened.record, record);
    // The fragment alone and a base that had a fragment of its own.
    EXPECT_TRUE(ReplayLink::Open(ReplayLink::Fragment(file)).record);
    // The old fragment is replaced, while the query in front of it stays.
    EXPECT_EQ(ReplayLink::Link("https://x/?seed=3#old", file), "https://x/?seed=3" + ReplayLink::Fragment(file));
    // Compressed, and deterministic.
    EXPECT_LT(link.size() - std::string(k_BASE).size(), file.size() * 4 / 3) << file.size() << " bytes";
    EXPECT_EQ(ReplayLink::LinkOf(k_BASE, record), link);
    std::printf("  %d players, %d steps: file %zu bytes, link %zu characters\n", players, record.LastStep(),
                file.size(), link.size());
  }
}

TEST(ReplayLink, AnUnstorableRecordHasNoLink) {
  MatchRecord r = Recorded(1, 1, 4, 30);
  // A record that cannot be encoded must give an empty string, not a link to nothing.
  r.board = -1;
  EXPECT_EQ(ReplayLink::LinkOf(k_BASE, r), "");
}

TEST(ByteCompression, ExpandsWhatItCompressed) {
  std::mt19937 random(5);
  std::vector<std::vector<uint8_t>> inputs = {{}, {42}, std::vector<uint8_t>(1000, 0), {1, 2, 3, 1, 2, 3, 1, 2, 3, 4}};
  std::vector<uint8_t> noise(5000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  inputs.push_back(noise);
  std::vector<uint8_t> mixed;
  // Every seventh byte is random and the rest follow a pattern of period 13, so matches keep
  // getting interrupted.
  for (int i = 0; i < 3000; ++i) mixed.push_back(i % 7 == 0 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(i % 13));
  inputs.push_back(mixed);
  // Exactly as long as the limit given to Expand below, so the limit itself must still be
  // accepted.
  inputs.push_back(std::vector<uint8_t>(MatchRecordFile::k_MAX_BYTES, 0xAB));
  for (const std::vector<uint8_t>& in : inputs) {
    const std::vector<uint8_t> packed = ByteCompression::Compress(in);
    std::string error;
    const auto out = ByteCompression::Expand(packed, MatchRecordFile::k_MAX_BYTES, error);
    ASSERT_TRUE(out) << in.size() << " bytes: " << error;
    EXPECT_EQ(*out, in);
    // Incompressible bytes grow by a byte per literal run and the size, no more.
    EXPECT_LE(packed.size(), in.size() + in.size() / 128 + 4);
  }
  EXPECT_LT(ByteCompression::Compress(std::vector<uint8_t>(1000, 0)).size(), 24u);
}

// The cases follow the stages of decoding: prefix, base64url text, size, tokens, file contents. In
// the text stage, a single character carries 6 bits and cannot fill a byte, while AB carries 12,
// of which the last 4 are left over and must be zero but are 0001.
TEST(ReplayLink, MalformedLinksAreRefusedWithTheirReason) {
  const std::vector<uint8_t> file = MatchRecordFile::Encode(Recorded(3, 2, 4, 200));
  struct Case {
    std::string text;
    // A part of the expected message; the full wording is not compared.
    const char* says;
  };
  // A size is stored in groups of seven bits, lowest first: 0x81, 0x80, 0x04 is 1 + 0 + 4 * 16384
  // = 65537, one past the limit. A token below 0x80 announces that many bytes plus one to take as
  // they are, so {1, 0, 7, 9} yields the single byte 7 and leaves 9 over. A token from 0x80 up
  // copies from earlier output, with its distance behind it: after one byte of output, distance 2
  // reaches before the start.
  const std::vector<Case> cases = {
      {"", "no #"},
      {"https://play.example/gridfire/", "no #"},
      {"https://play.example/gridfire/#settings", "not one"},
      {"#gfr", "not one"},
      {"#gfr2.AAAA", "newer game"},
      {"#gfr1.", "no readable size"},
      {"#gfr1.A", "length no encoding"},
      {"#gfr1.AAA=", "not base64url at position 4"},
      {"#gfr1.AA+A", "not base64url at position 3"},
      {"#gfr1.AB", "stray bits"},
      {"#gfr1." + std::string(ReplayLink::k_MAX_LINK_CHARS, 'A'), "more than the 16384"},
      // Sizes: past the file limit, and a number that never ends.
      {FragmentOfPacked({0x81, 0x80, 0x04}), "more than the 65536"},
      {FragmentOfPacked({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), "no readable size"},
      // Tokens: cut off, past the stated size, copying from before the start, trailing bytes.
      {FragmentOfPacked({5}), "cut off (0 of 5"},
      {FragmentOfPacked({5, 4, 1, 2}), "cut off inside a run"},
      {FragmentOfPacked({2, 2, 1, 2, 3}), "past its stated size"},
      {FragmentOfPacked({4, 0, 7, 0x80}), "cut off inside a copy"},
      {FragmentOfPacked({4, 0, 7, 0x80, 0}), "before its start"},
      {FragmentOfPacked({4, 0, 7, 0x80, 2}), "before its start"},
      {FragmentOfPacked({4, 0, 7, 0x81, 1}), "past its stated size"},
      {FragmentOfPacked({1, 0, 7, 9}), "1 bytes after its end"},
      // A sound stream that is not a replay file, and a real file cut short inside.
      {FragmentOfPacked(ByteCompression::Compress(std::vector<uint8_t>(300, 'x'))), ""},
      {FragmentOfPacked(ByteCompression::Compress(std::span(file).first(file.size() - 9))), ""},
  };
  for (const Case& c : cases) {
    const MatchRecordFile::Decoded d = ReplayLink::Open(c.text);
    EXPECT_FALSE(d.record) << c.text.substr(0, 60);
    // The refusal is the same whichever stage fails, even for a fragment of a newer game; only the
    // message tells them apart.
    EXPECT_EQ(d.refusal, MatchRecordFile::Refusal::DAMAGED) << c.text.substr(0, 60);
    EXPECT_NE(d.error.find(c.says), std::string::npos) << c.text.substr(0, 60) << ": " << d.error;
    EXPECT_FALSE(d.error.empty());
  }
}

// A cut must be refused without exception. A changed character may still decode, and then the
// record has to pass validation.
TEST(ReplayLink, EveryCutAndChangedCharacterIsRefusedOrSound) {
  const MatchRecord record = Recorded(8, 3, 6, 900);
  const std::string fragment = ReplayLink::Fragment(MatchRecordFile::Encode(record));
  const size_t body = ReplayLink::k_FRAGMENT_PREFIX.size();
  for (size_t cut = 0; cut < fragment.size(); ++cut) {
    const MatchRecordFile::Decoded d = ReplayLink::Open(fragment.substr(0, cut));
    EXPECT_FALSE(d.record) << "cut at " << cut;
  }
  for (size_t at = body; at < fragment.size(); ++at) {
    std::string changed = fragment;
    // The new character differs from the old one and is still base64url, so the damage gets past
    // the alphabet check to the later stages.
    changed[at] = changed[at] == 'Q' ? 'w' : 'Q';
    const MatchRecordFile::Decoded d = ReplayLink::Open(changed);
    if (d.record) EXPECT_EQ(MatchRecordFile::Validate(*d.record), "") << "changed at " << at;
    else EXPECT_FALSE(d.error.empty());
  }
}

TEST(ReplayLink, TellsLinksFromFileNames) {
  // A link is told by #gfr with a digit behind it, even for version 7, which says nothing about
  // whether it can be opened. A # elsewhere in a file name, or #gfr followed by a letter or
  // nothing, is not enough.
  for (const char* link : {"#gfr1.AAAA", "https://x/#gfr1.AB", "https://x/#gfr7.", "x#gfr3"})
    EXPECT_TRUE(ReplayLink::LooksLikeLink(link)) << link;
  for (const char* file : {"Replays/Replay-1-2.gfr", "replay#1.gfr", "#gfr", "a#gfrx", ""})
    EXPECT_FALSE(ReplayLink::LooksLikeLink(file)) << file;
}

}  // namespace
}  // namespace gf
