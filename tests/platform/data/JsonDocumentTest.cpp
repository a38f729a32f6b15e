// Templates read in place from simdjson's document build the same trees and report the same
// problems, in the same order, as when read from the full parser's tree; what the document
// path refuses goes to the full parser.
#include "platform/data/JsonDocument.h"

#include "platform/data/JsonFile.h"
#include "platform/data/TemplateReader.h"
#include "platform/data/TemplateWriter.h"
#include "support/EngineTest.h"
#include "support/FieldSample.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

class JsonDocumentTest : public testing_support::EngineTest {
 protected:
  struct Outcome {
    std::string tree;  // as written back, "none" when nothing was built
    std::vector<std::string> log;
  };

  Outcome Build(engine::JsonView root) {
    engine::LogCapture log;
    std::unique_ptr<GameObject> tree = engine::TemplateReader("same.json").Build(root);
    Outcome outcome{tree ? engine::TemplateWriter::Write(*tree).dump() : "none", {}};
    for (const auto& line : log.Lines()) outcome.log.push_back(line.text);
    return outcome;
  }
};

TEST_F(JsonDocumentTest, BothPathsBuildTheSameTreeWithTheSameReports) {
  const char* cases[] = {
      // Every kind of field, references and a list of records.
      R"({"name": "r", "active": false, "layer": 3, "position": [1, -2.5, 3e2], "rotation": [0, 90, 0],
          "scale": [2, 2, 2], "children": [{"name": "Model", "children": [{"name": "Hand"}]}],
          "components": [{"type": "FieldSample", "enabled": false, "flag": true, "count": -7, "speed": 0.25,
          "label": "caf\u00e9", "offset": [1, 2, 3], "turn": [10, 20, 30], "tint": "#ff8000c0",
          "box": {"center": [0, 1, 0], "size": [2, 2, 2]}, "kind": "GOLD", "target": "Model", "hand": "Model/Hand",
          "partner": "", "spawn": "Prefabs/Test Money", "rows": [{"kind": "NOTEBOOK", "price": 3, "owner": "Model"}],
          "ratios": [0.5, 1, 18446744073709551615]}]})",
      // Links with overrides of several paths, added components and children.
      R"({"name": "street", "children": [{"link": "Prefabs/Test Human", "name": "h", "position": [0, 0, 5],
          "overrides": {"Model/Hand": {"active": false}, "": {"components": {"FieldSample": {"count": 9}}},
          "Collider": {"addComponents": [{"type": "FieldSample", "label": "added"}],
          "children": [{"name": "Hat", "layer": 2}]}}}, {"link": "Prefabs/Test Money"}]})",
      // Problems, each reported with its place: unknown keys (reported in key order), wrong
      // shapes, unknown names and types, missing targets and links.
      R"({"name": "r", "zeta": 1, "alpha": 2, "components": [{"type": "FieldSample", "zz": 1, "count": "three",
          "speed": 1e39, "kind": "BAG", "offset": [1, 2], "tint": "#nothex", "box": {"center": [0, 0, 0]},
          "rows": [{"price": 1.5, "extra": true}], "ratios": [1, 2], "hand": 4, "spawn": 5, "aa": null},
          {"type": "Nope"}, {"type": 7}, 3], "children": [{"name": 5}, {"name": "c", "children": "none"}, "x",
          {"link": "Prefabs/Gone"}, {"link": "Prefabs/Test Money", "overrides": {"Nope": {}, "": {"b": 1,
          "components": {"FieldSample#3": {}, "FieldSample": {"count": [1]}}}}}]})",
      R"({"name": "r", "components": [{"type": "FieldSample", "hand": "Model/Foot", "partner": "Model"}],
          "children": [{"name": "Model"}, {"name": "Model"}]})",
      // Keys given twice: the last one counts, for structure, fields, overrides and reports.
      R"({"name": "a", "name": "b", "layer": 1, "zz": 1, "layer": 2, "zz": 2, "components": [{"type": "Nope",
          "type": "FieldSample", "count": 1, "count": 2, "q": 1, "q": 2}], "children": [{"link": "Prefabs/Test Money",
          "overrides": {"": {"layer": 4}, "": {"layer": 5, "components": {"FieldSample": {"count": 3},
          "FieldSample": {"count": 4}}}}}, {"name": 1, "name": "fine"}, {"children": 1, "children": []}]})",
      R"([1, 2])",
      R"("just a text")",
  };
  // A missing file is reported only at its first load, so it is loaded ahead of both paths.
  engine::Resources::Get<engine::Prefab>("Prefabs/Gone");
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::optional<engine::JsonDocument> document = engine::JsonDocument::ParseStrict(text);
    ASSERT_TRUE(document.has_value());
    nlohmann::json tree = nlohmann::json::parse(text);
    Outcome fast = Build(document->Root());
    Outcome full = Build(tree);
    EXPECT_EQ(fast.tree, full.tree);
    EXPECT_EQ(fast.log, full.log);
  }
}

TEST_F(JsonDocumentTest, WhatTheDocumentPathRefusesIsReadByTheFullParser) {
  struct Case {
    std::string text;
    bool strict;
  };
  const Case cases[] = {
      {R"({"name": "a", "name": "b"})", true},  // the last of equal keys counts
      {R"({"children": [{"layer": 1, "x": 0, "layer": 2}]})", true},
      {"{\"name\": \"a\" // a comment\n}", false},
      {std::string(65, '[') + std::string(65, ']'), false},
      {std::string(64, '[') + std::string(64, ']'), true},
      {std::string(64, '[') + "1" + std::string(64, ']'), false},  // the full parser takes it
      {R"({"name": "a", "children": [{"name": "b"}]})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::JsonDocument::ParseStrict(c.text).has_value(), c.strict);
    std::optional<engine::JsonDocument> document = engine::ParseJsonDocument(c.text, "same.json");
    std::optional<nlohmann::json> tree = engine::ParseJsonText(c.text, "same.json");
    ASSERT_EQ(document.has_value(), tree.has_value());
    if (tree) {
      EXPECT_EQ(document->Root().Tree(), *tree);
    }
  }
  // Malformed text is reported once, as by the tree's reader.
  engine::LogCapture log;
  EXPECT_FALSE(engine::ParseJsonDocument("{\"a\": 1,\n}", "bad.json").has_value());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("bad.json: malformed JSON at line 2, column 1"));
}

}  // namespace
