// The stage path component: designer data in local space, the built path in world space.
#include "platform/motion/PathCreator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {

SS_DEFINE_TYPE(PathCreator);

PathCreator::PathCreator() { receivesFrameUpdates_ = false; }

void PathCreator::Fields(FieldVisitor& v) {
  v("controlPoints", controlPoints_);
  v("isClosed", isClosed_);
  v("spacing", spacing_);
}

const BezierPath& PathCreator::GetPath() {
  if (dirty_ || transform().LocalToWorld().m != builtFor_.m) Rebuild();
  if (!reported_) ReportBadData();
  return path_;
}

void PathCreator::SetControlPoints(std::vector<ControlPoint> points) {
  controlPoints_ = std::move(points);
  dirty_ = true;
  reported_ = false;
}

void PathCreator::SetClosed(bool closed) {
  isClosed_ = closed;
  dirty_ = true;
}

void PathCreator::SetSpacing(float spacing) {
  spacing_ = spacing;
  dirty_ = true;
  reported_ = false;
}

void PathCreator::Rebuild() {
  const Transform& t = transform();
  builtFor_ = t.LocalToWorld();
  worldPoints_.resize(controlPoints_.size());
  for (size_t i = 0; i < controlPoints_.size(); ++i) {
    const ControlPoint& local = controlPoints_[i];
    worldPoints_[i] = {t.TransformPoint(local.position), t.TransformVector(local.inHandle),
                       t.TransformVector(local.outHandle)};
  }
  path_.Build(worldPoints_, isClosed_, spacing_, t.Up());
  dirty_ = false;
}

void PathCreator::ReportBadData() {
  // Once per change of the data, when the path is first asked for (a tool that adds the
  // component and then fills it in is not warned).
  reported_ = true;
  const std::string& name = gameObject().GetName();
  if (controlPoints_.size() < 2) {
    Log::Warning(Format("[Path] '{0}' has {1} control points; a path needs at least two", name,
                        static_cast<int>(controlPoints_.size())));
  }
  if (!(spacing_ >= BezierPath::MIN_SPACING)) {
    Log::Warning(Format("[Path] '{0}' has a spacing of {1}; {2} is used", name, spacing_, BezierPath::MIN_SPACING));
  }
}

}  // namespace engine
