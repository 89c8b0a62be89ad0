/*
 * Holds the current context number; numbering starts at 1, so 0 can mean no context.
 */
#include "engine/render/detail/GlContext.h"

namespace engine::detail {
namespace {
unsigned g_current = 0;
unsigned g_last = 0;
}  // namespace

unsigned GlContextGeneration() { return g_current; }
void SetGlContextGeneration(unsigned generation) { g_current = generation; }
unsigned NextGlContextGeneration() { return ++g_last; }

}  // namespace engine::detail
