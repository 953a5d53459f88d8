#pragma once

// What the host asks the game to show itself: the local best-score table (RankingLayer) and a
// short notice line that fades after a few seconds. Listens for the whole run.

namespace HostOverlays {

// Once per engine (the listeners go with a reset of the director's dispatcher).
void install();

}  // namespace HostOverlays
