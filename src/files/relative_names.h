#pragma once

// The part of name below root: name itself for an empty root, "." or an http root; the end of
// name when both are equal; otherwise the text behind the separator that follows the root.
// A name outside the root is warned about and given back whole.
const char *relativeToRoot(const char *root, const char *name);

// The name relative to the root, or to the file set's current root when root is null; null
// when there is no root to be relative to.
const char *relativeToCurrentRoot(const char *name, const char *root);
