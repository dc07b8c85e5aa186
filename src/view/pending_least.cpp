// (pending) least forms of entries other parts build now; they go when those parts are on main.
#include <cstdio>

#include "config/config_file.h"
#include "search/word_dictionary.h"
#include "view/pending_least.h"
#include "view/text_view.h"

int reloadConfigIfChanged(TextView *, bool *, int) { return 0; }
int ConfigFile::saveAndReport() { return 9; }

int TextView::reloadChanged(int, const char *, TextBlock *, int32_t, int) { return 0; }
void TextView::toggleBookFont() {}
void TextView::toggleMainFont() {}
int TextView::reloadNamed(int) { return 1; }
int TextView::chooseFont(int) { return 5; }
