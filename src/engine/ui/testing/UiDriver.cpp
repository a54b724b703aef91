/*
 * Plays user gestures against a running engine by feeding Input and stepping whole frames, then
 * reads back what the scene shows. Elements are looked up by path on each call, so no object
 * pointer is kept between calls. Gestures all go through Feed, which passes the stored pointer
 * position on as a finger or a mouse, and then step a frame so the engine can react. Input and
 * UiSystem hold static state, which is reset when a driver is built and again when it is
 * destroyed; two drivers alive at once would disturb each other.
 */
#include "engine/ui/testing/UiDriver.h"

#include <sstream>

#include "core/Utf8.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/render/Font.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiSystem.h"

namespace gf {
namespace {

std::string PathOf(const Transform& t) {
  std::string path = t.GetGameObject().Name();
  for (const Transform* p = t.Parent(); p; p = p->Parent()) path = p->GetGameObject().Name() + "/" + path;
  return path;
}

// A tail counts only when it starts right after a '/': "StartButton" matches "Canvas/StartButton",
// but "Button" does not. The size check before it keeps the subtraction from wrapping around.
bool Matches(const std::string& full, std::string_view wanted) {
  if (full == wanted) return true;
  if (full.size() <= wanted.size()) return false;
  return full.compare(full.size() - wanted.size(), wanted.size(), wanted) == 0 && full[full.size() - wanted.size() - 1] == '/';
}

}  // namespace

UiDriver::UiDriver(Engine& engine, double frameTime) : m_engine(engine), m_frameTime(frameTime) {
  Input::Reset();
  UiSystem::Reset();
}

UiDriver::~UiDriver() {
  Input::Reset();
  UiSystem::Reset();
}

glm::ivec2 UiDriver::Screen() const {
  const ScreenSize s = m_engine.GetBackend().Screen();
  return {s.width, s.height};
}

void UiDriver::Frames(int n) {
  // The headless backend draws nothing; the layout a drawn frame would leave is made here.
  for (int i = 0; i < n; ++i) {
    m_engine.Step(m_frameTime);
    UiSystem::Layout(Screen());
  }
}

// With several matches the first active one in the engine's object order wins; an inactive one is
// returned only when no active one matches.
GameObject* UiDriver::Find(std::string_view path) const {
  GameObject* inactive = nullptr;
  for (const auto& o : m_engine.Objects()) {
    if (o->IsDestroying() || !Matches(PathOf(o->GetTransform()), path)) continue;
    if (o->ActiveInHierarchy()) return o.get();
    if (!inactive) inactive = o.get();
  }
  return inactive;
}

Rect UiDriver::ScreenRect(std::string_view path) const {
  GameObject* o = Find(path);
  const RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
  if (!rt || !o->ActiveInHierarchy()) return Rect{};
  // Laid out again because the scene may have changed since the last frame.
  UiSystem::Layout(Screen());
  return rt->ScreenRect();
}

bool UiDriver::IsShown(std::string_view path) const {
  const Rect r = ScreenRect(path);
  return r.size.x > 0.0f && r.size.y > 0.0f;
}

void UiDriver::Feed(bool down) {
  if (m_touch) {
    Input::OnTouch(0, m_pointer, down);
  } else {
    Input::OnMouseMove(m_pointer);
    // The mouse button is sent only when it changes, so a move while held is not a second press.
    if (down != m_down) Input::OnMouseButton(0, down);
  }
  m_down = down;
}

void UiDriver::Press(glm::vec2 p) {
  m_pointer = p;
  Feed(true);
  Frames(1);
}

void UiDriver::MoveTo(glm::vec2 p) {
  m_pointer = p;
  // Keeps the current button state: a drag while pressed, otherwise a plain move.
  Feed(m_down);
  Frames(1);
}

void UiDriver::Release() {
  Feed(false);
  Frames(1);
}

std::string UiDriver::TextOf(std::string_view path) const {
  GameObject* o = Find(path);
  if (!o) return "";
  if (const InputField* f = o->GetComponent<InputField>()) return f->GetText();
  if (const Text* t = o->GetComponentInChildren<Text>(true)) return t->m_text;
  return "";
}

bool UiDriver::IsInteractable(std::string_view path) const {
  GameObject* o = Find(path);
  if (!o || !o->ActiveInHierarchy()) return false;
  // The first control type found decides, in this order.
  if (const InputField* c = o->GetComponent<InputField>()) return c->IsInteractable();
  if (const Slider* c = o->GetComponent<Slider>()) return c->IsInteractable();
  if (const Toggle* c = o->GetComponent<Toggle>()) return c->IsInteractable();
  if (const Button* c = o->GetComponent<Button>()) return c->IsInteractable();
  return GroupsAllowInteraction(o->GetTransform());
}

void UiDriver::ClickAt(glm::vec2 p) {
  Press(p);
  Release();
}

bool UiDriver::Click(std::string_view path) {
  if (!IsShown(path)) return false;
  ClickAt(ScreenRect(path).Center());
  return true;
}

void UiDriver::DragAt(glm::vec2 from, glm::vec2 by, int frames) {
  Press(from);
  const int steps = frames < 1 ? 1 : frames;
  // Counting from 1 makes the last step land exactly on from + by: -300 px in 10 steps moves 30 px
  // a frame. Zero or negative `frames` becomes one step.
  for (int i = 1; i <= steps; ++i) MoveTo(from + by * (static_cast<float>(i) / steps));
  Release();
}

bool UiDriver::Drag(std::string_view path, glm::vec2 by, int frames) {
  if (!IsShown(path)) return false;
  DragAt(ScreenRect(path).Center(), by, frames);
  return true;
}

void UiDriver::Type(const std::string& utf8) {
  for (char32_t c : DecodeUtf8(utf8)) Input::OnChar(static_cast<unsigned>(c));
  Frames(1);
}

void UiDriver::KeyboardEdit(const std::string& utf8) {
  Input::OnEditedText(utf8);
  Frames(1);
}

void UiDriver::Key(int key) {
  // Down and up get separate frames, so the engine steps once with the key held.
  Input::OnKey(key, true);
  Frames(1);
  Input::OnKey(key, false);
  Frames(1);
}

std::string UiDriver::Dump() const {
  std::ostringstream out;
  DumpUiTree(out, Screen());
  return out.str();
}

}  // namespace gf
