// Plays a whole match on the windowed game with `gridfire --autoplay --seed S`: the menu's start
// button presses itself, the search plays every participant, and pictures are taken on the way.
// Checks that the match reached RESULTS and that the pictures show a drawn field.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <stb_image.h>

namespace {

std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

// Output of a command, stdout and stderr together.
std::string RunCommand(const std::string& cmd, int& status) {
  std::string out;
  FILE* pipe = popen((cmd + " 2>&1").c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  status = pclose(pipe);
  return out;
}

// Luminance variance of a picture: a flat colour (nothing drawn) is near 0.
double Variance(const std::string& file) {
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!px) return -1;
  double sum = 0, sumSq = 0;
  const long n = static_cast<long>(w) * h;
  for (long i = 0; i < n; ++i) {
    const double lum = 0.299 * px[i * 4] + 0.587 * px[i * 4 + 1] + 0.114 * px[i * 4 + 2];
    sum += lum;
    sumSq += lum * lum;
  }
  stbi_image_free(px);
  const double mean = sum / n;
  return sumSq / n - mean * mean;
}

TEST(MatchAutoplay, AWholeMatchReachesResults) {
  const std::filesystem::path dir = std::filesystem::path(Env("GRIDFIRE_TEST_TMP", "/tmp")) / "autoplay";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  const std::string base = (dir / "match.png").string();
  // Menu, fly-in, the ready/start sequence, play.
  const int frames[] = {20, 150, 330, 600};
  const std::string cmd = Env("GRIDFIRE_BIN_DIR", ".") + "/gridfire --autoplay --seed 3 --size 360x640 --screenshot " +
                          base + " --screenshot-at 20,150,330,600 --data-dir " + (dir / "data").string();
  int status = 0;
  const std::string out = RunCommand(cmd, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("state GAMEPLAY"), std::string::npos) << out;
  EXPECT_NE(out.find("the match reached RESULTS"), std::string::npos) << out;
  for (int f : frames) {
    const std::string shot = (dir / ("match-" + std::to_string(f) + ".png")).string();
    ASSERT_TRUE(std::filesystem::exists(shot)) << shot;
    EXPECT_GT(Variance(shot), 50.0) << shot << " is one flat colour";
  }
}

}  // namespace
