// Bad data is reported with the file, the object path and the field, and never crashes.
#include "platform/data/JsonFile.h"
#include "platform/data/Prefab.h"
#include "platform/data/SceneManager.h"
#include "platform/data/TemplateReader.h"
#include "platform/engine/Engine.h"
#include "platform/services/TempFolder.h"
#include "support/EngineTest.h"
#include "support/FieldSample.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::GameObject;
using testing_support::FieldSample;

// The tests feed broken data to the reader, the files and the resources, and look for the report
// in a LogCapture. The capture must exist before the call under test, since its lines are what the
// checks read.
class TemplateErrorsTest : public testing_support::EngineTest {};

// One bad input with the line it must cause. The label only names the case when a check fails.
struct BadField {
  const char* what;
  const char* json;
  const char* message;
};

// Each text holds a single fault. The object in a message is a path below the root, so the root
// itself is '' and its child c is 'c'. List places count from zero: of the prices 1 and 1.5 the
// second is refused, and the message says rows[1].price.
TEST_F(TemplateErrorsTest, EachKindOfBadFieldIsReportedWithFileObjectAndField) {
  const BadField cases[] = {
      {"unknown component", R"({"name": "r", "children": [{"name": "c", "components": [{"type": "Nope"}]}]})",
       "[Data] bad.json: object 'c', components: unknown component type 'Nope'; the component is skipped"},
      {"unknown field", R"({"name": "r", "components": [{"type": "FieldSample", "speeed": 2}]})",
       "[Data] bad.json: object '', FieldSample.speeed: unknown field"},
      {"wrong type", R"({"name": "r", "components": [{"type": "FieldSample", "count": "three"}]})",
       "[Data] bad.json: object '', FieldSample.count: expected a whole number, found \"three\""},
      {"wrong vector", R"({"name": "r", "children": [{"name": "a", "position": [1, 2]}]})",
       "[Data] bad.json: object 'a', position: expected an array of 3 numbers, found [1,2]"},
      {"unknown enum name", R"({"name": "r", "components": [{"type": "FieldSample", "kind": "BAG"}]})",
       "[Data] bad.json: object '', FieldSample.kind: expected one of SampleKind (PHONE, NOTEBOOK, GOLD), found "
       "\"BAG\""},
      {"nested field",
       R"({"name": "r", "components": [{"type": "FieldSample", "rows": [{"price": 1}, {"price": 1.5}]}]})",
       "[Data] bad.json: object '', FieldSample.rows[1].price: expected a whole number, found 1.5"},
      {"dangling reference", R"({"name": "r", "components": [{"type": "FieldSample", "hand": "Model/Foot"}]})",
       "[Data] bad.json: object '', FieldSample.hand: no Transform at 'Model/Foot' in this template"},
      {"reference of the wrong type",
       R"({"name": "r", "children": [{"name": "Model"}], "components": [{"type": "FieldSample", "partner": "Model"}]})",
       "[Data] bad.json: object '', FieldSample.partner: no FieldSample at 'Model' in this template"},
      {"missing link", R"({"name": "r", "children": [{"link": "Prefabs/Gone", "name": "g"}]})",
       "[Data] bad.json: object 'g', link: the linked template 'Prefabs/Gone' cannot be used; the object is skipped"},
      {"override of a missing object",
       R"({"name": "r", "children": [{"link": "Prefabs/Test Money", "name": "m", "overrides": {"Nope": {}}}]})",
       "[Data] bad.json: object 'm', overrides: the linked template has no object 'Nope'"},
  };
  for (const BadField& c : cases) {
    engine::LogCapture log;
    // The text is parsed outside the reader, so it must be valid JSON. The faults tried here lie
    // in its meaning, and a tree must come back for every one of them.
    std::unique_ptr<GameObject> tree = engine::TemplateReader("bad.json").Build(nlohmann::json::parse(c.json));
    EXPECT_NE(tree, nullptr) << c.what;
    EXPECT_TRUE(log.Contains(c.message)) << c.what << "\n got: " << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
}

// Keys that shape the tree, given values of the wrong kind: the object (or component) is
// skipped with one located message, the rest of the tree stands.
TEST_F(TemplateErrorsTest, EachStructuralKeyOfTheWrongKindSkipsItsObjectWithOneReport) {
  // The message is only a part of the expected line, so a case can leave out the file name and
  // whatever else does not matter to it.
  struct Case {
    const char* key;
    const char* object;  // placed as the child of a good root
    const char* message;
  };
  // An object whose name cannot be read has no name to be reported by, so the first case expects
  // 'GameObject' in its place. A null name is refused like a number and does not count as a
  // missing one.
  const Case cases[] = {
      {"name", R"({"name": 5})", "object 'GameObject', name: expected a text, found 5; the object is skipped"},
      {"name", R"({"name": null})", "name: expected a text, found null"},
      {"name", R"({"name": ["a"]})", "name: expected a text, found [\"a\"]"},
      {"link", R"({"name": "c", "link": 3})", "object 'c', link: expected a resource path, found 3"},
      {"components", R"({"name": "c", "components": {"type": "FieldSample"}})",
       "object 'c', components: expected an array of components"},
      {"children", R"({"name": "c", "children": "none"})", "object 'c', children: expected an array of objects"},
      {"overrides", R"({"name": "c", "link": "Prefabs/Test Money", "overrides": [1]})",
       "object 'c', overrides: expected an object of paths"},
      {"override components", R"({"name": "c", "link": "Prefabs/Test Money", "overrides": {"": {"components": [1]}}})",
       "components: expected an object of components by type"},
      {"override addComponents",
       R"({"name": "c", "link": "Prefabs/Test Money", "overrides": {"": {"addComponents": 1}}})",
       "addComponents: expected an array of components"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    engine::LogCapture log;
    // The broken object comes second among the children, after a good one. For the first case the
    // text becomes {"name": "r", "children": [{"name": "kept"}, {"name": 5}]}, so index 0 is the
    // good child whether or not the other is built.
    std::string text = std::string(R"({"name": "r", "children": [{"name": "kept"}, )") + c.object + "]}";
    std::unique_ptr<GameObject> tree = engine::TemplateReader("bad.json").Build(nlohmann::json::parse(text));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Children()[0]->GetName(), "kept");
    // Exactly one error: neither the skipped object nor its parent may add a second report for the
    // same fault.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
  // A component's type of the wrong kind skips the component only.
  engine::LogCapture log;
  // The root has no name here and is still built, so a name may be left out although it may not be
  // of the wrong kind.
  auto tree = engine::TemplateReader("bad.json").Build(nlohmann::json::parse(R"({"components": [{"type": 7}]})"));
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(log.Contains("components: a component's type must be a text, found 7; the component is skipped"));
}

// 1e39 and -1e300 fit a double but not a float, whose largest value is about 3.4e38. The JSON
// parser therefore accepts them, and the reader has to notice before it narrows them.
TEST_F(TemplateErrorsTest, NumbersBeyondAFloatAndDeepNestingAreRefused) {
  engine::LogCapture log;
  auto tree = engine::TemplateReader("bad.json")
                  .Build(nlohmann::json::parse(
                      R"({"position": [1e39, 0, 0], "components": [{"type": "FieldSample", "speed": -1e300}]})"));
  ASSERT_NE(tree, nullptr);
  // The refused values leave what the object had before: 0 for the position and 1.5, the default
  // of FieldSample, for the speed.
  EXPECT_EQ(tree->transform().GetLocalPosition().x, 0.0f);
  EXPECT_EQ(tree->GetComponent<FieldSample>()->speed, 1.5f);
  EXPECT_TRUE(log.Contains("FieldSample.speed: expected a finite number, found -1e+300"));

  // Objects nested past the limit are cut where the limit is reached, without a crash.
  nlohmann::json deep = {{"name", "leaf"}};
  // Each turn wraps the tree so far in a new parent, which gives 201 objects in a chain with the
  // leaf innermost. The tree is built in memory and never parsed, so the reader's own limit is
  // what has to stop it. The array is asked for by name because a single value in braces may be
  // taken as a copy of that value.
  for (int i = 0; i < 200; ++i) deep = {{"name", "n"}, {"children", nlohmann::json::array({deep})}};
  log.Clear();
  EXPECT_NE(engine::TemplateReader("deep.json").Build(deep), nullptr);
  EXPECT_TRUE(log.Contains("objects nested deeper than"));
}

// These faults are met while the file is being read, before there is any tree to build, so
// ReadJsonFile gives no value at all.
TEST_F(TemplateErrorsTest, FilesTooDeepTooBigOrNotFilesAreRefusedWithOneReport) {
  testing_support::TempFolder folder;
  // The brackets are balanced, so depth is the only thing wrong with this file. At 100000 levels,
  // a reader that recursed without a limit could run out of stack.
  std::string deep(100000, '[');
  folder.Write("deep.json", deep + std::string(100000, ']'));
  // 1e400 is well-formed as text but larger than any double, whose limit is about 1.8e308. It is
  // reported as malformed.
  folder.Write("huge-number.json", R"({"a": 1e400})");
  // A folder with the name of a JSON file exists on disk, so checking for existence alone would
  // not turn it away.
  std::filesystem::create_directory(folder.File("folder.json"));
  const std::pair<const char*, const char*> cases[] = {
      {"deep.json", "nested deeper than 64 levels"},
      {"huge-number.json", "malformed JSON"},
      {"folder.json", "folder.json: not a file"},
  };
  for (auto [name, message] : cases) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::ReadJsonFile(folder.File(name)).has_value()) << name;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << name;
    EXPECT_TRUE(log.Contains(message)) << name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
}

// One refused field does not stop the others: the speed stays at its default of 1.5 while the
// count from the same component is taken.
TEST_F(TemplateErrorsTest, ABadFieldKeepsItsDefault) {
  engine::LogCapture log;
  auto tree =
      engine::TemplateReader("bad.json")
          .Build(nlohmann::json::parse(R"({"components": [{"type": "FieldSample", "speed": "fast", "count": 4}]})"));
  auto* fields = tree->GetComponent<FieldSample>();
  EXPECT_EQ(fields->speed, 1.5f);
  EXPECT_EQ(fields->count, 4);
}

// The three files fail at different points: one is not there, one cannot be parsed, and one parses
// but links to itself. Only the last still gives a copy.
TEST_F(TemplateErrorsTest, MissingMalformedAndSelfLinkingFilesGiveNoneAndOneReport) {
  const std::pair<const char*, const char*> cases[] = {
      {"Prefabs/Nope", "Prefabs/Nope.json: file not found"},
      {"Prefabs/Broken", "Prefabs/Broken.json: malformed JSON at line 2, column"},
      {"Prefabs/Loop", "Prefabs/Loop.json: the template links itself"},
  };
  for (auto [path, message] : cases) {
    engine::LogCapture log;
    const auto* prefab = engine::Resources::Get<engine::Prefab>(path);
    // The copy is made before the log is checked, so the report is found whether it comes from
    // loading the prefab or from building the copy.
    GameObject* copy = prefab ? prefab->Instantiate() : nullptr;
    // The path is a plain C string, so it is wrapped in a std::string; comparing it directly would
    // compare addresses.
    if (std::string(path) == "Prefabs/Loop") {
      // The loop is cut where it closes: the outer copy is made without its inner link.
      ASSERT_NE(copy, nullptr);
      EXPECT_TRUE(copy->Children().empty());
    } else {
      EXPECT_EQ(copy, nullptr) << path;
    }
    EXPECT_TRUE(log.Contains(message)) << path;
    // Asked again, it is not read (nor reported) again.
    log.Clear();
    engine::Resources::Get<engine::Prefab>(path);
    // Lines of every level are counted, so the second request must be silent, not merely free of
    // errors. A failed load is remembered like a good one.
    EXPECT_EQ(log.Lines().size(), 0u) << path;
  }
}

// The object is not marked to survive, so a scene change would destroy it and empty the reference.
// That the reference still holds after a failed load shows that nothing was torn down beforehand.
TEST_F(TemplateErrorsTest, ASceneThatCannotBeReadLeavesTheCurrentOneInPlace) {
  GameObject* kept = scene().CreateObject("kept");
  engine::Ref<GameObject> ref = kept;
  engine::LogCapture log;
  EXPECT_FALSE(engine::SceneManager::Current().LoadScene("Scenes/Missing"));
  EXPECT_TRUE(ref);
  // A build index outside the list is refused in the same way as a missing file, with a message
  // naming the index.
  EXPECT_FALSE(engine::SceneManager::Current().LoadScene(7));
  EXPECT_TRUE(log.Contains("there is no scene at build index 7"));
}

// A path that climbs out with '..' is refused with a message of its own, and the caller gets null
// as for other failed loads.
TEST_F(TemplateErrorsTest, ResourcePathsCannotLeaveTheAssetsFolder) {
  engine::LogCapture log;
  EXPECT_EQ(engine::Resources::Get<engine::Prefab>("../../etc/passwd"), nullptr);
  EXPECT_TRUE(log.Contains("may not leave the assets folder"));
}

}  // namespace
