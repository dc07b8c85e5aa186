// The least of surf scrolling, until it is built: a drag never scrolls.
#include "view/surf_engine.h"

void SurfEngine::reset() { state = 0; }
int SurfEngine::step(int32_t, int32_t, int32_t, int32_t) { return 0; }
