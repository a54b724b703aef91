// gridfire-sim board B: one line per block state s = 0 ... 3 of board B.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "JsonLine.h"
#include "sim/GameBoardShape.h"

namespace gf::sim_tool {

// Checks the arguments, then writes the shapes in state order. argv[0] is the subcommand's own
// name, so one board number means argc is 2.
int RunBoard(int argc, char** argv) {
  int board = 0;
  if (argc != 2)
    return ArgumentError("board", "expected one board number, got " + std::to_string(argc - 1) + " arguments", k_BOARD_USAGE);
  // ParseInt comes first so that the range tests look at a parsed number, and the range must hold
  // before k_BOARDS is indexed below.
  if (!ParseInt(argv[1], board) || board < 0 || board >= GameBoardShape::k_BOARD_COUNT)
    return ArgumentError("board", std::string("expected a whole number from 0 to ") +
                                      std::to_string(GameBoardShape::k_BOARD_COUNT - 1) + ", got '" + argv[1] + "'",
                         k_BOARD_USAGE);
  const GameBoardShape& full = GameBoardShape::k_BOARDS[board];
  for (int state = 0; state < GameBoardShape::k_BLOCK_STATES; ++state) {
    // The full board serves as the entry point: its table leads to the shape for each block state,
    // and all the values printed come from that shape.
    const GameBoardShape& shape = *full.m_shapeByBlockState[state];
    // A new line object is needed for each state, as Finish moves the text out of it.
    json::JsonLine line;
    line.Int("board", board)
        .Int("state", state)
        .Int("floors", shape.k_NUM_FLOORS)
        .Array("data", shape.m_data)
        .Array("height", shape.m_height)
        .Array("vertHeight", shape.m_vertHeight)
        .Array("conn", shape.m_connections)
        .Array("nextUp", shape.m_nextConnectionUp)
        .Array("nextRight", shape.m_nextConnectionRight)
        .Array("nextDown", shape.m_nextConnectionDown)
        .Array("nextLeft", shape.m_nextConnectionLeft)
        .Array("period", shape.m_blockPeriod)
        .Array("distToSafety", shape.m_distToSafety)
        .Array("spawnPoints", shape.m_spawnPoints)
        .Array("spawnDirections", shape.m_spawnDirections)
        .Array("poles", shape.m_polePoints)
        .Array("dynamite", shape.m_dynamitePos);
    const std::string text = line.Finish();
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  // Output may still sit in the stdout buffer, so a write error can first show up here; a failed
  // flush gives status 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace gf::sim_tool
