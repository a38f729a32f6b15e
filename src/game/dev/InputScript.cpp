// Reading a scripted run. Every line is checked before the run starts, so a typo late in a
// long script is found at once and not after minutes of play.
#include "game/dev/InputScript.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::json;

// The action of one parsed line, or a message saying what is wrong with it.
std::string ReadAction(const Json& j, InputScript::Action& a) {
  if (!j.is_object()) return "expected an object like {\"t\": 1.0, \"do\": \"start\"}";
  auto t = j.find("t");
  if (t == j.end() || !t->is_number()) return "\"t\" must be a number of seconds";
  a.t = t->get<float>();
  if (!(a.t >= 0.0f)) return "\"t\" must not be negative";
  auto what = j.find("do");
  if (what == j.end() || !what->is_string()) return "\"do\" must be one of start, steer, press, key";
  const std::string& kind = what->get_ref<const std::string&>();
  if (kind == "start") {
    a.kind = InputScript::Kind::START;
  } else if (kind == "steer") {
    a.kind = InputScript::Kind::STEER;
    auto x = j.find("x");
    if (x == j.end() || !x->is_number()) return "a steer needs a number \"x\"";
    a.x = x->get<float>();
  } else if (kind == "press" || kind == "key") {
    bool press = kind == "press";
    a.kind = press ? InputScript::Kind::PRESS : InputScript::Kind::KEY;
    const char* field = press ? "button" : "key";
    auto name = j.find(field);
    if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
      return std::string("a ") + kind + " needs a text \"" + field + "\"";
    }
    a.name = name->get<std::string>();
  } else {
    return "unknown action \"" + kind + "\" (start, steer, press or key)";
  }
  return {};
}

}  // namespace

bool InputScript::Load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot read the input script";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file, error);
}

bool InputScript::Parse(std::string_view text, std::string_view source, std::string& error) {
  actions_.clear();
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    auto fail = [&](const std::string& why) {
      error = std::string(source) + ":" + std::to_string(lineNumber) + ": " + why;
      actions_.clear();
      return false;
    };
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) return fail("not a JSON object");
    Action a;
    a.line = lineNumber;
    if (std::string why = ReadAction(j, a); !why.empty()) return fail(why);
    if (!actions_.empty() && a.t < actions_.back().t) {
      return fail("out of time order (t " + j["t"].dump() + " comes before the line above)");
    }
    actions_.push_back(std::move(a));
  }
  return true;
}

}  // namespace game
