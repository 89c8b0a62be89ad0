#pragma once
// engine/render/detail/GlContext.h — which GL context is current, so GPU objects made in one
// context are never deleted through another (or after it is gone).
namespace engine::detail {

// 0 while no context exists; a new number for every context created.
unsigned GlContextGeneration();
void SetGlContextGeneration(unsigned generation);
unsigned NextGlContextGeneration();

}  // namespace engine::detail
