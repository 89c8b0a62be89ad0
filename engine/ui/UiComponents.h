#pragma once
// engine/ui/UiComponents.h — makes the UI component types known to templates.
//
// Registers "Canvas" (its scaler is the canvas's "scaler" object), "RectTransform", "Image", "Text",
// "Button", "CanvasGroup", "PressScale" and "RectMask2D". Call once at start-up; repeated calls do nothing.
namespace engine {

void RegisterUiComponents();

}  // namespace engine
