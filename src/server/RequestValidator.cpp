// Type and set checks of each member before anything is kept.
#include "server/RequestValidator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace server {

namespace {

using Json = nlohmann::json;

// The array's size also serves as the exact member count a report must have, so a member added
// here becomes required at once.
constexpr std::array<const char*, 7> kAccessMembers = {"cc",   "platform", "packageName", "cuid",
                                                       "idfv", "idfa",     "accessType"};
// The limits count bytes, not characters: a three-byte UTF-8 character uses three of the 256.
constexpr size_t kMaxText = 256;
constexpr size_t kMaxName = 64;
constexpr size_t kMaxParams = 32;

Refusal Bad(std::string reason) { return {400, std::move(reason)}; }

bool IsHex32(const std::string& text) {
  // The cast matters because the cctype functions are undefined for negative char values, which
  // bytes above 127 can be. Uppercase A to F is refused.
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
         });
}

bool IsRegion(const std::string& text) {
  auto all = [&](int (*test)(int)) {
    return std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
  };
  // Accepts no region at all, two capitals or three digits: "", "US" and "419" pass, while "us"
  // and "U1" do not.
  return text.empty() || (text.size() == 2 && all(std::isupper)) || (text.size() == 3 && all(std::isdigit));
}

bool IsPackageName(const std::string& text) {
  return !text.empty() && text.size() <= kMaxText && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  });
}

bool IsShortText(const Json& value, size_t maxSize) {
  // The type test must come first, since get_ref throws on a value that is not a string.
  return value.is_string() && value.get_ref<const std::string&>().size() <= maxSize;
}

bool Parse(std::string_view body, Json& json) {
  // The last argument turns parse exceptions off; malformed input then yields a discarded value,
  // which the next line tests.
  json = Json::parse(body.begin(), body.end(), nullptr, false);
  return !json.is_discarded();
}

Refusal CheckAccessMembers(const Json& json) {
  if (!json.is_object()) return Bad("expected a JSON object");
  for (const char* member : kAccessMembers) {
    if (!json.contains(member)) return Bad(std::string("missing member ") + member);
  }
  // All seven members were found above, so a different size can only mean extra ones. Together the
  // two checks demand exactly the listed set.
  if (json.size() != kAccessMembers.size()) return Bad("unknown members");
  for (const char* member : kAccessMembers) {
    const Json& value = json[member];
    // Only idfa may be null, and it must still be present: leaving it out is refused by the first
    // loop.
    bool nullable = std::string_view(member) == "idfa";
    if (!IsShortText(value, kMaxText) && !(nullable && value.is_null())) {
      return Bad(std::string(member) + ": expected a string" + (nullable ? " or null" : "") + " of at most 256 bytes");
    }
  }
  // A default Refusal has status 0, which callers read as accepted.
  return {};
}

Refusal CheckAccessValues(const AccessRecord& r) {
  if (!IsRegion(r.cc)) return Bad("cc: expected a region code such as US");
  if (r.platform != "android" && r.platform != "ios" && r.platform != "unknown") {
    return Bad("platform: expected android, ios or unknown");
  }
  if (!IsPackageName(r.packageName)) return Bad("packageName: expected a bundle identifier");
  if (!IsHex32(r.cuid)) return Bad("cuid: expected 32 lowercase hexadecimal digits");
  // Only emptiness is tested here, as CheckAccessMembers has already limited the length to 256
  // bytes.
  if (r.idfv.empty()) return Bad("idfv: expected a device identifier");
  if (r.accessType != "install" && r.accessType != "access") return Bad("accessType: expected install or access");
  return {};
}

// "Stage 007" of a "Try" or "Clear" gives stage 7.
std::optional<int> StageOf(const std::string& name, const Json& params) {
  if ((name != "Try" && name != "Clear") || params.size() != 1) return std::nullopt;
  // Relies on ReadEvent having checked that each parameter is a string; get_ref would throw
  // otherwise. The parameter's key plays no part.
  const std::string& value = params.begin()->get_ref<const std::string&>();
  size_t space = value.rfind(' ');
  // Takes what follows the last space: "Stage 007" gives "007", and a value without a space gives
  // "", which yields no stage.
  std::string digits = space == std::string::npos ? "" : value.substr(space + 1);
  bool allDigits = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Nine digits at most keep the number within int (999999999), so stoi cannot throw out of range.
  // A value that does not fit leaves the stage unset, but the event is still accepted.
  if (digits.empty() || digits.size() > 9 || !allDigits) return std::nullopt;
  return std::stoi(digits);
}

Refusal ReadEvent(const Json& json, int64_t receivedAt, EventRecord& event) {
  // Exactly four members here, and each of the four names found below, leaves no room for an
  // unknown one.
  if (!json.is_object() || json.size() != 4) return Bad("each event: expected name, userId, time and params");
  auto name = json.find("name");
  auto user = json.find("userId");
  auto time = json.find("time");
  auto params = json.find("params");
  if (name == json.end() || !IsShortText(*name, kMaxName) || name->get_ref<const std::string&>().empty()) {
    return Bad("event name: expected a string of 1 to 64 bytes");
  }
  if (user == json.end() || !user->is_string() || !IsHex32(user->get<std::string>())) {
    return Bad("event userId: expected 32 lowercase hexadecimal digits");
  }
  // A number written with a fraction or exponent, such as 12.0, parses as floating point and is
  // refused.
  if (time == json.end() || !time->is_number_integer()) return Bad("event time: expected an integer");
  if (params == json.end() || !params->is_object() || params->size() > kMaxParams) {
    return Bad("event params: expected an object of at most 32 members");
  }
  for (const auto& [key, value] : params->items()) {
    if (key.size() > kMaxName || !IsShortText(value, kMaxText)) return Bad("event params: expected short strings");
  }
  event.name = name->get<std::string>();
  event.userId = user->get<std::string>();
  event.time = time->get<int64_t>();
  // Stores the parameters serialised anew, so spacing and member order can differ from what was
  // sent.
  event.params = params->dump();
  event.stage = StageOf(event.name, *params);
  event.receivedAt = receivedAt;
  return {};
}

}  // namespace

Refusal RequestValidator::CheckEnvelope(std::string_view contentType, size_t bodySize, size_t maxBody) {
  // Drops parameters after the semicolon: "application/json; charset=utf-8" leaves
  // "application/json". Without a semicolon, find gives npos and the whole value is kept.
  std::string_view type = contentType.substr(0, contentType.find(';'));
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  // The type is judged before the size, so an oversized body of the wrong type gets 415, not 413.
  if (type != "application/json") return {415, "expected Content-Type: application/json"};
  if (bodySize > maxBody) return {413, "the body is larger than " + std::to_string(maxBody) + " bytes"};
  return {};
}

Refusal RequestValidator::ReadAccess(std::string_view body, int64_t receivedAt, AccessRecord& record) {
  Json json;
  if (!Parse(body, json)) return Bad("malformed JSON");
  // Must pass before the reads below, since get<std::string> throws on a member of another type.
  if (Refusal refusal = CheckAccessMembers(json); refusal.status) return refusal;
  record.cc = json["cc"].get<std::string>();
  record.platform = json["platform"].get<std::string>();
  record.packageName = json["packageName"].get<std::string>();
  record.cuid = json["cuid"].get<std::string>();
  record.idfv = json["idfv"].get<std::string>();
  record.idfa = json["idfa"].is_null() ? std::nullopt : std::optional(json["idfa"].get<std::string>());
  record.accessType = json["accessType"].get<std::string>();
  record.receivedAt = receivedAt;
  // The record is already filled when its values are checked, so a caller must drop it if the
  // returned status is not 0.
  return CheckAccessValues(record);
}

Refusal RequestValidator::ReadEvents(std::string_view body, int64_t receivedAt, std::vector<EventRecord>& events) {
  Json json;
  if (!Parse(body, json)) return Bad("malformed JSON");
  // Any other shape, including an object with a second member beside "events", is mapped to end()
  // and refused by the next test.
  auto list = json.is_object() && json.size() == 1 ? json.find("events") : json.end();
  if (list == json.end() || !list->is_array() || list->empty() || list->size() > MAX_EVENTS) {
    return Bad("expected {\"events\": [...]} with 1 to 500 events");
  }
  // Sized up front and filled in place. The first bad event refuses the whole batch and leaves the
  // vector partly filled, so its contents count only when the status is 0.
  events.resize(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    if (Refusal refusal = ReadEvent((*list)[i], receivedAt, events[i]); refusal.status) return refusal;
  }
  return {};
}

}  // namespace server
