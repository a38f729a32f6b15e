// Reading a scripted run. Every line is checked before the run starts, so a typo late in a
// long script is found at once and not after minutes of play.
#include "game/dev/InputScript.h"

#include "platform/data/EnumInfo.h"
#include "platform/data/JsonValues.h"
#include "platform/data/WholeFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <optional>

namespace game {

namespace {

using Json = nlohmann::json;

// The screen buttons a script may press, by the names of their objects: the game's own, then
// the publisher's (the cross-promotion button, an ad's close, the offline retry, the ad test panel).
constexpr const char* kButtons[] = {"start",         "income",      "speed",         "setting",
                                    "sound",         "haptic",      "retry",         "next",
                                    "promo",         "close-ad",    "retry-network", "test-interstitial",
                                    "test-rewarded", "test-banner", "test-try",      "test-clear"};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsButton(std::string_view name) {
  return std::any_of(std::begin(kButtons), std::end(kButtons), [&](const char* b) { return SameName(b, name); });
}

// "start, income, …, test-try or test-clear", for the message about an unknown button.
std::string ButtonList() {
  std::string list;
  const size_t count = std::size(kButtons);
  for (size_t i = 0; i < count; ++i) list += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + kButtons[i];
  return list;
}

// A key by its name ("E", "R", "1"); digits name the number row.
std::optional<engine::KeyCode> KeyOf(std::string_view name) {
  const engine::EnumInfo& keys = engine::EnumInfoOf<engine::KeyCode>();
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) {
    std::string alpha = "ALPHA" + std::string(name);
    if (auto v = keys.ValueOf(alpha)) return static_cast<engine::KeyCode>(*v);
  }
  for (const engine::EnumEntry& e : keys.Entries()) {
    if (e.value != static_cast<int>(engine::KeyCode::NONE) && SameName(e.name, name)) {
      return static_cast<engine::KeyCode>(e.value);
    }
  }
  return std::nullopt;
}

// A number a float holds as a finite value.
std::optional<float> FiniteNumber(const Json& j) {
  float v = 0.0f;
  if (!engine::json::FromJson(j, v)) return std::nullopt;
  return v;
}

// The first member that is not one of `known`, or empty.
std::string UnknownField(const Json& j, std::initializer_list<const char*> known) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; })) return it.key();
  }
  return {};
}

// The action of one parsed line, or a message saying what is wrong with it.
std::string ReadAction(const Json& j, InputScript::Action& a) {
  if (!j.is_object()) return "expected an object like {\"t\": 1.0, \"do\": \"start\"}";
  auto t = j.find("t");
  std::optional<float> seconds = t == j.end() ? std::nullopt : FiniteNumber(*t);
  if (!seconds) return "\"t\" must be a number of seconds";
  a.t = *seconds;
  if (!(a.t >= 0.0f)) return "\"t\" must not be negative";
  auto what = j.find("do");
  if (what == j.end() || !what->is_string()) return "\"do\" must be one of start, steer, press, key";
  const std::string& kind = what->get_ref<const std::string&>();
  std::string unknown;
  if (kind == "start") {
    a.kind = InputScript::Kind::START;
    unknown = UnknownField(j, {"t", "do"});
  } else if (kind == "steer") {
    a.kind = InputScript::Kind::STEER;
    auto x = j.find("x");
    std::optional<float> place = x == j.end() ? std::nullopt : FiniteNumber(*x);
    if (!place) return "a steer needs a number \"x\"";
    a.x = *place;
    unknown = UnknownField(j, {"t", "do", "x"});
  } else if (kind == "press" || kind == "key") {
    bool press = kind == "press";
    a.kind = press ? InputScript::Kind::PRESS : InputScript::Kind::KEY;
    const char* field = press ? "button" : "key";
    auto name = j.find(field);
    if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
      return std::string("a ") + kind + " needs a text \"" + field + "\"";
    }
    a.name = name->get<std::string>();
    if (press && !IsButton(a.name)) {
      return "unknown button \"" + a.name + "\" (" + ButtonList() + ")";
    }
    if (!press) {
      std::optional<engine::KeyCode> key = KeyOf(a.name);
      if (!key) return "unknown key \"" + a.name + "\"";
      a.key = *key;
    }
    unknown = UnknownField(j, {"t", "do", field});
  } else {
    return "unknown action \"" + kind + "\" (start, steer, press or key)";
  }
  if (!unknown.empty()) return "unknown field \"" + unknown + "\"";
  return {};
}

}  // namespace

bool InputScript::Load(const std::string& file, std::string& error) {
  std::string why;
  std::optional<std::string> text = engine::ReadWholeFile(file, kMaxBytes, why);
  if (!text) {
    error = file + ": " + why + "; an input script is a file of JSON lines";
    return false;
  }
  return Parse(*text, file, error);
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
