#include "view/text_view.h"

// Choosing and switching fonts is not built yet: the chooser counts as cancelled.
int TextView::chooseFont(int) { return 5; }
void TextView::toggleMainFont() {}
void TextView::toggleBookFont() {}
