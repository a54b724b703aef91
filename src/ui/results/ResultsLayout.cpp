/*
 * Builds the results screen in code as templates. ResultsGroupTemplate makes two canvases, one for
 * the confetti and one above it for the panel, and adds the ResultsScreenUIController that runs
 * the screen. It then creates the rows, texts, rank display and buttons, and finally stores what
 * the controller needs in its fields. The texts start empty, and nothing here starts the confetti.
 * ExpStarTemplate supplies the star used for the experience effect.
 */
#include "ui/results/ResultsLayout.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "ui/Widgets.h"
#include "ui/rank/RankDisplayLayout.h"
#include "ui/rank/RankEmblems.h"
#include "ui/results/ResultDataUIController.h"
#include "ui/results/ResultsScreenUIController.h"

namespace gf {
namespace {

// The rows take fixed positions above the kill line, so a larger count needs the lower part of the
// panel moved as well.
constexpr int k_ROWS = 5;

// Confetti bursts rising from the bottom corners behind the panel (played on a win).
void AddCelebration(Transform& back) {
  // A particle system has a single start colour, so each side gets three systems, one per colour.
  const glm::vec3 colours[] = {{1.0f, 0.84f, 0.37f}, {0.31f, 0.76f, 1.0f}, {1.0f, 0.44f, 0.49f}};
  for (int side = 0; side < 2; ++side) {
    GameObject* node = UiNode(side == 0 ? "ConfettiLeft" : "ConfettiRight", back,
                              RectLayout::At({side == 0 ? 0.1f : 0.9f, 0.0f}, {0, 60}, {10, 10}));
    for (int c = 0; c < 3; ++c) {
      ParticleSettings s;
      s.loop = true;
      s.duration = 1.2f;
      s.emissionRate = 24.0f;
      s.startLifetime = 2.2f;
      s.startLifetimeRandom = 0.6f;
      s.startSpeed = 1500.0f;
      s.startSpeedRandom = 500.0f;
      s.startSize = 26.0f;
      s.startSizeRandom = 10.0f;
      s.gravity = 1300.0f;
      s.drag = 0.4f;
      // The x part is mirrored, so both sides lean towards the middle of the screen.
      s.direction = glm::vec3(side == 0 ? 0.35f : -0.35f, 1.0f, 0.0f);
      s.spreadDegrees = 22.0f;
      s.spinRandom = 6.0f;
      s.startColor = Color(colours[c].x, colours[c].y, colours[c].z, 1.0f);
      // Same colour with alpha 0: the pieces fade out without changing hue.
      s.endColor = Color(colours[c].x, colours[c].y, colours[c].z, 0.0f);
      // Stays still when the screen appears; the systems have to be started explicitly.
      s.playOnAwake = false;
      // At 24 a second and 2.2 s of life about 53 pieces are alive at once, or about 67 if all
      // lived 0.6 s longer, so the limit does not cut the stream. Raise it together with the rate
      // or the lifetime.
      s.maxParticles = 96;
      GameObject::Create("Confetti" + std::to_string(c), &node->GetTransform())->AddComponent<ParticleSystem>(s);
    }
  }
}

}  // namespace

TemplateRef ExpStarTemplate() {
  return MakeTemplate("ExpStar", [](GameObject& root) {
    root.AddComponent<RectTransform>()->m_layout = RectLayout::At({0.5f, 0.5f}, {0, 0}, {64, 64});
    Image* star = root.AddComponent<Image>();
    star->m_sprite = &RankEmblems::Star();
    star->m_color = Color::Hex(0xFFE066);
    // The stars fly across the screen, and this keeps them from catching presses meant for the
    // buttons beneath.
    star->m_raycastTarget = false;
  });
}

TemplateRef ResultsGroupTemplate() {
  return MakeTemplate("Results", [](GameObject& root) {
    GameObject* backCanvas = GameObject::Create("ResultsBackCanvas", &root.GetTransform());
    // One below the panel's canvas (10), which keeps the confetti behind the panel.
    backCanvas->AddComponent<Canvas>()->m_sortingOrder = 9;
    backCanvas->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
    AddCelebration(backCanvas->GetTransform());

    GameObject* canvasObject = GameObject::Create("ResultsCanvas", &root.GetTransform());
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvas->m_sortingOrder = 10;
    canvas->m_expand = true;  // the panel stays whole in landscape and on tall phones
    canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
    GameObject* panel = UiNode("Panel", canvasObject->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 40}, {1000, 1640}));
    Panel(*panel, Palette::k_UI_SHADOW.WithAlpha(0.85f), 56);
    Transform& p = panel->GetTransform();

    GameObject* title = UiNode("Title", p, RectLayout::At({0.5f, 1.0f}, {0, -110}, {940, 170}));
    Text* titleText = Label(*title, "", 112.0f, Color::Hex(0xFFD75E));

    // Added before the rows because the loop below appends each row to its list, from top to
    // bottom.
    auto* screen = canvasObject->AddComponent<ResultsScreenUIController>();
    // Rows are 120 high and 134 apart, which leaves gaps of 14. They sit at -270, -404, -538, -672
    // and -806; the last ends at -866, just above the kill line centred on -915.
    for (int i = 0; i < k_ROWS; ++i)
      screen->m_resultDataControllers.push_back(
          MakeResultRow(p, "Row" + std::to_string(i), RectLayout::At({0.5f, 1.0f}, {0, -270.0f - 134.0f * i}, {900, 120})));

    GameObject* killLabel = UiNode("KillLabel", p, RectLayout::At({0.5f, 1.0f}, {-160, -915}, {420, 90}));
    Label(*killLabel, "ＫＩＬＬ", 64.0f);
    GameObject* killNum = UiNode("KillCount", p, RectLayout::At({0.5f, 1.0f}, {160, -915}, {300, 100}));
    Text* killText = Label(*killNum, "", 84.0f, Color::Hex(0xFFE066));

    GameObject* expIcon = UiNode("ExpIcon", p, RectLayout::At({0.5f, 1.0f}, {-160, -1015}, {100, 100}));
    Image* expImage = expIcon->AddComponent<Image>();
    expImage->m_sprite = &RankEmblems::Star();
    expImage->m_color = Color::Hex(0xFFE066);
    expImage->m_raycastTarget = false;
    GameObject* expTextNode = UiNode("ExpText", p, RectLayout::At({0.5f, 1.0f}, {120, -1015}, {380, 100}));
    Text* expText = Label(*expTextNode, "", 80.0f);

    // Raised to make room for the row of smaller buttons above RETRY and QUIT.
    BuildRankDisplay(p, RectLayout::At({0.5f, 0.0f}, {0, 440}, {600, 210}));

    // RETRY and QUIT are 420 wide and 460 apart, so 40 units remain between them. They reach up to
    // 195, and the row of smaller buttons, which uses the same two columns, begins near 210.
    Button* retry = MakeButton(p, "RetryButton", "ＲＥＴＲＹ", RectLayout::At({0.5f, 0.0f}, {-230, 120}, {420, 150}),
                               Color::Hex(0xFF8A3D));
    Button* quit = MakeButton(p, "QuitButton", "ＱＵＩＴ", RectLayout::At({0.5f, 0.0f}, {230, 120}, {420, 150}),
                              Color::Hex(0x4FB3FF));
    // The row of smaller buttons above them: REPLAY at the left, SHARE at the right.
    Button* replay = MakeButton(p, "ReplayButton", "ＲＥＰＬＡＹ", RectLayout::At({0.5f, 0.0f}, {-230, 262}, {420, 105}),
                                Color::Hex(0x8A7CFF));
    Button* share = MakeButton(p, "ShareButton", "ＳＨＡＲＥ", RectLayout::At({0.5f, 0.0f}, {230, 262}, {420, 105}),
                               Color::Hex(0x2FB8A6));
    // The label size is lowered afterwards to suit these two buttons, which are 105 high where
    // RETRY and QUIT are 150.
    for (Button* small : {replay, share})
      if (Text* label = small->GetGameObject().GetComponentInChildren<Text>(true)) label->m_fontSize = 56.0f;
    Button* ad = MakeButton(p, "PlayAdButton", "ＢＯＮＵＳ", RectLayout::At({0.5f, 0.0f}, {0, 280}, {420, 130}),
                            Color::Hex(0x8AD46A));

    // The controller gets its parts only through these fields, so a node added above stays unknown
    // to it until it is assigned here.
    screen->m_panel = panel;
    screen->m_titleText = titleText;
    screen->m_retryButton = retry;
    screen->m_quitButton = quit;
    screen->m_replayButton = replay;
    screen->m_shareButton = share;
    screen->m_playAdButton = ad;
    screen->m_expIconImage = expImage;
    screen->m_expText = expText;
    screen->m_expEffectPrefab = ExpStarTemplate();
    screen->m_cameraCanvasBack = backCanvas->GetComponent<RectTransform>();
    screen->m_killCountNumText = killText;
  });
}

}  // namespace gf
