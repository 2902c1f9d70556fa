#pragma once
// The wave rule of a level: how many enemies the first wave sends and the sizes of the waves
// after it. The level catalogue sets a record's first wave by it, the wave spawner plans the
// mission by it, and the content sizes the enemy pool for its largest wave.

#include <vector>

namespace fieldops {

/// The first wave of a level whose kill target is `killTarget`: half the target, so that later
/// waves have enemies left to send; a target of one or two comes in one wave.
int FirstWaveOf(int killTarget);

/// The wave plan: one entry per multiple of `firstWave` from `firstWave` on and below
/// `killTarget`; entry k holds `firstWave` + k × `increment` enemies. Empty when `firstWave` is
/// not above 0 (no multiples to plan by). `plan` is replaced; its storage is reused.
void PlanWaves(int firstWave, int killTarget, int increment, std::vector<int>& plan);

/// The largest wave a level of `killTarget` sends: its first wave or the largest entry of its
/// plan (a first wave of `FirstWaveOf(killTarget)`).
int LargestWaveOf(int killTarget, int increment);

}  // namespace fieldops
