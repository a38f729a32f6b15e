// Plain values to and from JSON: numbers, vectors as arrays, rotations as Euler degrees,
// colours as [r, g, b, a] (or "#RRGGBB[AA]" when read), boxes as {"center", "size"}.
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/data/JsonView.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine::json {

using Json = nlohmann::json;

Json ToJson(bool v);
Json ToJson(int v);
Json ToJson(float v);
Json ToJson(const std::string& v);
Json ToJson(Vec2 v);
Json ToJson(Vec3 v);
Json ToJson(Quat v);
Json ToJson(Color v);
Json ToJson(const Bounds& v);

// A number a float can hold: never NaN, an infinity or beyond the float range.
bool FitsFloat(double v);

// Each returns false (and leaves `out` alone) when the JSON is not of the right shape.
// A tree reads as a view of itself.
bool FromJson(JsonView j, bool& out);
bool FromJson(JsonView j, int& out);
bool FromJson(JsonView j, float& out);
bool FromJson(JsonView j, std::string& out);
bool FromJson(JsonView j, Vec2& out);
bool FromJson(JsonView j, Vec3& out);
bool FromJson(JsonView j, Quat& out);
bool FromJson(JsonView j, Color& out);
bool FromJson(JsonView j, Bounds& out);

// The text under `key` of an object; `fallback` when it is absent or not a text.
std::string TextMember(JsonView j, const char* key, const std::string& fallback);

// A value as it appears in the file, cut short for messages.
std::string Excerpt(JsonView j);

// The expected shape, for error messages ("a number", "an array of 3 numbers").
const char* ShapeName(const bool*);
const char* ShapeName(const int*);
const char* ShapeName(const float*);
const char* ShapeName(const std::string*);
const char* ShapeName(const Vec2*);
const char* ShapeName(const Vec3*);
const char* ShapeName(const Quat*);
const char* ShapeName(const Color*);
const char* ShapeName(const Bounds*);

}  // namespace engine::json
