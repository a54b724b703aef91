/*
 * Copies images into large shared textures and keeps a sprite with the matching UVs for each name.
 * Add looks the name up first, asks Place for a free spot, copies the rows and stores the sprite
 * in a deque, whose elements do not move as it grows at the end; the pointers in m_byName rely on
 * that.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cstring>

namespace gf {

SpriteAtlas& SpriteAtlas::Shared() {
  static SpriteAtlas s_atlas;
  return s_atlas;
}

SpriteAtlas::Page* SpriteAtlas::Place(int w, int h, int& x, int& y) {
  // Shelves: left to right along a row, a new row above when it is full.
  const int gw = w + k_GUTTER, gh = h + k_GUTTER;
  if (gw > k_PAGE_SIZE || gh > k_PAGE_SIZE) {
    Page own;
    own.texture = std::make_shared<Texture2D>(w, h, Color(1, 1, 1, 0));
    // An image 1024 wide gets a page as wide as the shared ones, so the width test below lets it
    // through; the full pen turns others away.
    own.penY = k_PAGE_SIZE;  // nothing else fits
    m_pages.push_back(own);
    x = y = 0;
    return &m_pages.back();
  }
  for (Page& p : m_pages) {
    if (p.texture->Width() != k_PAGE_SIZE) continue;
    // Images 60 wide take 62 each: sixteen reach 992, and the seventeenth starts a new row.
    if (p.penX + gw > k_PAGE_SIZE) {
      p.penX = 0;
      p.penY += p.rowHeight;
      p.rowHeight = 0;
    }
    if (p.penY + gh > k_PAGE_SIZE) continue;
    x = p.penX + k_GUTTER / 2;
    y = p.penY + k_GUTTER / 2;
    p.penX += gw;
    p.rowHeight = std::max(p.rowHeight, gh);
    return &p;
  }
  Page fresh;
  fresh.texture = std::make_shared<Texture2D>(k_PAGE_SIZE, k_PAGE_SIZE, Color(1, 1, 1, 0));
  m_pages.push_back(fresh);
  // The fresh page has room for what passed the size test, so this recurses only once.
  return Place(w, h, x, y);
}

const Sprite& SpriteAtlas::Add(const std::string& name, const Texture2D& image, float border) {
  if (const Sprite* known = Find(name)) return *known;
  int x = 0, y = 0;
  const int w = image.Width(), h = image.Height();
  // Points into a vector, so it holds only until Place adds another page.
  Page* page = Place(w, h, x, y);
  Texture2D& tex = *page->texture;
  for (int row = 0; row < h; ++row) {
    std::memcpy(tex.Pixels().data() + (static_cast<size_t>(y + row) * tex.Width() + x) * 4,
                image.Pixels().data() + static_cast<size_t>(row) * w * 4, static_cast<size_t>(w) * 4);
  }
  tex.ApplyRows(y, y + h);
  Sprite s;
  s.texture = page->texture;
  s.uvMinX = static_cast<float>(x) / tex.Width();
  s.uvMinY = static_cast<float>(y) / tex.Height();
  s.uvMaxX = static_cast<float>(x + w) / tex.Width();
  s.uvMaxY = static_cast<float>(y + h) / tex.Height();
  s.borderLeft = s.borderRight = s.borderTop = s.borderBottom = border;
  s.name = name;
  m_sprites.push_back(std::move(s));
  m_byName[name] = &m_sprites.back();
  return m_sprites.back();
}

const Sprite* SpriteAtlas::Find(const std::string& name) const {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second;
}

}  // namespace gf
