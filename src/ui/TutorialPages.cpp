#include "ui/TutorialPages.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"
#include "match/FieldSpace.h"
#include "profile/BulletData.h"
#include "profile/SkinData.h"
#include "sim/GameState.h"
#include "ui/Icons.h"
#include "ui/Palette.h"
#include "ui/Widgets.h"

namespace gf {
namespace {

using glm::vec2;
using glm::vec3;

constexpr float k_PICTURE_W = 860.0f, k_PICTURE_H = 440.0f;
constexpr float k_TILT = 40.0f;       // degrees the little board leans back, as the match camera sees it
constexpr float k_MODEL_SCALE = 68.0f;  // canvas units per world unit of a model
constexpr float k_ROAD_WIDTH = 96.0f;
const Color k_PICTURE_GROUND = Palette::k_MEADOW;
const Color k_BLINK_RED = Color::Hex(0xFF4A4A);

// Runs `apply` with the time into a loop of `period` seconds, every frame its page is shown.
class PictureLoop : public Component {
 public:
  float m_period = 3.0f;
  std::function<void(float)> m_apply;

 protected:
  void Update() override {
    if (m_apply) m_apply(static_cast<float>(std::fmod(Time::Now(), static_cast<double>(m_period))));
  }
};

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
float Smooth(float x) {
  x = Clamp01(x);
  return x * x * (3.0f - 2.0f * x);
}

// A slab of the picture centred `at` picture units from its centre.
GameObject* PanelNode(Transform& parent, const std::string& name, vec2 at, vec2 size, Color color, int radius) {
  GameObject* node = UiNode(name, parent, RectLayout::At({0.5f, 0.5f}, at, size));
  Panel(*node, color, radius);
  return node;
}

GameObject* IconNode(Transform& parent, const std::string& name, Icon icon, vec2 at, float size, Color color) {
  GameObject* node = UiNode(name, parent, RectLayout::At({0.5f, 0.5f}, at, {size, size}));
  Image* image = node->AddComponent<Image>();
  image->m_sprite = &IconSprite(icon);
  image->m_color = color;
  image->m_raycastTarget = false;
  return node;
}

// A straight road from a to b (picture units), a raised slab with a lighter centre stripe.
void Road(Transform& picture, vec2 a, vec2 b) {
  const vec2 centre = (a + b) * 0.5f;
  const vec2 size = glm::abs(b - a) + vec2(k_ROAD_WIDTH);
  PanelNode(picture, "RoadSide", centre + vec2(0, -8), size, Palette::k_ROAD_SIDE, 22);
  PanelNode(picture, "Road", centre, size, Palette::k_ROAD, 22);
  const bool across = std::abs(b.x - a.x) > std::abs(b.y - a.y);
  PanelNode(picture, "Stripe", centre, across ? vec2(size.x - 40, 10) : vec2(10, size.y - 40), Palette::k_ROAD_STRIPE, 5);
}

// One of the game's models standing on the picture's board at `at`, turned by `yaw` degrees
// (0: facing up the picture, 90: to the right), over a soft shadow. The returned node is the
// shadow's (moved by Place); the model hangs below it, in a holder that leans the board back.
GameObject* Model(Transform& picture, const std::string& path, vec2 at, float yaw, float scale = k_MODEL_SCALE) {
  GameObject* spot = UiNode("Spot", picture, RectLayout::At({0.5f, 0.5f}, at, {scale * 1.3f, scale * 0.6f}));
  Image* shadow = spot->AddComponent<Image>();
  shadow->m_sprite = &Sprites::SoftSpot();
  shadow->m_color = Color(0.05f, 0.15f, 0.05f, 0.45f);
  shadow->m_raycastTarget = false;
  GameObject* holder = GameObject::Create("Model", &spot->GetTransform());
  holder->GetTransform().SetLocalEulerAngles(vec3(-k_TILT, 0.0f, 0.0f));
  holder->GetTransform().SetLocalScale(vec3(scale));
  // A missing model is logged by the resources and leaves an empty spot.
  if (TemplateRef model = Resources::LoadTemplate(path)) {
    GameObject* copy = Instantiate(model, &holder->GetTransform());
    copy->GetTransform().SetLocalEulerAngles(vec3(0.0f, yaw, 0.0f));
  }
  return spot;
}

Transform* Holder(GameObject* spot) { return spot && spot->GetTransform().ChildCount() > 0 ? spot->GetTransform().GetChild(0) : nullptr; }

void Face(GameObject* spot, float yaw) {
  Transform* holder = Holder(spot);
  if (holder && holder->ChildCount() > 0) holder->GetChild(0)->SetLocalEulerAngles(vec3(0.0f, yaw, 0.0f));
}

// Moves a node of the picture to `at` (picture units from its centre).
void Place(GameObject* node, vec2 at) {
  if (RectTransform* rect = node ? node->GetComponent<RectTransform>() : nullptr) rect->m_layout.anchoredPosition = at;
}

std::string SkinPath(int id) { return SkinData::Table()[id - 1].PrefabPath(); }
std::string ItemPath(ItemType type) { return FieldSpace::k_ITEM_PATH + std::to_string(static_cast<int>(type)); }

// A page: the title over the picture, the caption under it. Returns the picture node.
Transform& Page(Transform& content, int index, const std::string& title, const std::string& caption) {
  GameObject* page = UiNode("Page" + std::to_string(index), content, RectLayout::Fill());
  GameObject* titleNode = UiNode("Title", page->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0, -50}, {880, 90}));
  Label(*titleNode, title, 48.0f, Color::Hex(0xFFE27A));
  GameObject* frame = PanelNode(page->GetTransform(), "Frame", {0, 40}, {k_PICTURE_W + 24, k_PICTURE_H + 24}, Palette::k_UI_SHADOW, 30);
  GameObject* picture = PanelNode(frame->GetTransform(), "Picture", {0, 0}, {k_PICTURE_W, k_PICTURE_H}, k_PICTURE_GROUND, 24);
  picture->AddComponent<Mask>();  // models that reach past the picture are cut at its edge
  GameObject* captionNode = UiNode("Caption", page->GetTransform(), RectLayout::At({0.5f, 0.0f}, {0, 85}, {860, 150}));
  Text* text = Label(*captionNode, caption, 38.0f);
  text->m_wrap = true;
  text->m_lineSpacing = 1.15f;
  return picture->GetTransform();
}

// 0: a character runs to a junction and turns up as the finger swipes up.
void TurnPage(Transform& content) {
  Transform& pic = Page(content, 0, "ＳＷＩＰＥ　ＴＯ　ＴＵＲＮ",
                        "Swipe up, down, left or right. You turn at the next corner where the road goes that way.");
  Road(pic, {-360, -90}, {360, -90});
  Road(pic, {60, -90}, {60, 150});
  GameObject* runner = Model(pic, SkinPath(1), {-320, -90}, 90.0f);
  GameObject* arrow = IconNode(pic, "TurnArrow", Icon::ARROW, {60, 0}, 90, Color::Hex(0xFFF15A));
  arrow->GetTransform().SetLocalEulerAngles(vec3(0, 0, 90));
  GameObject* finger = IconNode(pic, "Finger", Icon::FINGER, {300, 40}, 130, Color::White());
  GameObject* trail = PanelNode(pic, "Swipe", {300, 60}, {16, 150}, Color(1, 1, 1, 0.45f), 8);
  auto* loop = pic.GetGameObject().AddComponent<PictureLoop>();
  loop->m_period = 3.2f;
  Ref<GameObject> r(runner), f(finger), a(arrow), t(trail);
  loop->m_apply = [r, f, a, t](float time) {
    // Run right to the corner (1.4 s), turn, run up (1.2 s), rest.
    const float along = Smooth(time / 1.4f), up = Clamp01((time - 1.5f) / 1.2f);
    Place(r.Get(), up > 0 ? vec2(60, -90 + 150 * up) : vec2(-320 + 380 * along, -90));
    Face(r.Get(), time > 1.45f ? 0.0f : 90.0f);
    // The swipe: the finger slides up while the runner nears the corner.
    const float swipe = Smooth((time - 0.5f) / 0.5f);
    Place(f.Get(), vec2(300, -40 + 160 * swipe));
    if (Image* i = t.Get() ? t->GetComponent<Image>() : nullptr) i->m_color = Color(1, 1, 1, time > 0.5f && time < 1.5f ? 0.45f : 0.0f);
    if (Image* i = a.Get() ? a->GetComponent<Image>() : nullptr) i->m_color.a = time > 0.9f && time < 1.6f ? 1.0f : 0.0f;
  };
}

// 1: the floor panels of one side blink red, then drop away; the character waits on the safe side.
void FloorPage(Transform& content) {
  Transform& pic = Page(content, 1, "ＷＡＴＣＨ　ＹＯＵＲ　ＳＴＥＰ",
                        "At 25 and 50 seconds parts of the floor fall away. Leave the area blinking red before it drops!");
  // Under the side that falls: the pit it leaves.
  PanelNode(pic, "Pit", {180, -10}, {356, 356}, Palette::k_SOIL_DARK * 0.6f, 20);
  std::vector<Ref<GameObject>> falling;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) {
      const vec2 at(-300 + 120 * x, -130 + 120 * y);
      GameObject* tile = PanelNode(pic, "Floor", at, {108, 108}, x < 3 ? Palette::k_ROAD : Palette::k_ROAD_SIDE, 14);
      if (x >= 3) falling.emplace_back(tile);
    }
  Model(pic, SkinPath(3), {-180, -30}, 150.0f);
  GameObject* clock = UiNode("Clock", pic, RectLayout::At({0.5f, 0.5f}, {0, 185}, {300, 60}));
  Text* clockText = Label(*clock, "0:25", 48.0f);
  auto* loop = pic.GetGameObject().AddComponent<PictureLoop>();
  loop->m_period = 4.0f;
  Ref<Text> c(clockText);
  loop->m_apply = [falling, c](float time) {
    // Blink for 2 s, drop for 0.8 s, stay gone, come back.
    const bool blinking = time < 2.0f, on = std::fmod(time, 0.4f) < 0.2f;
    const float drop = Smooth((time - 2.0f) / 0.8f);
    for (const Ref<GameObject>& ref : falling) {
      GameObject* tile = ref.Get();
      if (!tile) continue;
      Image* image = tile->GetComponent<Image>();
      Color colour = blinking && on ? k_BLINK_RED : Palette::k_ROAD_SIDE;
      colour.a = 1.0f - drop;
      image->m_color = colour;
      tile->GetTransform().SetLocalScale(vec3(1.0f - 0.5f * drop));
      tile->GetTransform().SetLocalPosition(vec3(0.0f, -60.0f * drop, 0.0f));
    }
    if (Text* t = c.Get()) t->m_text = time < 2.0f ? "0:2" + std::to_string(3 + static_cast<int>(time)) : "0:25";
  };
}

// 2: a shot in the back knocks out; one in the face bounces off.
void ShootPage(Transform& content) {
  Transform& pic = Page(content, 2, "ＳＨＯＯＴ　ＦＲＯＭ　ＢＥＨＩＮＤ",
                        "Tap to shoot. Only a shot in the back knocks a rival out; from the front or the side it is stopped.");
  const float top = 40, bottom = -150;
  constexpr float k_DUEL_SCALE = 56.0f;
  Road(pic, {-380, top}, {250, top});
  Road(pic, {-380, bottom}, {250, bottom});
  Model(pic, SkinPath(1), {-300, top}, 90.0f, k_DUEL_SCALE);
  GameObject* backTarget = Model(pic, SkinPath(2), {130, top}, 90.0f, k_DUEL_SCALE);
  Model(pic, SkinPath(1), {-300, bottom}, 90.0f, k_DUEL_SCALE);
  Model(pic, SkinPath(2), {130, bottom}, 270.0f, k_DUEL_SCALE);
  const std::string bulletPath = BulletData::Table().front().PrefabPath();
  GameObject* shotTop = Model(pic, bulletPath, {-240, top + 30}, 90.0f, k_DUEL_SCALE);
  GameObject* shotBottom = Model(pic, bulletPath, {-240, bottom + 30}, 90.0f, k_DUEL_SCALE);
  GameObject* yes = IconNode(pic, "Knocked", Icon::CHECK, {345, top + 40}, 100, Color::Hex(0x5BE37D));
  GameObject* no = IconNode(pic, "Stopped", Icon::CROSS, {345, bottom + 40}, 100, Color::Hex(0xFF5A5A));
  GameObject* finger = IconNode(pic, "Tap", Icon::FINGER, {-390, -55}, 90, Color::White());
  auto* loop = pic.GetGameObject().AddComponent<PictureLoop>();
  loop->m_period = 3.0f;
  Ref<GameObject> bt(backTarget), st(shotTop), sb(shotBottom), y(yes), n(no), f(finger);
  loop->m_apply = [=](float time) {
    const float fly = Clamp01((time - 0.4f) / 0.8f);
    Place(st.Get(), vec2(-240 + 320 * fly, top + 30));
    Place(sb.Get(), vec2(-240 + 300 * fly, bottom + 30));
    const bool hit = fly >= 1.0f;
    if (GameObject* s = st.Get()) s->SetActive(!hit);
    if (GameObject* s = sb.Get()) s->SetActive(!(hit && time > 1.6f));
    // The one shot in the back topples over.
    if (Transform* t = Holder(bt.Get())) t->SetLocalEulerAngles(vec3(-k_TILT, 0.0f, hit ? -75.0f * Smooth((time - 1.2f) / 0.3f) : 0.0f));
    if (Image* i = y.Get() ? y->GetComponent<Image>() : nullptr) i->m_color.a = hit ? 1.0f : 0.0f;
    if (Image* i = n.Get() ? n->GetComponent<Image>() : nullptr) i->m_color.a = hit ? 1.0f : 0.0f;
    const float press = time > 0.25f && time < 0.45f ? 0.85f : 1.0f;
    if (GameObject* fg = f.Get()) fg->GetTransform().SetLocalScale(vec3(press, press, 1.0f));
  };
}

// 3: the items, spinning as they do on the board, each with its name.
void ItemsPage(Transform& content) {
  Transform& pic = Page(content, 3, "ＩＴＥＭＳ",
                        "Run over items to take them: speed, a super shot that knocks out from any side, a shield and special bullets.");
  struct Entry {
    ItemType type;
    const char* name;
  };
  const Entry entries[] = {{ItemType::BOOST, "SPEED"},         {ItemType::SUPER_ATTACK, "SUPER"},
                           {ItemType::INVINCIBLE, "SHIELD"},   {ItemType::DONT_TURNING_AROUND, "NO TURN"},
                           {ItemType::SLOW_BULLET, "SLOW"},    {ItemType::FAST_BULLET, "FAST"},
                           {ItemType::DOUBLE_BULLET, "DOUBLE"}};
  for (int i = 0; i < 7; ++i) {
    const int row = i < 4 ? 0 : 1, column = row == 0 ? i : i - 4;
    const float x = row == 0 ? -300 + 200 * column : -200 + 200 * column, y = row == 0 ? 95 : -115;
    PanelNode(pic, "Spot", {x, y - 30}, {150, 60}, Palette::k_MEADOW_DARK, 30);
    Model(pic, ItemPath(entries[i].type), {x, y}, 0.0f, 90.0f);
    GameObject* name = UiNode("Name", pic, RectLayout::At({0.5f, 0.5f}, {x, y - 80}, {200, 44}));
    Label(*name, entries[i].name, 32.0f);
  }
}

}  // namespace

void AddTutorialPages(Transform& content) {
  TurnPage(content);
  FloorPage(content);
  ShootPage(content);
  ItemsPage(content);
}

}  // namespace gf
