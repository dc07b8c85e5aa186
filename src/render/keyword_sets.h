#pragma once

// The ten keyword sets of syntax colouring, built once at start-up and freed at shutdown.
void buildKeywordSets();
void freeKeywordSets();
