// The last line of a headless trace: where the run stands when it stops (stage, state,
// money, crime stars, income and the number of carried goods).
#pragma once

#include <string>

namespace game {

class RunSummary {
 public:
  // Writes {"event": "summary", ...} to the trace (after its frame and time).
  static void Write();
  // The same for a person: "Stage 1 cleared: 1234 money (income 567), 3 goods, 2.5 stars."
  static std::string Describe();
};

}  // namespace game
