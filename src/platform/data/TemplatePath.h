// Paths of objects inside a template, from its root: "Model/Hand" names children by name;
// a segment "Human[2]" is the third child named "Human", written only where siblings share a
// name. "" is the root itself.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class GameObject;

// The path of `target` below `root`; false when `target` is not in `root`'s tree.
bool TemplatePathOf(const GameObject& root, const GameObject& target, std::string& out);
// The object at `path` below `root`, or none.
GameObject* FindByTemplatePath(GameObject& root, std::string_view path);

}  // namespace engine
