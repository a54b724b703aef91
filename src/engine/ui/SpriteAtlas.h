#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace gf {

// Interface images packed into shared pages, so a screen of panels, icons and buttons draws in
// a few batches. Images are added once (procedural art at start-up) and kept for the run;
// sprites handed out stay valid. A page that is full starts the next one.
class SpriteAtlas {
 public:
  static constexpr int k_PAGE_SIZE = 1024;  // pixels; larger images get a page of their own
  static constexpr int k_GUTTER = 2;        // transparent pixels between images

  // The atlas the interface's sprites live in.
  static SpriteAtlas& Shared();

  // Packs `image` under `name` with a nine-slice `border` (pixels on every side); a name added
  // before returns the sprite it has.
  const Sprite& Add(const std::string& name, const Texture2D& image, float border = 0.0f);
  // The sprite added under `name`, or null.
  const Sprite* Find(const std::string& name) const;
  int PageCount() const { return static_cast<int>(m_pages.size()); }

 private:
  struct Page {
    std::shared_ptr<Texture2D> texture;
    int penX = 0, penY = 0, rowHeight = 0;
  };
  Page* Place(int w, int h, int& x, int& y);

  std::vector<Page> m_pages;
  std::deque<Sprite> m_sprites;
  std::map<std::string, const Sprite*> m_byName;
};

}  // namespace gf
