/*
 * Gathers the shared colours as compile-time constants, each built from a red-green-blue hex
 * value. Scene pieces and interface code read them directly, so changing one value here recolours
 * every user of that name.
 */
#pragma once

#include "engine/render/Color.h"

namespace gf::Palette {

// The toy look: saturated but soft colours (see ART.md). One place so scenes stay consistent.
inline constexpr Color k_SKY = Color::Hex(0x9FD3F0);
inline constexpr Color k_SKY_FOG = Color::Hex(0xB9E0F5);
inline constexpr Color k_GROUND_BOUNCE = Color::Hex(0x8E8A6E);
inline constexpr Color k_SUN = Color::Hex(0xFFF0D8);

// Field colours. The tutorial pictures use them too: the meadow is their ground, and the road side
// is drawn 8 units below the road slab to give it a visible edge, so it has to stay distinct from
// the road colour.
inline constexpr Color k_MEADOW = Color::Hex(0x92D672);
inline constexpr Color k_MEADOW_DARK = Color::Hex(0x6DBA5E);
inline constexpr Color k_SOIL = Color::Hex(0xC08A5B);
inline constexpr Color k_SOIL_DARK = Color::Hex(0x93683F);
inline constexpr Color k_ROAD = Color::Hex(0xE8DCC2);
inline constexpr Color k_ROAD_STRIPE = Color::Hex(0xFFF8E8);
inline constexpr Color k_ROAD_SIDE = Color::Hex(0xC9B99A);
inline constexpr Color k_POLE = Color::Hex(0xF0E8DA);
inline constexpr Color k_TRUNK = Color::Hex(0x9A6642);
inline constexpr Color k_LEAF_A = Color::Hex(0x4FB062);
inline constexpr Color k_LEAF_B = Color::Hex(0x69C770);
inline constexpr Color k_LEAF_C = Color::Hex(0x3E9C5A);
inline constexpr Color k_ROCK = Color::Hex(0xB3B1BE);
inline constexpr Color k_ROCK_DARK = Color::Hex(0x9593A3);
inline constexpr Color k_WATER = Color::Hex(0x6CC6EC);
inline constexpr Color k_FLOWER_RED = Color::Hex(0xFF6F7D);
inline constexpr Color k_FLOWER_YELLOW = Color::Hex(0xFFD75E);
inline constexpr Color k_FLOWER_WHITE = Color::Hex(0xFFFFFF);
inline constexpr Color k_DYNAMITE = Color::Hex(0xE8483F);

inline constexpr Color k_ITEM_BOOST = Color::Hex(0x4FC3FF);
inline constexpr Color k_ITEM_SUPER = Color::Hex(0xFF8A3D);
inline constexpr Color k_ITEM_SHIELD = Color::Hex(0xB98CFF);

// The shadow colour also fills the frame around each tutorial picture.
inline constexpr Color k_UI_TEXT = Color::Hex(0xFFFFFF);
inline constexpr Color k_UI_SHADOW = Color::Hex(0x2B4A6B);

}  // namespace gf::Palette
