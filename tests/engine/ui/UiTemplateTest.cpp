/*
 * Builds UI object trees from templates, one from the asset folder and the rest from inline JSON,
 * and checks the components that come out. The fixture registers the UI component types first,
 * because templates name them by type string. A good template gives a root whose children are
 * looked up by path; a bad one gives null and a message in the error string. The asset root is
 * global state, so the fixture puts it back at the end.
 */
#include <cstdlib>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/LogCapture.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class UiTemplateTest : public UiFixture {
 protected:
  // The old root is saved in the initialiser list, before the body can replace it, so that the
  // destructor can restore it. Without BW_SOURCE_DIR the root stays as it was.
  UiTemplateTest() : _previousRoot(engine::Assets::Root()) {
    engine::RegisterUiComponents();
    if (const char* source = std::getenv("BW_SOURCE_DIR")) engine::Assets::SetRoot(std::string(source) + "/assets");
  }
  ~UiTemplateTest() override { engine::Assets::SetRoot(_previousRoot); }

  // Malformed JSON text throws from the parser; a template that parses but has a bad field comes
  // back as null, with the reason in error.
  engine::GameObject* Build(const std::string& json, std::string* error) {
    const engine::Template source{"inline.json", nlohmann::json::parse(json)};
    return engine::Assets::Instantiate(source, nullptr, error);
  }
  // A frame lasts 0.05 s, so Frames(10) covers half a second.
  void Frames(int n) { runtime.StepFrames(n, 0.05); }

  testing_support::LogCapture logs;  // a missing sprite would log; keep the output quiet

 private:
  std::string _previousRoot;
};

TEST_F(UiTemplateTest, ShowcasePanelClicksAndShrinksWhilePressed) {
  std::string error;
  engine::GameObject* root = engine::Assets::Instantiate("Templates/ShowcasePanel", nullptr, &error);
  ASSERT_NE(root, nullptr) << error;
  engine::GameObject* object = root->Find("Panel/Button");
  ASSERT_NE(object, nullptr);
  auto* button = object->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->TargetGraphic(), object->GetComponent<engine::Image>());
  EXPECT_EQ(root->Find("Panel/Title")->GetComponent<engine::Text>()->GetText(), "Boxwind");
  int clicks = 0;
  button->OnClick().Subscribe([&] { ++clicks; });

  // Corners 0 and 2 are diagonal opposites, so half their sum is the middle: (100, 200) and (300,
  // 260) would give (200, 230).
  const auto corners = object->GetComponent<engine::RectTransform>()->ScreenCorners();
  const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
  ASSERT_EQ(engine::EventSystem::RaycastTopmost(centre), object);  // the label lets the press through
  Down(centre);
  // Half a second with the press held is enough for the scale to settle at 0.9; the same time
  // after the release brings it back to 1.
  Frames(10);
  EXPECT_NEAR(object->GetTransform().LocalScale().x, 0.9f, 1e-4f);
  Up(centre);
  Frames(10);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(UiTemplateTest, FieldsAreReadFromTemplates) {
  std::string error;
  // The reference "@label" uses the object's id, not its name, which is "Label".
  engine::GameObject* root = Build(R"({
    "name": "Root",
    "components": [{"type": "Canvas", "sortingOrder": 4, "overrideSorting": true,
                    "scaler": {"mode": "ConstantPixelSize", "scaleFactor": 2}},
                   {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false}],
    "children": [{"name": "Label", "id": "label", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 0],
       "anchoredPosition": [5, 6], "sizeDelta": [0, 40]},
      {"type": "Text", "text": "Hi", "fontSize": 20, "alignment": "LowerRight", "bold": true, "wrap": false,
       "color": [1, 0, 0, 1], "raycastTarget": true},
      {"type": "Button", "interactable": false, "targetGraphic": "@label"}]}]
  })",
                                   &error);
  ASSERT_NE(root, nullptr) << error;
  const auto* canvas = root->GetComponent<engine::Canvas>();
  EXPECT_EQ(canvas->SortingOrder(), 4);
  EXPECT_NEAR(canvas->ScaleFactor(), 2.0f, 1e-6f);
  const auto* group = root->GetComponent<engine::CanvasGroup>();
  EXPECT_EQ(group->Alpha(), 0.5f);
  EXPECT_FALSE(group->Interactable());
  EXPECT_FALSE(group->BlocksRaycasts());
  engine::GameObject* label = root->Find("Label");
  const auto* text = label->GetComponent<engine::Text>();
  EXPECT_EQ(text->GetText(), "Hi");
  EXPECT_EQ(text->FontSize(), 20.0f);
  EXPECT_EQ(text->Alignment(), engine::TextAnchor::LowerRight);
  EXPECT_EQ(text->GetFontStyle(), engine::FontStyle::Bold);
  EXPECT_TRUE(text->RaycastTarget());
  EXPECT_EQ(text->Style().alignH, engine::TextAlignH::Right);
  EXPECT_EQ(text->Style().alignV, engine::TextAlignV::Bottom);
  const auto* button = label->GetComponent<engine::Button>();
  EXPECT_FALSE(button->Interactable());
  // The id names an object; the button ends up with the graphic on it, here the Text.
  EXPECT_EQ(button->TargetGraphic(), text);
  // Horizontal anchors 0 to 1 span the canvas and sizeDelta.x 0 adds nothing, so the width is 1000
  // / 2 = 500. The vertical anchors coincide, so the height is sizeDelta.y, 40.
  EXPECT_EQ(label->GetComponent<engine::RectTransform>()->RectSize(), glm::vec2(500, 40));  // 1000 px / 2
}

TEST_F(UiTemplateTest, ANewCanvasIsPlacedBeforeItsFirstFrame) {
  std::string error;
  engine::GameObject* root = Build(R"({
    "name": "Root", "components": [{"type": "Canvas", "scaler": {"mode": "ConstantPixelSize", "scaleFactor": 2}}],
    "children": [{"name": "Text", "components": [{"type": "RectTransform", "sizeDelta": [50, 20]}]}]
  })",
                                   &error);
  ASSERT_NE(root, nullptr) << error;
  engine::GameObject* text = root->Find("Text");
  text->GetTransform().SetPosition({300, 400, 0});  // no frame has run yet
  const auto corners = text->GetComponent<engine::RectTransform>()->ScreenCorners();
  // The 50 x 20 rect covers 100 x 40 pixels at scale 2 and is centred on (300, 400), so corner 0
  // lies at (300 - 50, 400 - 20). If the scale were not applied before the first frame, it would
  // be (275, 390).
  EXPECT_NEAR(corners[0].x, 250, 1e-3f);
  EXPECT_NEAR(corners[0].y, 380, 1e-3f);
}

TEST_F(UiTemplateTest, MalformedFieldsAreNamedInTheError) {
  struct Case {
    const char* component;
    const char* field;
  };
  const Case cases[] = {
      {R"({"type": "Text", "alignment": "Middle"})", "/alignment"},
      {R"({"type": "Text", "fontSize": 0})", "/fontSize"},
      {R"({"type": "CanvasGroup", "alpha": 2})", "/alpha"},
      {R"({"type": "Canvas", "scaler": {"mode": "Stretch"}})", "/scaler/mode"},
      {R"({"type": "Canvas", "scaler": {"referenceResolution": [0, 1920]}})", "/scaler/referenceResolution"},
      {R"({"type": "Button", "targetGraphic": "@nobody"})", "/targetGraphic"},
      {R"({"type": "PressScale", "pressedScale": -1})", "/pressedScale"},
      {R"({"type": "Image", "colour": [1, 1, 1, 1]})", "/colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // A fresh string for each case, so that a message from an earlier one cannot satisfy the
    // search below.
    std::string error;
    EXPECT_EQ(Build(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}", &error), nullptr);
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  EXPECT_EQ(runtime.RootCount(), 0u);  // nothing half-built is left behind
}

TEST_F(UiTemplateTest, MissingSpriteLogsAndTheImageStillWorks) {
  std::string error;
  engine::GameObject* root = Build(R"({
    "name": "Root", "components": [{"type": "Canvas"}],
    "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "Textures/NoSuchPicture"}]}]
  })",
                                   &error);
  ASSERT_NE(root, nullptr) << error;
  // The log line comes while the template is built, before any frame.
  EXPECT_TRUE(logs.Contains("NoSuchPicture"));
  Frames(1);  // draws without a crash
  // An Image whose sprite is missing still takes raycasts.
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({500, 1000}), root->Find("Icon"));
}

}  // namespace
}  // namespace ui_test
