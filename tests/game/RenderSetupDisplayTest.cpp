// A seeded 12-participant match on the windowed game, drawn with each image effect alone and with
// none (`gridfire --effects`): each effect changes the picture the way it should. Pictures are
// taken in the camera's fly-in (frame 177, the camera moving) and at the start sequence (247).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Png.h"
#include "RunGame.h"

namespace {

using gf::test::Env;

struct Picture {
  int w = 0, h = 0;
  std::vector<double> lum;  // per pixel, 0..255
  double At(int x, int y) const { return lum[static_cast<size_t>(y) * w + x]; }
  double Mean() const {
    double s = 0;
    for (double v : lum) s += v;
    return lum.empty() ? 0 : s / lum.size();
  }
  // Mean absolute step between neighbours in rows y0..y1: how much fine detail there is.
  double Detail(int y0, int y1) const {
    double s = 0;
    long n = 0;
    for (int y = y0; y < y1 - 1; ++y)
      for (int x = 0; x < w - 1; ++x, ++n) s += std::fabs(At(x + 1, y) - At(x, y)) + std::fabs(At(x, y + 1) - At(x, y));
    return n ? s / n : 0;
  }
  long Brighter(double level) const {
    long n = 0;
    for (double v : lum) n += v > level;
    return n;
  }
};

Picture Load(const std::string& file) {
  Picture p;
  const gf::test::Png png(file);
  if (!png.Loaded()) return p;
  p.w = png.Width();
  p.h = png.Height();
  p.lum.resize(png.PixelCount());
  for (size_t i = 0; i < p.lum.size(); ++i) {
    const unsigned char* c = png.Pixel(i);
    p.lum[i] = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
  }
  return p;
}

// Pixels of `on` brighter (sign 1) or darker (sign -1) than in `off` by more than two levels, in
// rows y0..y1. Small rounding between the drawing paths stays below that.
long Changed(const Picture& on, const Picture& off, int sign, int y0 = 0, int y1 = -1) {
  if (y1 < 0) y1 = on.h;
  long n = 0;
  for (int y = y0; y < y1 && y < off.h; ++y)
    for (int x = 0; x < on.w && x < off.w; ++x) n += (on.At(x, y) - off.At(x, y)) * sign > 2.0;
  return n;
}

long ChangedEither(const Picture& on, const Picture& off, int y0 = 0, int y1 = -1) {
  return Changed(on, off, 1, y0, y1) + Changed(on, off, -1, y0, y1);
}

// A Platinum 5 profile in `dir`: its matches have twelve participants.
void WriteTwelveParticipantProfile(const std::filesystem::path& dir) {
  int status = 0;
  const std::string out = gf::test::WriteSave(dir, gf::test::ProfileJson(12400, true), status);
  EXPECT_EQ(status, 0) << out;
}

// Runs the match once per effect list and keeps its two pictures.
class EffectShots {
 public:
  static const std::map<int, Picture>& For(const std::string& effects) {
    static std::map<std::string, std::map<int, Picture>> s_cache;
    auto it = s_cache.find(effects);
    if (it != s_cache.end()) return it->second;
    const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / ("effects-" + effects);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string bin = Env("GRIDFIRE_BIN_DIR", ".");
    WriteTwelveParticipantProfile(dir);
    const std::string base = (dir / "match.png").string();
    const std::string cmd = bin + "/gridfire --autoplay --seed 5 --size 300x540 --effects " + effects +
                            " --screenshot " + base + " --screenshot-at 177,247 --frames 247 --data-dir " +
                            dir.string() + " > " + (dir / "log.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::map<int, Picture>& shots = s_cache[effects];
    for (int frame : {177, 247}) shots[frame] = Load((dir / ("match-" + std::to_string(frame) + ".png")).string());
    return shots;
  }
};

class RenderSetupDisplay : public testing::Test {
 protected:
  void SetUp() override {
    none = &EffectShots::For("none");
    for (const auto& [frame, p] : *none) ASSERT_EQ(p.w, 300) << "no picture at frame " << frame;
  }
  const std::map<int, Picture>* none = nullptr;
};

TEST_F(RenderSetupDisplay, TiltShiftChangesTheOuterBandsAndKeepsTheMiddle) {
  // Behind the player the camera looks across the board, so the gameplay camera asks for a blur.
  const auto& shots = EffectShots::For("tiltshift");
  const Picture &off = none->at(247), &on = shots.at(247);
  const int h = on.h;
  EXPECT_EQ(ChangedEither(on, off, h * 45 / 100, h * 55 / 100), 0) << "the band across the middle stays sharp";
  EXPECT_GT(ChangedEither(on, off, 0, h / 4) + ChangedEither(on, off, h * 3 / 4, h), 100) << "the near and far rows blur";
  EXPECT_LE(on.Detail(h * 3 / 4, h), off.Detail(h * 3 / 4, h));
}

TEST_F(RenderSetupDisplay, BloomMakesBrightPartsGlow) {
  const auto& shots = EffectShots::For("bloom");
  for (int frame : {177, 247}) {
    const long brighter = Changed(shots.at(frame), none->at(frame), 1);
    EXPECT_GT(brighter, 300) << frame;
    EXPECT_LT(Changed(shots.at(frame), none->at(frame), -1), brighter / 100 + 1) << "glow only adds light; " << frame;
  }
}

TEST_F(RenderSetupDisplay, AmbientOcclusionDarkensCreasesAndLeavesOpenGroundAlone) {
  const auto& shots = EffectShots::For("ao");
  for (int frame : {177, 247}) {
    const Picture &off = none->at(frame), &on = shots.at(frame);
    const long darker = Changed(on, off, -1), all = static_cast<long>(on.lum.size());
    EXPECT_GT(darker, all / 50) << "feet of obstacles, road edges and the ground under bridges darken; " << frame;
    // The camera sees the ground at a slant: an occlusion that mistook the slant for a crease
    // would darken nearly every pixel.
    EXPECT_LT(darker, all / 2) << frame;
    EXPECT_LT(Changed(on, off, 1), darker / 100 + 1) << "occlusion only takes light away; " << frame;
  }
}

TEST_F(RenderSetupDisplay, MotionBlurSmearsTheFlyIn) {
  const auto& shots = EffectShots::For("motionblur");
  const Picture &off = none->at(177), &on = shots.at(177);
  EXPECT_GT(ChangedEither(on, off), 1000) << "the camera moves in the fly-in";
  EXPECT_LT(on.Detail(0, on.h), off.Detail(0, off.h)) << "smearing removes detail";
}

TEST_F(RenderSetupDisplay, AntiAliasingSmoothsEdges) {
  const auto& shots = EffectShots::For("aa");
  for (int frame : {177, 247}) {
    const Picture &off = none->at(frame), &on = shots.at(frame);
    EXPECT_GT(ChangedEither(on, off), 1000) << frame;
    EXPECT_LT(on.Detail(0, on.h), off.Detail(0, off.h)) << frame;
  }
}

// `gridfire --stats` figures of one run: per line name, its percentiles ("p90", "max", ...).
using FrameFigures = std::map<std::string, std::map<std::string, double>>;
FrameFigures RunWithStats(const std::filesystem::path& dir, const std::string& args) {
  const std::string log = (dir / "log.txt").string();
  const std::string cmd = Env("GRIDFIRE_BIN_DIR", ".") + "/gridfire --seed 5 --stats --data-dir " + dir.string() + " " + args +
                          " > " + log + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(log);
  std::string line;
  FrameFigures figures;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, key;
    words >> name;
    while (words >> key) words >> figures[name][key];
  }
  return figures;
}

std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A phone's budget: a frame of a twelve-participant match, with the default effects, in the fly-in
// and the first seconds of play: at most 150 k triangles over the camera and shadow passes, 100
// draw calls in nine frames of ten (the board's pieces batched in chunks that culling can drop,
// repeated meshes instanced, text in the batches of the panels under it), 150 at worst. Culling
// has to leave some of the board out of both passes.
TEST(MatchFrameCost, TwelveParticipantsStayInAPhonesBudget) {
  const std::filesystem::path dir = FreshFolder("frame-cost");
  WriteTwelveParticipantProfile(dir);
  FrameFigures f = RunWithStats(dir, "--autoplay --size 300x540 --screenshot " + (dir / "match.png").string() +
                                         " --screenshot-at 177,267,307,347,447 --frames 447");
  ASSERT_TRUE(f.count("draw_calls")) << "no draw_calls line in " << (dir / "log.txt");
  EXPECT_LE(f["triangles"]["max"], 150000.0);
  EXPECT_GT(f["shadow_triangles"]["max"], 0.0) << "a match throws shadows";
  EXPECT_LE(f["draw_calls"]["p90"], 100.0);
  EXPECT_LE(f["draw_calls"]["max"], 150.0);
  // The shadow map, the scene, the effects' shared targets and the window.
  EXPECT_GT(f["targets"]["max"], 0.0);
  EXPECT_LE(f["targets"]["max"], 8.0);
  EXPECT_GT(f["culled_view"]["p50"], 0.0) << "the camera sees only part of the board";
  EXPECT_GT(f["culled_shadow"]["p50"], 0.0) << "the shadow map covers only part of the board";
}

TEST(MenuFrameCost, TheMainMenuDrawsAtMost100kTriangles) {
  const std::filesystem::path dir = FreshFolder("menu-cost");
  FrameFigures f = RunWithStats(dir, "--size 300x540 --screenshot " + (dir / "menu.png").string() + " --frames 30");
  ASSERT_TRUE(f.count("triangles")) << "no triangles line in " << (dir / "log.txt");
  EXPECT_LE(f["triangles"]["max"], 100000.0);
}

}  // namespace
