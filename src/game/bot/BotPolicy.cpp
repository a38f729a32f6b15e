// The bot's policies by name.
#include "game/bot/BotPolicy.h"

namespace game {

namespace {

BotPolicy Best() {
  BotPolicy p;
  p.name = "best";
  return p;
}

// A player who reacts a quarter of a second late, looks less far ahead, drags slower and
// misses one good in five.
BotPolicy Casual() {
  BotPolicy p;
  p.name = "casual";
  p.horizon = 0.9f;
  p.replanEvery = 0.25f;
  p.lateralSpeed = 45.0f;
  p.missChance = 0.2f;
  p.dodgeMargin = 0.0f;
  return p;
}

}  // namespace

std::optional<BotPolicy> BotPolicy::ByName(std::string_view name) {
  if (name == "best") return Best();
  if (name == "casual") return Casual();
  return std::nullopt;
}

std::vector<std::string> BotPolicy::Names() { return {"best", "casual"}; }

}  // namespace game
