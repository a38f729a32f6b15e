// Plain values to and from JSON.
#include "platform/data/JsonValues.h"

#include <cmath>
#include <limits>

namespace engine::json {

namespace {

// Converts plain values between JSON and the engine's types. Each FromJson checks the shape first
// and assigns its result last, so a refused value leaves the caller's default in place. Vectors,
// rotations, colours and boxes are built on Floats, which applies the same range check to array
// items as single floats get. Excerpt and ShapeName supply the two halves of an "expected, found"
// message.
bool IsFloat(JsonView j) { return j.IsNumber() && FitsFloat(j.Number()); }

bool Floats(JsonView j, float* out, size_t n) {
  // The exact size check also keeps the writes below within out.
  if (!j.IsArray() || j.Size() != n) return false;
  bool all = true;
  size_t i = 0;
  j.ForEachItem([&](JsonView item) {
    // The loop can't stop early, so after the first bad item the flag blocks further writes. Items
    // before it are already in out, which is why callers pass a scratch array.
    all = all && IsFloat(item);
    if (all) out[i++] = static_cast<float>(item.Number());
  });
  return all;
}

// Rounds away float noise from Euler extraction so saved files stay readable.
float Tidy(float degrees) {
  // Four decimals are kept: 89.99999 becomes 90.
  float r = std::round(degrees * 10000.0f) / 10000.0f;
  // Negative zero equals zero, so this turns it into plain 0 and no "-0.0" is saved.
  return r == 0.0f ? 0.0f : r;
}

}  // namespace

Json ToJson(bool v) { return v; }
Json ToJson(int v) { return v; }
Json ToJson(float v) { return v; }
Json ToJson(const std::string& v) { return v; }
Json ToJson(Vec2 v) { return Json::array({v.x, v.y}); }
Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
// Written as three angles in degrees, the form the Quat reader passes to Quat::Euler.
Json ToJson(Quat v) {
  Vec3 e = v.EulerAngles();
  return Json::array({Tidy(e.x), Tidy(e.y), Tidy(e.z)});
}
Json ToJson(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
Json ToJson(const Bounds& v) { return Json{{"center", ToJson(v.center)}, {"size", ToJson(v.size)}}; }

bool FromJson(JsonView j, bool& out) {
  if (!j.IsBool()) return false;
  out = j.Bool();
  return true;
}

bool FromJson(JsonView j, int& out) {
  if (j.IsInteger()) {
    long long v = j.Integer();
    // Checked while still wide, before narrowing: 3000000000 is refused, not wrapped.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.IsNumber()) {
    double v = j.Number();
    // A number written with a fraction or exponent passes if it is whole: 3.0 gives 3, 3.5 is
    // refused. The range check must come before the cast, which is undefined for values an int
    // can't hold.
    if (v != std::floor(v) || std::abs(v) > 2147483647.0) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

bool FitsFloat(double v) {
  // The limit matters even for finite numbers: 1e39 fits a double but not a float.
  return std::isfinite(v) && std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool FromJson(JsonView j, float& out) {
  if (!IsFloat(j)) return false;
  out = static_cast<float>(j.Number());
  return true;
}

bool FromJson(JsonView j, std::string& out) {
  if (!j.IsString()) return false;
  out = j.Text();
  return true;
}

bool FromJson(JsonView j, Vec2& out) {
  float f[2];
  if (!Floats(j, f, 2)) return false;
  out = {f[0], f[1]};
  return true;
}

bool FromJson(JsonView j, Vec3& out) {
  float f[3];
  if (!Floats(j, f, 3)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool FromJson(JsonView j, Quat& out) {
  // Goes through a local vector, so a bad array leaves out untouched.
  Vec3 e;
  if (!FromJson(j, e)) return false;
  out = Quat::Euler(e);
  return true;
}

bool FromJson(JsonView j, Color& out) {
  if (j.IsString()) {
    auto parsed = ParseHtmlColor(j.Text());
    if (!parsed) return false;
    out = *parsed;
    return true;
  }
  // Alpha starts at 1 for colours of three numbers: [1, 0, 0] becomes opaque red.
  float f[4] = {0, 0, 0, 1};
  // A wrong length fails before anything is written, so the second try starts from the defaults;
  // four items with a bad one fail both tries.
  if (!Floats(j, f, 4) && !Floats(j, f, 3)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool FromJson(JsonView j, Bounds& out) {
  std::optional<JsonView> center = j.Find("center");
  std::optional<JsonView> size = j.Find("size");
  // Both parts are required; a value that is not an object has neither and is refused here.
  if (!center || !size) return false;
  // Filled apart from out, so a good center with a bad size changes nothing.
  Bounds b;
  if (!FromJson(*center, b.center) || !FromJson(*size, b.size)) return false;
  out = b;
  return true;
}

std::string TextMember(JsonView j, const char* key, const std::string& fallback) {
  std::optional<JsonView> member = j.Find(key);
  return member && member->IsString() ? std::string(member->Text()) : fallback;
}

std::string Excerpt(JsonView j) {
  constexpr size_t kLongest = 80;
  std::string text = j.Dump();
  // Counts bytes: 80 are kept and the dots come on top.
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

// The pointer is never read; its type alone picks the text, so a caller can pass the address of
// the field it failed to fill.
const char* ShapeName(const bool*) { return "true or false"; }
const char* ShapeName(const int*) { return "a whole number"; }
const char* ShapeName(const float*) { return "a finite number"; }
const char* ShapeName(const std::string*) { return "a text"; }
const char* ShapeName(const Vec2*) { return "an array of 2 numbers"; }
const char* ShapeName(const Vec3*) { return "an array of 3 numbers"; }
const char* ShapeName(const Quat*) { return "an array of 3 angles in degrees"; }
const char* ShapeName(const Color*) { return "a colour [r, g, b, a] or \"#RRGGBBAA\""; }
const char* ShapeName(const Bounds*) { return "a box {\"center\": [x, y, z], \"size\": [x, y, z]}"; }

}  // namespace engine::json
