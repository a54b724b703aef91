#pragma once
// The menu's white pictograms, drawn from distance shapes at start-up into the shared atlas so
// images tint them (a speaker, a phone shaking, a gear, a trophy, ...). Made once, kept for the run.
namespace gf {

struct Sprite;

enum class Icon {
  GEAR,
  SOUND_ON,
  SOUND_OFF,
  VIBRATION_ON,
  VIBRATION_OFF,
  TROPHY,
  SKIN,       // a character's head with ears
  RANK_LIST,  // a podium
  RECORD,     // a bar chart
  HELP,       // a question mark
  RESET,      // a circular arrow
  FINGER,     // a fingertip touching (the tutorial's gestures)
  ARROW,      // a bold arrow pointing right
  ARROW_LEFT, // the same pointing left
  CROSS,      // a cross, "no"
  CHECK,      // a tick, "yes"
  PENCIL,     // the name can be edited
  BOOST,      // two chevrons pointing up, as on the speed item
};

// The icon's sprite (128 × 128 pixels, white on clear).
const Sprite& IconSprite(Icon icon);

}  // namespace gf
