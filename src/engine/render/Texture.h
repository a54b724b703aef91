#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace gf {

// The renderer's handle of a texture it uploaded; 0 means not on the GPU yet.
struct GpuHandle {
  uint32_t id = 0;
  uint64_t version = 0;  // version of the CPU data the handle holds
};

// An RGBA8 image kept on the CPU and uploaded by the renderer when its version changes.
class Texture2D {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, Color fill = Color::White());

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Row-major from the bottom row up (the GL convention), 4 bytes per pixel.
  std::vector<uint8_t>& Pixels() { return m_pixels; }
  const std::vector<uint8_t>& Pixels() const { return m_pixels; }
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  // Call after editing Pixels() so the renderer uploads the change.
  void Apply() {
    m_version = NextResourceVersion();
    m_dirtyRowMin = 0;
    m_dirtyRowMax = m_height;
  }
  // Only rows [rowMin, rowMax) changed: a texture already on the GPU is updated in that band.
  void ApplyRows(int rowMin, int rowMax) {
    m_version = NextResourceVersion();
    m_dirtyRowMin = std::min(m_dirtyRowMin, std::max(rowMin, 0));
    m_dirtyRowMax = std::max(m_dirtyRowMax, std::min(rowMax, m_height));
  }
  // The changed band since the renderer last took it (empty when min >= max).
  int DirtyRowMin() const { return m_dirtyRowMin; }
  int DirtyRowMax() const { return m_dirtyRowMax; }
  void ClearDirtyRows() const {
    m_dirtyRowMin = m_height;
    m_dirtyRowMax = 0;
  }
  uint64_t Version() const { return m_version; }

  bool m_linearFilter = true;
  bool m_repeat = false;
  bool m_mipmaps = false;
  // Single-channel textures (the font atlas) keep their coverage in the red channel.
  bool m_alphaOnly = false;
  mutable GpuHandle m_gpu;

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint8_t> m_pixels;
  uint64_t m_version = NextResourceVersion();
  mutable int m_dirtyRowMin = 0, m_dirtyRowMax = 0;
};

// GL objects of render textures that were destroyed; the renderer deletes them at its next frame
// (a render texture may die where no GL context is current).
struct GpuReleaseQueue {
  std::vector<uint32_t> framebuffers, textures, renderbuffers;
  static GpuReleaseQueue& Get();
};

// A colour + depth target the renderer draws a camera into. Its GPU side exists only on a
// backend with GL; on the headless backend it is a size and nothing else.
class RenderTexture {
 public:
  RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1)
      : m_width(width), m_height(height), m_depthBits(depthBits), m_antiAliasing(antiAliasing) {}
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int DepthBits() const { return m_depthBits; }
  int AntiAliasing() const { return m_antiAliasing; }

  bool m_linearFilter = true;
  // GL objects, owned by the renderer (framebuffer, colour texture, depth buffer, resolve pair,
  // and the depth texture image effects read, resolved from the multisampled depth).
  mutable uint32_t m_fbo = 0, m_color = 0, m_depth = 0, m_msaaFbo = 0, m_msaaColor = 0, m_depthTexture = 0;

 private:
  int m_width;
  int m_height;
  int m_depthBits;
  int m_antiAliasing;
};

// A rectangle of a texture, with an optional nine-slice border in pixels (left, bottom, right, top).
struct Sprite {
  std::shared_ptr<Texture2D> texture;
  float uvMinX = 0, uvMinY = 0, uvMaxX = 1, uvMaxY = 1;
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  float pixelsPerUnit = 1.0f;  // how many texture pixels make one canvas pixel of border
  std::string name;
};

}  // namespace gf
