// Opening, editing and writing back a template for a level tool.
#include "LevelTool.h"

#include "game/services/Util.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Prefab.h"
#include "platform/data/TemplateWriter.h"
#include "platform/engine/Engine.h"
#include "platform/render/Guides.h"

#include <memory>

namespace level {

namespace {

// The component of `object` that offers `tool`, and the tool itself.
struct FoundTool {
  // Borrowed from the object, so it must not be used once the tree is destroyed.
  engine::Component* component = nullptr;
  const engine::MethodInfo* method = nullptr;
};

// Walks the components in their stored order and stops at the first whose type has the method; a
// later component with the same tool is not reached. Both pointers are null when none has it.
FoundTool FindTool(const engine::GameObject& object, const std::string& tool) {
  for (const auto& c : object.Components()) {
    if (const engine::MethodInfo* method = c->GetType().FindMethod(tool)) return {c.get(), method};
  }
  return {};
}

// Must run while the EditingScope is alive and after the tool was called, since the scope's end
// switches the guides off again.
void ReportGuides(LevelToolResult& result) {
  for (const game::Util::GizmoLabel& label : game::Util::GizmoLabels()) {
    result.messages.push_back(
        engine::Format("label \"{0}\" at ({1:F1}, {2:F1}, {3:F1})", label.text, label.pos.x, label.pos.y, label.pos.z));
  }
  const engine::Guides* guides = engine::Guides::Current();
  // Labels live in a list of their own, so they are reported even when there is no current guides
  // object.
  if (!guides) return;
  for (const engine::Guides::WireBox& box : guides->WireBoxes()) {
    result.messages.push_back(engine::Format("box at ({0:F1}, {1:F1}, {2:F1}) size ({3:F1}, {4:F1}, {5:F1})",
                                             box.center.x, box.center.y, box.center.z, box.size.x, box.size.y,
                                             box.size.z));
  }
  if (!guides->Lines().empty()) result.messages.push_back(engine::Format("{0} guide lines", guides->Lines().size()));
}

// Editing switched on for the tools (and the guides collected) while the request runs.
class EditingScope {
 public:
  EditingScope() {
    game::Util::SetEditing(true);
    // The list is shared between requests; without this, labels from an earlier tool would show up
    // in this report.
    game::Util::GizmoLabels().clear();
    engine::Guides::SetShown(true);
  }
  ~EditingScope() {
    engine::Guides::SetShown(false);
    game::Util::SetEditing(false);
  }
  EditingScope(const EditingScope&) = delete;
  EditingScope& operator=(const EditingScope&) = delete;
};

}  // namespace

LevelToolResult RunLevelTool(const LevelToolRequest& request) {
  LevelToolResult result;
  std::optional<nlohmann::json> data = engine::ReadJsonFile(request.file);
  if (!data) {
    result.messages.push_back("cannot read '" + request.file + "'");
    return result;
  }
  // Switched on before the template is built, so components are already in editing mode while they
  // load. It ends at whichever return is taken, after the tree was destroyed.
  EditingScope editing;
  engine::Prefab source(std::move(*data), request.file, request.file);
  engine::GameObject* root = nullptr;
  size_t loadErrors = 0;
  {
    // The loading's complaints go into the report.
    engine::LogCapture loading;
    // The tree is held by a raw pointer, so each return below has to destroy it first.
    root = source.Instantiate(nullptr);
    // Lines of whatever level are copied to the report, but only the Error count can block
    // writing.
    for (const engine::LogLine& line : loading.Lines()) result.messages.push_back(line.text);
    loadErrors = loading.Count(engine::LogLevel::Error);
  }
  if (!root) {
    result.messages.push_back("'" + request.file + "' holds no template that can be built");
    return result;
  }
  // What did not load (an unknown component or field, a broken link) would be missing from the
  // file written back, so such a file is only ever read.
  if (request.write && loadErrors > 0) {
    result.messages.push_back("'" + request.file + "' did not load cleanly; it is left as it was");
    engine::DestroyImmediate(root);
    return result;
  }
  // An empty path means the root itself, which FindChild is not asked for.
  engine::GameObject* target = request.object.empty() ? root : root->FindChild(request.object);
  if (!target) {
    result.messages.push_back("no object '" + request.object + "' in '" + request.file + "'");
    engine::DestroyImmediate(root);
    return result;
  }
  FoundTool found = FindTool(*target, request.tool);
  if (!found.method) {
    result.messages.push_back("no component of '" + target->GetName() + "' offers the tool '" + request.tool + "'");
    engine::DestroyImmediate(root);
    return result;
  }
  found.method->call(*found.component, nullptr);
  result.messages.push_back("ran " + request.tool + " of " + found.component->GetType().Name() + " on '" +
                            target->GetName() + "'");
  ReportGuides(result);
  // Set before the write, so a report-only request succeeds here and a failed write takes it back.
  result.ok = true;
  if (request.write) {
    // Saves the whole tree from the root, not just the target, because the file holds the complete
    // template.
    if (engine::WriteJsonFile(request.file, engine::TemplateWriter::Write(*root))) {
      result.messages.push_back("wrote '" + request.file + "'");
    } else {
      result.messages.push_back("cannot write '" + request.file + "'; it is left as it was");
      result.ok = false;
    }
  }
  engine::DestroyImmediate(root);
  return result;
}

}  // namespace level
