#pragma once
// A headless engine booted into an empty scene, and a component that records its callbacks.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/testing/UiDriver.h"

namespace gf::test {

constexpr double k_FRAME = 1.0 / 60.0;

// The engine is torn down in TearDown, before the members of derived fixtures are destroyed, so
// OnDestroy handlers and stopped routines may still write to them.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_engine = std::make_unique<Engine>();
    engine = m_engine.get();
    engine->AddScene(0, "Empty", nullptr);
    engine->Boot();
  }
  void TearDown() override { m_engine.reset(); }
  void Frames(int n, double frameTime = k_FRAME) {
    for (int i = 0; i < n; ++i) engine->Step(frameTime);
  }
  std::vector<std::string> log;  // for Recorders
  Engine* engine = nullptr;

 private:
  std::unique_ptr<Engine> m_engine;
};

// An engine with one canvas and a driver for simulated input; Node makes an element on it.
class CanvasTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ui = std::make_unique<UiDriver>(*engine);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    ui.reset();
    EngineTest::TearDown();
  }
  // An element at `layout` under `parent` (the canvas when null), with an Image unless `image` is false.
  GameObject* Node(const std::string& name, const RectLayout& layout, Transform* parent = nullptr, bool image = true) {
    GameObject* o = GameObject::Create(name, parent ? parent : &canvas->GetTransform());
    o->AddComponent<RectTransform>()->m_layout = layout;
    if (image) o->AddComponent<Image>();
    return o;
  }

  std::unique_ptr<UiDriver> ui;
  GameObject* canvas = nullptr;
};

// Appends "<name>.<Callback>" to a shared log for every callback.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>& log, std::string name = "R") : m_log(log), m_name(std::move(name)) {}
  std::string m_layoutField;  // set by templates; Awake records what it saw

 protected:
  void Awake() override { Note("Awake" + (m_layoutField.empty() ? "" : "(" + m_layoutField + ")")); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnFrameDrawn() override { Note("OnFrameDrawn"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& what) { m_log.push_back(m_name + "." + what); }
  std::vector<std::string>& m_log;
  std::string m_name;
};

}  // namespace gf::test
