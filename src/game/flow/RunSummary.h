// The last line of a headless trace: where the run stands when it stops (stage, state,
// money, crime stars, income and the number of carried goods).
#pragma once

namespace game {

class RunSummary {
 public:
  // Writes {"event": "summary", ...} to the trace (after its frame and time).
  static void Write();
};

}  // namespace game
