/*
 * Checks a text label that hangs on a character. When it starts, a label marked as a user name
 * writes the profile's name, or Player if that is empty, into its Text, and another label leaves
 * its text alone. While frames run it keeps its world rotation fixed, however its parent turns.
 */
#include <gtest/gtest.h>

#include "ConsoleTestUtil.h"
#include "debug/DebugTextController.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "profile/UserData.h"

namespace gf::test {
namespace {

// A label under a turning parent, writing to a text of its own object.
DebugTextController* MakeLabel(GameObject* parent, bool isUserName) {
  // Spans the field assignments below, so that the label wakes with its text and flag already set.
  // The tests read the result straight after this function, without running a frame.
  BuildScope scope;
  GameObject* object = GameObject::Create("Label", &parent->GetTransform());
  Text* text = object->AddComponent<Text>();
  text->m_text = "layout";
  DebugTextController* label = object->AddComponent<DebugTextController>();
  label->m_isUserName = isUserName;
  label->m_text = text;
  return label;
}

TEST_F(ConsoleTest, UserNameLabelShowsTheNameOrPlayerAndKeepsFacingOneWay) {
  UserDataManager::GetUserData().Name.SetValue("Mika");
  GameObject* parent = GameObject::Create("Character");
  DebugTextController* named = MakeLabel(parent, true);
  DebugTextController* plain = MakeLabel(parent, false);
  EXPECT_EQ(named->GetGameObject().GetComponent<Text>()->m_text, "Mika");
  EXPECT_EQ(plain->GetGameObject().GetComponent<Text>()->m_text, "layout");

  parent->GetTransform().SetLocalEulerAngles(glm::vec3(0, 90, 0));
  Frames(1);
  // The parent is turned by 90 degrees, so an identity world rotation means that the label has
  // undone it.
  const glm::quat r = named->GetTransform().Rotation();
  EXPECT_NEAR(r.w, 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(glm::vec3(r.x, r.y, r.z)), 0.0f, 1e-5f);

  // The name is set before the next label is made, since a label takes it up as it starts.
  UserDataManager::GetUserData().Name.SetValue("");
  DebugTextController* unnamed = MakeLabel(parent, true);
  EXPECT_EQ(unnamed->GetGameObject().GetComponent<Text>()->m_text, "Player");
}

}  // namespace
}  // namespace gf::test
