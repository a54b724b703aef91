#pragma once

namespace gf {

// Registers the match's particle effects under their resource paths (EffectTemplatePath) and
// BulletParticles, the trail and glow the bullet templates carry.
void RegisterEffectAssets();

class GameObject;
// Adds a bullet's own particles under `bullet`: a short glowing trail, and for the super bullet a
// looping glow that follows it. Colours in 0xRRGGBB.
void AddBulletParticles(GameObject& bullet, unsigned glowRgb, float size, bool superGlow);

}  // namespace gf
