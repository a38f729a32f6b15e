// Templates on disk: loading, linked copies with overrides, references, and writing back.
#include "platform/data/Prefab.h"
#include "platform/data/TemplateReader.h"
#include "platform/data/TemplateWriter.h"
#include "platform/data/TreeCopy.h"
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"
#include "support/FieldSample.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using testing_support::FieldSample;
using testing_support::SampleKind;

// The tests share one template, Prefabs/Test Street. Its child Humans holds two linked copies: the
// first has no differences from its link, the second has overrides, so each check on one has its
// counterpart on the other.
class TemplateTest : public testing_support::EngineTest {
 protected:
  const engine::Prefab& Street() {
    const auto* prefab = engine::Resources::Get<engine::Prefab>("Prefabs/Test Street");
    EXPECT_NE(prefab, nullptr);
    return *prefab;
  }
};

// References are followed in three directions: from the root into the copies, within each copy,
// and from one copy to the other.
TEST_F(TemplateTest, LinkedCopiesGetTheirOverridesAndReferencesResolveToTheRightCopy) {
  engine::LogCapture log;
  GameObject* street = Street().Instantiate();
  ASSERT_NE(street, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  GameObject* humans = street->FindChild("Humans");
  ASSERT_EQ(humans->Children().size(), 2u);
  GameObject& first = *humans->Children()[0];
  GameObject& second = *humans->Children()[1];
  auto* streetFields = street->GetComponent<FieldSample>();
  EXPECT_EQ(streetFields->target.Get(), &second);
  EXPECT_EQ(streetFields->partner.Get(), first.GetComponent<FieldSample>());
  // The alpha is a byte divided by 255, so 128 gives about 0.50196. The tolerance is small enough
  // to tell that from 0.5.
  EXPECT_NEAR(streetFields->tint.a, 128.0f / 255.0f, 1e-6f);

  auto* a = first.GetComponent<FieldSample>();
  auto* b = second.GetComponent<FieldSample>();
  // Each copy's own references point into that copy.
  EXPECT_EQ(a->hand.Get(), &first.FindChild("Model/Hand")->transform());
  // Both copies come from linked templates with the same inner paths. Resolving 'Model/Hand' from
  // the street's root, or once for both, would give the wrong hand.
  EXPECT_EQ(b->hand.Get(), &second.FindChild("Model/Hand")->transform());
  EXPECT_EQ(a->kind, SampleKind::NOTEBOOK);
  EXPECT_EQ(b->kind, SampleKind::GOLD);
  // The second human's partner lies in the first, outside its own linked template, so it has to be
  // resolved in the tree that holds both.
  EXPECT_EQ(b->partner.Get(), a);
  EXPECT_EQ(b->rows.at(0).price, 30);
  // The override switches off one hand only. The check on the first copy shows that it did not
  // change something the copies share.
  EXPECT_FALSE(second.FindChild("Model/Hand")->GetActiveSelf());
  EXPECT_TRUE(first.FindChild("Model/Hand")->GetActiveSelf());
  EXPECT_EQ(second.FindChild("Model/Hat")->GetLayer(), 3);
  EXPECT_EQ(second.FindChild("Extra")->GetComponent<FieldSample>()->count, 2);
  EXPECT_EQ(second.GetLinkPath(), "Prefabs/Test Human");
  EXPECT_NEAR(second.transform().GetEulerAngles().y, 180.0f, 1e-3f);
  // An asset field loads its template on use.
  ASSERT_NE(a->spawn.Get(), nullptr);
  EXPECT_EQ(a->spawn->GetPath(), "Prefabs/Test Money");
}

// Instances must not share objects. Equal JSON shows that the trees match, and the pointer checks
// on the second show that its references do not lead into the first.
TEST_F(TemplateTest, EveryInstanceIsTheSameTreeWithReferencesIntoItself) {
  GameObject* one = Street().Instantiate();
  GameObject* two = Street().Instantiate();
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(engine::TemplateWriter::Write(*one), engine::TemplateWriter::Write(*two));
  GameObject* humans = two->FindChild("Humans");
  ASSERT_EQ(humans->Children().size(), 2u);
  auto* fields = two->GetComponent<FieldSample>();
  EXPECT_EQ(fields->target.Get(), humans->Children()[1].get());
  EXPECT_EQ(fields->partner.Get(), humans->Children()[0]->GetComponent<FieldSample>());
  GameObject& human = *humans->Children()[0];
  EXPECT_EQ(human.GetComponent<FieldSample>()->hand.Get(), &human.FindChild("Model/Hand")->transform());
}

// Build hands the tree to the caller, who owns it, unlike Instantiate, which returns a plain
// pointer.
TEST_F(TemplateTest, WritingBackAndReadingAgainGivesTheSameTree) {
  std::unique_ptr<GameObject> tree = Street().Build();
  ASSERT_NE(tree, nullptr);
  engine::LogCapture log;
  nlohmann::json written = engine::TemplateWriter::Write(*tree);
  std::unique_ptr<GameObject> again = engine::TemplateReader("written").Build(written);
  ASSERT_NE(again, nullptr);
  // The second writing is compared with the first, not with the file on disk, which may spell the
  // same tree differently.
  EXPECT_EQ(engine::TemplateWriter::Write(*again), written);
  // Warnings count too, because a reference dropped while writing is reported as a warning and not
  // as an error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u);
  // Linked copies stay links, with only their differences written.
  const auto& second = written["children"][0]["children"][1];
  EXPECT_EQ(second["link"], "Prefabs/Test Human");
  EXPECT_EQ(second["overrides"]["Model/Hand"]["active"], false);
  // The collider is unchanged in this copy, so it has no entry at all, not even an empty one.
  EXPECT_FALSE(second["overrides"].contains("Collider"));
  // A child added directly to the linked object is written in the link's own children, not under
  // its overrides.
  EXPECT_EQ(second["children"][0]["name"], "Extra");
  const auto& first = written["children"][0]["children"][0];
  EXPECT_FALSE(first.contains("overrides"));
}

// The writer finds differences by looking at the objects as they are now, so a change made in code
// becomes an override without being announced. The key '' stands for the linked object itself, and
// other keys are paths below it.
TEST_F(TemplateTest, ChangesMadeInMemoryAreWrittenAsOverrides) {
  std::unique_ptr<GameObject> tree = Street().Build();
  GameObject& first = *tree->FindChild("Humans")->Children()[0];
  first.GetComponent<FieldSample>()->speed = 9;
  first.FindChild("Collider")->transform().SetLocalPosition({1, 0, 0});
  nlohmann::json written = engine::TemplateWriter::Write(*tree);
  const auto& overrides = written["children"][0]["children"][0]["overrides"];
  EXPECT_EQ(overrides[""]["components"]["FieldSample"]["speed"], 9.0);
  EXPECT_EQ(overrides["Collider"]["position"], nlohmann::json::array({1.0, 0.0, 0.0}));
}

TEST_F(TemplateTest, ACopyOfALiveObjectKeepsReferencesInsideAndOutside) {
  GameObject* street = Street().Instantiate();
  GameObject& second = *street->FindChild("Humans")->Children()[1];
  // The second human is copied because it has both kinds of reference: a hand inside the copied
  // tree and a partner outside it.
  GameObject* copy = engine::Instantiate(second);
  ASSERT_NE(copy, nullptr);
  auto* fields = copy->GetComponent<FieldSample>();
  // The hand is the copy's own; the partner lies outside the copied tree and is kept.
  EXPECT_EQ(fields->hand.Get(), &copy->FindChild("Model/Hand")->transform());
  EXPECT_EQ(fields->partner.Get(), street->FindChild("Humans")->Children()[0]->GetComponent<FieldSample>());
  // Copies made from one recording of the object are equal to it and each has its own hand.
  const engine::TreeCopy recorded(second);
  GameObject* again = engine::Instantiate(recorded);
  GameObject* third = engine::Instantiate(recorded);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(engine::TemplateWriter::Write(*again), engine::TemplateWriter::Write(*copy));
  EXPECT_EQ(engine::TemplateWriter::Write(*third), engine::TemplateWriter::Write(*copy));
  EXPECT_EQ(third->GetComponent<FieldSample>()->hand.Get(), &third->FindChild("Model/Hand")->transform());
  // The partner is compared by pointer because the JSON cannot show it: it lies outside the copy,
  // so the writer leaves it out.
  EXPECT_EQ(third->GetComponent<FieldSample>()->partner.Get(), fields->partner.Get());
}

// Only the first human is written, so its sibling and even the street above it count as outside.
// One such reference is a plain field, the other sits in a list row, and the two are treated
// differently.
TEST_F(TemplateTest, WritingATemplateDropsEveryReferenceThatPointsOutsideIt) {
  GameObject* street = Street().Instantiate();
  GameObject& first = *street->FindChild("Humans")->Children()[0];
  auto* fields = first.GetComponent<FieldSample>();
  fields->partner = street->FindChild("Humans")->Children()[1]->GetComponent<FieldSample>();
  fields->rows = {testing_support::SampleRow{SampleKind::GOLD, 5, street}};
  engine::LogCapture log;
  nlohmann::json written = engine::TemplateWriter::Write(first);
  // The human is a linked copy: its changed fields are overrides of the link.
  const nlohmann::json* sample = &written["overrides"][""]["components"]["FieldSample"];
  // Asking a JSON object for a missing key adds a null, so a missing override shows up here as
  // something that is not an object.
  ASSERT_TRUE(sample->is_object()) << written.dump();
  EXPECT_FALSE(sample->contains("partner"));
  // Inside a list the row stays, with its reference read back as none.
  ASSERT_EQ((*sample)["rows"].size(), 1u);
  EXPECT_EQ((*sample)["rows"][0]["price"], 5);
  EXPECT_FALSE((*sample)["rows"][0].contains("owner"));
  // One warning for the partner and one for the owner in the row.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST_F(TemplateTest, DataAssetsLoadOnceByPath) {
  auto* setting = engine::Resources::Get<FieldSample>("Data/Sample Setting");
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(setting->count, 7);
  ASSERT_EQ(setting->rows.size(), 2u);
  EXPECT_EQ(setting->rows[1].price, 4);
  // The same pointer comes back, so everyone who asks for this path shares one object, and a
  // change to it would be seen by all of them.
  EXPECT_EQ(engine::Resources::Get<FieldSample>("Data/Sample Setting"), setting);
}

}  // namespace
