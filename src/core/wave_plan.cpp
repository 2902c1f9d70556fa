/*
 * Derives wave sizes from a kill target by integer arithmetic; the largest wave is read off a
 * freshly built plan.
 */
#include "core/wave_plan.h"

#include <algorithm>

namespace fieldops {

int FirstWaveOf(int killTarget) { return killTarget > 2 ? killTarget / 2 : killTarget; }

void PlanWaves(int firstWave, int killTarget, int increment, std::vector<int>& plan) {
  plan.clear();
  if (firstWave <= 0) return;
  int extra = 0;
  // With increment 2, target 10 gives a first wave of 5 and the plan {5}, while target 11 gives
  // {5, 7}.
  for (int kills = firstWave; kills < killTarget; kills += firstWave) {
    plan.push_back(firstWave + extra);
    extra += increment;
  }
}

int LargestWaveOf(int killTarget, int increment) {
  const int first = FirstWaveOf(killTarget);
  std::vector<int> plan;
  PlanWaves(first, killTarget, increment, plan);
  int largest = std::max(first, 0);
  for (int wave : plan) largest = std::max(largest, wave);
  return largest;
}

}  // namespace fieldops
