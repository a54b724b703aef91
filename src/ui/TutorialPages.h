#pragma once
// The pages of the tutorial, each a title, a moving picture made of the game's own characters,
// bullets and items on a little board, and a caption: how to turn, the falling floor, shooting
// from behind, the items. The results screen opens page 2 (shooting) after losses.
namespace gf {

class Transform;

inline constexpr float k_TUTORIAL_PAGE_WIDTH = 900.0f;   // canvas units of one page (a carousel cell)
inline constexpr float k_TUTORIAL_PAGE_HEIGHT = 700.0f;

// Adds the pages, in order, as children of `content`.
void AddTutorialPages(Transform& content);

}  // namespace gf
