#pragma once
// Static batching: many still meshes that share a material drawn as one. A board has hundreds
// of road pieces in a handful of materials; drawn one by one they cost a draw call each in the
// camera pass and again in the shadow pass, which dominates a phone's frame.

namespace gf {

class GameObject;

namespace StaticBatch {

inline constexpr const char* k_BATCH_NAME = "StaticBatch";

// Side of a batch's square of ground, world units: a third of a board's 63 across. One mesh for
// a whole board could not be culled (the shadow map and the camera see part of it); much
// smaller squares cost a draw call each in both passes.
inline constexpr float k_CHUNK_SIZE = 21.0f;

// A batch switches to its low detail when it spans fewer pixels than this: a chunk seen whole
// from far off (the match's opening overview), where 0.1-unit roundings are under a pixel.
inline constexpr float k_FAR_CHUNK_PIXELS = 180.0f;

// Merges the meshes of the active, enabled mesh renderers below `root` (root included) into one
// mesh per material, layer, shadow setting and chunk (a square of `chunkSize` in root's x/z that
// holds the piece's centre), in `root`'s local space, on new children of `root` named
// "StaticBatch"; the merged renderers are disabled, their objects stay (colliders,
// lookups). A previous batch of `root` is destroyed first, so calling it again after adding
// pieces rebatches. The pieces must not move afterwards: a piece that has to move (a falling
// floor) needs its renderer enabled again and its mesh left out of the batch by a rebatch.
// A batch whose pieces have low-detail meshes (Mesh::lowDetail) gets one too, merged from those
// (and from the meshes of pieces without). Returns the number of batches made.
int Combine(GameObject& root, float chunkSize = k_CHUNK_SIZE);

}  // namespace StaticBatch
}  // namespace gf
