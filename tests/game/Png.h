#pragma once
// A picture the game wrote, read back for a display test: RGBA bytes, rows from the top.
#include <cstddef>
#include <string>

#include <stb_image.h>

namespace gf::test {

class Png {
 public:
  Png() = default;
  explicit Png(const std::string& file) { Load(file); }
  ~Png() { stbi_image_free(m_px); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  // Reads `file` (replacing what was read before); false when it is missing or no PNG.
  bool Load(const std::string& file) {
    stbi_image_free(m_px);
    int channels = 0;
    m_px = stbi_load(file.c_str(), &m_w, &m_h, &channels, 4);
    if (!m_px) m_w = m_h = 0;
    return m_px != nullptr;
  }
  bool Loaded() const { return m_px != nullptr; }
  int Width() const { return m_w; }
  int Height() const { return m_h; }
  size_t PixelCount() const { return static_cast<size_t>(m_w) * m_h; }
  // Red, green, blue and alpha of the pixel at (x, y) from the top left, or of pixel `i` in row order.
  const unsigned char* At(int x, int y) const { return Pixel(static_cast<size_t>(y) * m_w + x); }
  const unsigned char* Pixel(size_t i) const { return m_px + i * 4; }

 private:
  unsigned char* m_px = nullptr;
  int m_w = 0, m_h = 0;
};

}  // namespace gf::test
