// Temporary render check (the windowed path of gridfire); replaced by the engine-driven game once
// the desktop backend drives the engine.
#include "game/RenderCheck.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "assets/HomeBackdrop.h"
#include "assets/Palette.h"
#include "core/Log.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"
#include "engine/io/ResourceFiles.h"
#include "engine/render/CameraView.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiPainter.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gf {

int RunRenderCheck(int argc, char** argv) {
  std::string shot;
  int frames = 60;
  glm::ivec2 size(540, 960);
  // A flag given last without its value fails the i + 1 test and is ignored, as is an unknown one.
  // A size of "720" alone sets the width and leaves the height at 960.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) shot = argv[++i];
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &size.x, &size.y);
  }
  ResourceFiles::AddRoot(GRIDFIRE_BUILD_RESOURCES);
  ResourceFiles::AddRoot(GRIDFIRE_SOURCE_RESOURCES);
  Window window("Gridfire", size, shot.empty());
  // Leaves before the renderer is made, as its GL calls need the window's context.
  if (!window.IsOpen()) return 1;
  GlRenderer renderer;
  // Must outlive the loop: the draw items below hold raw pointers to its meshes and materials.
  ModelData model = BuildHomeBackdrop();
  RenderFrame frame;
  frame.hasLight = true;
  frame.light.direction = glm::vec3(0.45f, -1.0f, 0.6f);
  frame.light.color = Palette::k_SUN;
  frame.light.shadows = LightShadows::Soft;
  frame.environment.skyColor = Palette::k_SKY;
  frame.environment.groundColor = Palette::k_GROUND_BOUNCE;
  frame.environment.fog = true;
  frame.environment.fogColor = Palette::k_SKY;
  frame.environment.fogStart = 110;
  frame.environment.fogEnd = 190;
  auto font = Font::Default();
  // The frame count ends the run only when a screenshot is asked for; otherwise drawing goes on
  // until the window closes.
  for (int f = 0; f < frames || shot.empty(); ++f) {
    window.PollEvents();
    if (window.ShouldClose()) break;
    frame.size = window.FramebufferSize();
    // The frame object is reused, so cameras and interface are emptied each time, or they would
    // pile up.
    frame.cameras.clear();
    CameraPass pass;
    pass.background = Palette::k_SKY;
    pass.view.m_fieldOfView = 27;
    pass.view.m_position = glm::vec3(10.5f, 94.6f, -39.4f);
    pass.view.m_rotation = EulerDegrees(glm::vec3(61, 0, 0));
    pass.view.m_targetSize = frame.size;
    for (const ModelPart& p : model.parts) {
      DrawItem d;
      d.mesh = p.mesh.get();
      d.material = p.material.get();
      // Applied right to left: scale, rotate, then move. Unrotated, with scale 2 and position (10,
      // 0, 0), the point (1, 0, 0) lands at (12, 0, 0).
      d.world = glm::translate(glm::mat4(1), p.position) * glm::mat4_cast(p.rotation) * glm::scale(glm::mat4(1), p.scale);
      d.castShadows = p.castShadows;
      pass.items.push_back(d);
    }
    frame.cameras.push_back(pass);
    frame.ui.Clear();
    UiPainter painter(frame.ui);
    ImageStyle panel;
    panel.sprite = &Sprites::RoundedRect(24);
    panel.type = ImageType::Sliced;
    panel.color = Color(0.1f, 0.2f, 0.35f, 0.55f);
    painter.DrawImage(Rect{{40, 40}, {460, 120}}, panel);
    ImageStyle pie;
    pie.sprite = &Sprites::Circle();
    pie.type = ImageType::Filled;
    pie.fillAmount = 0.7f;
    pie.color = Palette::k_ITEM_SUPER;
    painter.DrawImage(Rect{{60, 60}, {80, 80}}, pie);
    TextStyle ts;
    ts.fontSize = 64;
    ts.shadowOffset = glm::vec2(3, -3);
    // Measured from the framebuffer height: at 960 the rectangle spans y 760 to 880, keeping 80
    // pixels from that edge at other heights too.
    if (font) painter.DrawText(*font, "GRIDFIRE", ts, Rect{{0, frame.size.y - 200.0f}, {float(frame.size.x), 120}});
    // The same style goes on to the second text, so the shadow offset carries over.
    ts.fontSize = 30;
    if (font) painter.DrawText(*font, "ＳＴＡＲＴ ランク現在", ts, Rect{{150, 40}, {340, 120}});
    renderer.Render(frame);
    // Read before the swap, after which the back buffer's contents are undefined. Each pixel has
    // four bytes, so a row is w * 4 bytes.
    if (!shot.empty() && f == frames - 1) {
      std::vector<uint8_t> px;
      int w, h;
      renderer.ReadPixels(px, w, h);
      stbi_write_png(shot.c_str(), w, h, 4, px.data(), w * 4);
    }
    window.SwapBuffers();
  }
  return 0;
}

}  // namespace gf
