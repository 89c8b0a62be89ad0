#pragma once
// engine/render/RenderComponents.h — makes the rendering components known to scene files:
// "Camera", "Light", "Skybox", "MeshRenderer", "SpriteRenderer", "TextMesh", "ParticleSystem",
// "Animator". Call once at start-up, before the first scene loads.
namespace engine {

void RegisterRenderComponents();

}  // namespace engine
