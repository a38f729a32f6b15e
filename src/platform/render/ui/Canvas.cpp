// Screen canvases fitted to the window, and canvases joining the canvas list.
#include "platform/render/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/Screen.h"
#include "platform/render/ui/CanvasSystem.h"
#include "platform/render/ui/RectTransform.h"

#include <cmath>

namespace engine {

SS_DEFINE_TYPE(Canvas);

Canvas::Canvas() {
  receivesFrameUpdates_ = false;
  ++canvasesVersion_;
}

Canvas::~Canvas() { ++canvasesVersion_; }

void Canvas::Fields(FieldVisitor& v) {
  v("renderMode", renderMode);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("sortingOrder", sortingOrder);
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight) {
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
  float match = Clamp01(matchWidthOrHeight);
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(LerpUnclamped(logWidth, logHeight, match));
}

float Canvas::GetScaleFactor() const {
  if (!IsScreenSpace()) return 1.0f;
  return ScaleFactorFor(Screen::Size(), referenceResolution, matchWidthOrHeight);
}

bool Canvas::IsRootCanvas() const {
  uint32_t hierarchy = GameObject::HierarchyVersion();
  if (rootKnown_ && rootHierarchy_ == hierarchy && rootCanvases_ == canvasesVersion_) return root_;
  GameObject* parent = gameObject().GetParent();
  root_ = !parent || !parent->GetComponentInParent<Canvas>(true);
  rootHierarchy_ = hierarchy;
  rootCanvases_ = canvasesVersion_;
  rootKnown_ = true;
  return root_;
}

RectTransform& Canvas::GetRectTransform() const { return RectTransform::Require(gameObject()); }

void Canvas::FitScreen(Vec2 screen) {
  if (!IsScreenSpace() || !IsRootCanvas()) return;
  // Asked every frame: nothing to work out while the screen and the settings stay.
  if (fittedScale_ > 0.0f && screen == fittedScreen_ && referenceResolution == fittedReference_ &&
      matchWidthOrHeight == fittedMatch_) {
    return;
  }
  float scale = ScaleFactorFor(screen, referenceResolution, matchWidthOrHeight);
  fittedReference_ = referenceResolution;
  fittedMatch_ = matchWidthOrHeight;
  if (screen == fittedScreen_ && scale == fittedScale_) return;
  fittedScreen_ = screen;
  fittedScale_ = scale;
  RectTransform& rect = GetRectTransform();
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0.5f, 0.5f});
  transform().SetRotation(Quat());
  transform().SetLocalScale({scale, scale, scale});
  // Placed through the anchored position, which (with no rectangle above) is the local
  // position, so it holds also when the rect transform is created after this canvas.
  Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  if (const Transform* parent = transform().GetParent()) centre = parent->InverseTransformPoint(centre);
  rect.SetAnchoredPosition({centre.x, centre.y});
  // Setting the size re-places every element below at its anchors.
  rect.SetSizeDelta(screen / scale);
  rect.RefreshLayout();
}

void Canvas::OnCreate() {
  GetRectTransform();
  // Fitted before the elements below are created, so they are placed on the real screen.
  FitScreen(Screen::Size());
}

void Canvas::OnEnable() { CanvasSystem::Current().Add(*this); }

void Canvas::OnDisable() { CanvasSystem::Current().Remove(*this); }

}  // namespace engine
