#pragma once
// The fifteen animal characters (skins 1–15) as rigs of parts: a leaning body with head and legs,
// two arms on shoulder pivots, a muzzle point at the mouth, a dust puff at the feet, and one or
// two loose parts (ears, tail, mane, comb) on rigid bodies jointed to a proxy that follows the
// body. Each faces +z, stands on y = 0 and is about 3 units tall (the giraffe nearly 6).
namespace gf {

class GameObject;

// Registers "Prefabs/Characters/Character_01" … "_15". Call once at start-up.
void RegisterCharacterAssets();

// Builds skin `skinId`'s character (1 … 15) into `root`, as its template does.
void BuildCharacter(GameObject& root, int skinId);

}  // namespace gf
