// The stage path as designer data: control points in the object's own space, a closed flag
// and the vertex spacing. GetPath() gives the path in world space, built when the component
// is created and rebuilt when its data changes or the object has moved since.
//
//   {"type": "PathCreator", "isClosed": false, "spacing": 1,
//    "controlPoints": [{"position": [0, 0, 0], "outHandle": [0, 0, 50]},
//                      {"position": [100, 0, 100], "inHandle": [-50, 0, 0]}]}
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Mat4.h"
#include "platform/motion/BezierPath.h"

#include <vector>

namespace engine {

class PathCreator : public Component {
  SS_OBJECT(PathCreator, Component)

 public:
  using ControlPoint = BezierPath::ControlPoint;

  PathCreator();

  void Fields(FieldVisitor& v) override;

  // The world-space path.
  const BezierPath& GetPath();

  const std::vector<ControlPoint>& GetControlPoints() const { return controlPoints_; }
  void SetControlPoints(std::vector<ControlPoint> points);
  bool IsClosed() const { return isClosed_; }
  void SetClosed(bool closed);
  float GetSpacing() const { return spacing_; }
  void SetSpacing(float spacing);

  // Builds the vertex table now (tools that changed the fields through a visitor call it).
  void Rebuild();

 protected:
  void OnCreate() override { Rebuild(); }

 private:
  void ReportBadData();

  std::vector<ControlPoint> controlPoints_;
  bool isClosed_ = false;
  float spacing_ = BezierPath::DEFAULT_SPACING;

  BezierPath path_;
  std::vector<ControlPoint> worldPoints_;  // kept to reuse its storage between builds
  Mat4 builtFor_;
  bool dirty_ = true;
  bool reported_ = false;
};

}  // namespace engine
