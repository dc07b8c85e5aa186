#pragma once

class TextBlock;
class TextStore;
class TextView;

// The block whose file name best matches the name or path, or null when none matches.
TextBlock *findTargetFile(TextStore *store, TextView *view, const char *name, int flags, int tag);
