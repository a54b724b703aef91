#pragma once
// The JSON Lines form of a match state and its results, as gridfire-sim trace prints them (no
// spaces; FixedPoint as its raw value, booleans as 0 or 1, enums as integers). The determinism
// tests hash the same text, so a change here shows up as a change of the golden hash.
#include <span>
#include <string>

#include "sim/GameState.h"

namespace gf {

// Appends {"t":..,"bs":..,"in":[..],"p":[..12 participants..],"b":[..active bullets..],"i":[..active items..]}
// without a newline.
void AppendStateLine(std::string& out, const GameState& state, std::span<const GameState::Input> inputs);
// Appends {"result":[[index,place,deathFrame],...]} in results order, without a newline.
void AppendResultLine(std::string& out, const GameState& state);

}  // namespace gf
