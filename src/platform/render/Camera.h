// The rendering camera: a perspective view along the object's forward axis (+z), with the
// screen's aspect. World-to-screen gives pixels with the origin at the bottom left and z the
// depth in front of the camera in world units; screen-to-world gives rays from the camera.
// The main camera is the first enabled camera flagged `isMain`.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Mat4.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace engine {

class Camera : public Component {
  SS_OBJECT(Camera, Component)

 public:
  // A half-line from `origin` along the unit vector `direction`.
  struct Ray {
    Vec3 origin;
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
  };

  Camera();

  void Fields(FieldVisitor& v) override;

  // The main camera, or none.
  static Camera* Main();

  // Width over height of the screen.
  float GetAspect() const;

  // Pixels (origin bottom left) and depth along the view axis. Points behind the camera have
  // a negative z; their x and y are mirrored through the centre, as a perspective divide gives.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // A point at depth `screen.z` in front of the camera under the pixel (screen.x, screen.y).
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // The ray from the camera's position through a pixel.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2{screen.x, screen.y}); }
  // The world point in view space (x right, y up, z forward from the camera; no scale).
  Vec3 WorldToViewPoint(Vec3 world) const;

  // World to view (the inverse of the camera's position and rotation, ignoring scale).
  Mat4 GetViewMatrix() const;
  // View to clip space (OpenGL depth range), for the screen's aspect.
  Mat4 GetProjectionMatrix() const;

  // Designer data.
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  bool isMain = true;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
