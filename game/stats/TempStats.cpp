/*
 * Keeps only a pointer to the caller's dictionary, which must therefore outlive every later
 * access.
 */
#include "game/stats/TempStats.h"

namespace VelStats {
namespace {

StatDictionary* g_stats = nullptr;

}  // namespace

void TempStats::Initialize(StatDictionary& stats) { g_stats = &stats; }

StatDictionary& TempStats::Stats() {
  static StatDictionary empty;
  return g_stats != nullptr ? *g_stats : empty;
}

}  // namespace VelStats
