// The root of a user-interface tree. A screen canvas lies over the whole window: its rectangle
// is the screen measured in canvas units, scaled so that the reference resolution (portrait
// 720 x 1280) fills the screen, and world positions below it are screen pixels. A world-space
// canvas is a panel placed in the 3D world (signs, labels) and is drawn with the scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"
#include "platform/data/EnumInfo.h"

#include <cstdint>

namespace engine {

class RectTransform;

enum class RenderMode { SCREEN_SPACE_OVERLAY, WORLD_SPACE };
SS_ENUM(RenderMode, SCREEN_SPACE_OVERLAY, WORLD_SPACE);

class Canvas : public Component {
  SS_OBJECT(Canvas, Component)

 public:
  Canvas();
  ~Canvas() override;
  void Fields(FieldVisitor& v) override;

  // Canvas units per screen pixel: the reference size blended between matching the screen's
  // width (0) and its height (1), on a log scale so that halving and doubling weigh the same.
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
  float GetScaleFactor() const;
  bool IsScreenSpace() const { return renderMode == RenderMode::SCREEN_SPACE_OVERLAY; }
  // False for a canvas inside another one; such a canvas is drawn as part of its parent.
  bool IsRootCanvas() const;
  RectTransform& GetRectTransform() const;

  // Lays a root screen canvas over a screen of this size in pixels; nothing when it already is.
  void FitScreen(Vec2 screen);

  // Designer data.
  RenderMode renderMode = RenderMode::SCREEN_SPACE_OVERLAY;
  Vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.5f;
  // Higher orders draw over lower ones and take presses first.
  int sortingOrder = 0;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 fittedScreen_;
  float fittedScale_ = 0.0f;
  Vec2 fittedReference_;
  float fittedMatch_ = 0.0f;
  // Whether this is a root canvas, as of these versions of the hierarchy and of the set of
  // canvases in being; asked for every canvas every frame, it is worked out only after either
  // changed.
  mutable bool root_ = true;
  mutable uint32_t rootHierarchy_ = 0;
  mutable uint32_t rootCanvases_ = 0;
  mutable bool rootKnown_ = false;
  static inline uint32_t canvasesVersion_ = 0;
};

}  // namespace engine
