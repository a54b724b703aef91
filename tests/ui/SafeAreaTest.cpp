// The screens under a phone's safe-area insets (a notch, a camera hole, rounded corners, the home
// bar), upright and turned: every control that is shown lies inside what the insets leave.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuScreensFixture.h"
#include "engine/Backend.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace gf {
namespace {

struct SafeAreaCase {
  const char* name;
  ScreenSize screen;
  ScreenInsets insets;  // pixels: left, right, top, bottom
};
void PrintTo(const SafeAreaCase& c, std::ostream* out) { *out << c.name; }

const SafeAreaCase k_CASES[] = {
    {"none", {1080, 1920}, {}},
    {"notchUpright", {1080, 2340}, {0, 0, 130, 0}},
    {"notchAndHomeBar", {1170, 2532}, {0, 0, 141, 102}},
    {"roundedCorners", {1080, 2400}, {40, 40, 90, 60}},
    {"notchLeftLandscape", {2340, 1080}, {130, 0, 0, 63}},
    {"notchRightLandscape", {2532, 1170}, {0, 141, 0, 63}},
    {"smallPhone", {540, 1140}, {0, 0, 60, 30}},
};

// Every shown control (button, text field) with its path, on the screen in pixels.
template <typename T>
void AddShown(std::vector<std::pair<std::string, Rect>>& out) {
  std::vector<T*> controls;
  FindObjectsOfType(controls);
  for (T* c : controls) {
    const RectTransform* rect = c->GetGameObject().template GetComponent<RectTransform>();
    if (!rect || !c->IsActiveAndEnabled()) continue;
    out.emplace_back(c->GetGameObject().Name(), rect->ScreenRect());
  }
}

void ExpectInside(const Rect& safe, const SafeAreaCase& c) {
  std::vector<std::pair<std::string, Rect>> shown;
  AddShown<Button>(shown);
  AddShown<InputField>(shown);
  ASSERT_FALSE(shown.empty());
  constexpr float k_SLACK = 0.5f;  // rounding of the layout
  for (const auto& [name, r] : shown) {
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) continue;  // a full-screen backdrop is not laid out by size
    EXPECT_GE(r.min.x, safe.min.x - k_SLACK) << c.name << ": " << name << " under the left inset";
    EXPECT_GE(r.min.y, safe.min.y - k_SLACK) << c.name << ": " << name << " under the bottom inset";
    EXPECT_LE(r.Max().x, safe.Max().x + k_SLACK) << c.name << ": " << name << " under the right inset";
    EXPECT_LE(r.Max().y, safe.Max().y + k_SLACK) << c.name << ": " << name << " under the top inset";
  }
}

class MenuSafeAreaTest : public test::MenuScreensTest, public testing::WithParamInterface<SafeAreaCase> {
 protected:
  void TearDown() override {
    UiSystem::SetSafeArea({});
    MenuScreensTest::TearDown();
  }
};

TEST_P(MenuSafeAreaTest, EveryControlOfTheMainMenuIsInsideTheSafeArea) {
  const SafeAreaCase& c = GetParam();
  static_cast<HeadlessBackend&>(engine->GetBackend()).SetScreen(c.screen);
  UiSystem::SetSafeArea(c.insets);
  BuildMenu();
  ui->Frames(2);
  const Rect safe = UiSystem::SafeRect({c.screen.width, c.screen.height});
  EXPECT_EQ(safe.size.x, c.screen.width - c.insets.left - c.insets.right);
  EXPECT_EQ(safe.size.y, c.screen.height - c.insets.top - c.insets.bottom);
  ExpectInside(safe, c);
}

INSTANTIATE_TEST_SUITE_P(Phones, MenuSafeAreaTest, testing::ValuesIn(k_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeAreaRectTest, InsetsThatLeaveNothingOrAreNegativeAreIgnored) {
  const struct {
    ScreenInsets insets;
    Rect expected;
  } cases[] = {
      {{-10, 0, -5, 0}, {{0, 0}, {100, 200}}},
      {{60, 60, 0, 0}, {{0, 0}, {100, 200}}},  // wider than the screen
      {{10, 20, 30, 40}, {{10, 40}, {70, 130}}},
  };
  for (const auto& c : cases) {
    UiSystem::SetSafeArea(c.insets);
    EXPECT_EQ(UiSystem::SafeRect({100, 200}), c.expected) << c.insets.left << "," << c.insets.top;
  }
  UiSystem::SetSafeArea({});
}

}  // namespace
}  // namespace gf
