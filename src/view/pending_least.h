#pragma once
// (pending) free entries of other parts that keys and commands call; they come with the parts
// being built now and this file goes when they are on main.
#include <cstdint>

class TextView;
class TextBlock;

int reloadConfigIfChanged(TextView *view, bool *outExists, int force);
