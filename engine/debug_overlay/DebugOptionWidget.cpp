/*
 * Draws one console option as ImGui widgets. DrawDebugOption opens an ID scope and picks the
 * drawing function by kind; for a value, that function calls the option's read function, shows the
 * result and passes a change straight back to the owner. A missing read function shows as a
 * default value. No state is kept here between frames; fold and edit state lives in ImGui.
 */
#include "engine/debug_overlay/DebugOptionWidget.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>

#include "engine/debug_console/DebugOption.h"

namespace engine {
namespace {

void Label(const DebugOption& option) {
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(option.name.c_str());
  // The value column starts at 42% of the row: 168 px of 400.
  ImGui::SameLine(ImGui::GetContentRegionAvail().x * 0.42f);
}

// A text of several lines (the league list, the build parameters) folds away among the options, so
// one long value cannot push every other option off the screen; on a tab of its own it is the page.
void DrawText(const DebugOption& option) {
  const std::string text = option.readText ? option.readText() : std::string();
  if (text.find('\n') == std::string::npos) {
    Label(option);
    // The text is passed through %s so that a percent sign in it is not read as a format.
    ImGui::TextWrapped("%s", text.empty() ? "-" : text.c_str());
    return;
  }
  const ImGuiTreeNodeFlags flags = option.placement == DebugPlacement::OwnTab ? ImGuiTreeNodeFlags_DefaultOpen : 0;
  if (ImGui::TreeNodeEx(option.name.c_str(), flags)) {
    // Lines wrap at the console's edge: a log line with a URL is wider than a phone.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::TreePop();
  }
}

void DrawInteger(const DebugOption& option) {
  Label(option);
  int value = option.readInteger ? option.readInteger() : 0;
  ImGui::SetNextItemWidth(-FLT_MIN);
  if (option.IsReadOnly()) {
    ImGui::InputInt("##value", &value, 0, 0, ImGuiInputTextFlags_ReadOnly);
    return;
  }
  // IsReadOnly() returned false, so writeInteger is set.
  if (ImGui::InputInt("##value", &value, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) option.writeInteger(value);
}

void DrawToggle(const DebugOption& option) {
  Label(option);
  bool value = option.readToggle ? option.readToggle() : false;
  // Without a writer the click changes just this local copy, and the next frame shows the owner's
  // value again.
  if (ImGui::Checkbox("##value", &value) && option.writeToggle) option.writeToggle(value);
}

void DrawButton(const DebugOption& option) {
  if (ImGui::Button(option.name.c_str(), ImVec2(-FLT_MIN, 0)) && option.invoke) option.invoke();
}

void DrawGraph(const DebugOption& option) {
  const std::vector<float> samples = option.readSamples ? option.readSamples() : std::vector<float>();
  ImGui::TextUnformatted(option.name.c_str());
  if (samples.empty()) {
    ImGui::TextDisabled("no samples yet");
    return;
  }
  // From here on at least one sample is needed: for the maximum, the last value and the division.
  const float largest = *std::max_element(samples.begin(), samples.end());
  const float average = std::accumulate(samples.begin(), samples.end(), 0.0f) / static_cast<float>(samples.size());
  const std::string overlay = fmt::format("last {:.1f}  avg {:.1f}  max {:.1f}", samples.back(), average, largest);
  // The scale runs from 0 to 20% above the largest sample, so 20 gives 24, and reaches at least 1
  // so that all-zero samples still have a range.
  ImGui::PlotLines("##graph", samples.data(), static_cast<int>(samples.size()), 0, overlay.c_str(), 0.0f,
                   std::max(largest * 1.2f, 1.0f),
                   ImVec2(ImGui::GetContentRegionAvail().x, ImGui::GetTextLineHeight() * 8));
}

}  // namespace

void DrawDebugOption(const DebugOption& option) {
  // Widgets share labels such as ##value; the option's name in the ID stack tells them apart.
  ImGui::PushID(option.name.c_str());
  switch (option.kind) {
    case DebugOptionKind::Text: DrawText(option); break;
    case DebugOptionKind::Integer: DrawInteger(option); break;
    case DebugOptionKind::Toggle: DrawToggle(option); break;
    case DebugOptionKind::Button: DrawButton(option); break;
    case DebugOptionKind::Graph: DrawGraph(option); break;
  }
  ImGui::PopID();
}

}  // namespace engine
