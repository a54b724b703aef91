/*
 * Converts between float colours and the RGBA8 bytes of CPU images, and hands the GL names of
 * dying render textures to a shared release queue. Pixel writes touch only the CPU copy; the
 * version changes in Apply or ApplyRows.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace gf {
namespace {
// Clamps first, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height * 4) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixel(x, y, fill);
  m_dirtyRowMax = height;
}

void Texture2D::SetPixel(int x, int y, Color c) {
  // Writes outside the image are dropped, whereas GetPixel clamps to the nearest edge pixel.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

GpuReleaseQueue& GpuReleaseQueue::Get() {
  static GpuReleaseQueue s_queue;
  return s_queue;
}

RenderTexture::~RenderTexture() {
  GpuReleaseQueue& q = GpuReleaseQueue::Get();
  // A zero name means the object was not created, so it is not queued.
  for (uint32_t fbo : {m_fbo, m_msaaFbo})
    if (fbo) q.framebuffers.push_back(fbo);
  for (uint32_t t : {m_color, m_depthTexture})
    if (t) q.textures.push_back(t);
  for (uint32_t rb : {m_depth, m_msaaColor})
    if (rb) q.renderbuffers.push_back(rb);
}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, m_width - 1);
  y = std::clamp(y, 0, m_height - 1);
  const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

}  // namespace gf
