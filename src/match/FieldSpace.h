#pragma once
// FieldSpace: where the match's board stands in the world and where its models are found — the
// one home of what the driver, its drawing (GameFieldView), its scenery (GameFieldScenery), the
// asset library and the screens that show match models share. The simulation's own units stay in
// sim/; stepping constants stay with the driver.
//
// A board cell (x, y) of floor z stands at world (x, height, 3y): one world unit across the
// board's width, three along its length, height from the board's height units below.
#include "sim/Direction.h"
#include "sim/GameBoardShape.h"

namespace gf::FieldSpace {

// ---- Heights ----
inline constexpr float k_FLOOR_HEIGHT_RANGE = 15.0f;  // world units of the board's height range
inline constexpr float k_FLOOR_HEIGHT = 7.5f;         // world units of one floor (a pole's height)
// World units per board height unit: the height range over the board's largest height. Changing
// it moves every road, pole, item and character, and so every picture of a match.
inline constexpr float k_HEIGHT_MULT = k_FLOOR_HEIGHT_RANGE / static_cast<float>(GameBoardShape::k_MAX_HEIGHT);

// ---- A cell's connection bits (GameBoardShape::m_connections) ----
inline constexpr int k_UP = DIRMASK_UP, k_RIGHT = DIRMASK_RIGHT, k_DOWN = DIRMASK_DOWN, k_LEFT = DIRMASK_LEFT;

// ---- Resource paths of the match's models (registered by the asset library) ----
inline constexpr const char* k_ITEM_PATH = "GameField/Prefabs/Items/Item_";  // + ItemType 0 … 6
inline constexpr const char* k_ROAD_PATH = "GameField/Prefabs/Roads/";       // + "Road_" or "RoadUp_" + piece name
inline constexpr const char* k_POLE_PATH = "GameField/Prefabs/Roads/Pole";
inline constexpr const char* k_ARROW_PATH = "GameField/Prefabs/TurnArrow";
inline constexpr const char* k_ROAD_MATERIAL_PATH = "Materials/Road_Stage";  // + theme 1 … 4

}  // namespace gf::FieldSpace
