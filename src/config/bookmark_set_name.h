#pragma once

// A chosen bookmark set file name turned into the bookmarks path: "notes.3.bvbm" gives
// "notes". Changes the text in place; 0.
int trimBookmarkSetName(char *path);
