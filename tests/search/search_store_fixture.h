#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "log_capture.h"
#include "search/path_selection.h"
#include "search/search_context.h"
#include "search/search_expression.h"
#include "support/snapshot_feed.h"
#include "text/text_store.h"

// A store filled from snapshot text the way the loader fills it, with one search context and
// its two expressions.
class SearchStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    initCodePage(1252);
    store = std::make_unique<TextStore>();
    context = std::make_unique<SearchContext>();
    find = std::make_unique<SearchExpression>();
    path = std::make_unique<SearchExpression>();
  }
  // Each "name:line|line" part becomes one file.
  void load(std::initializer_list<std::pair<const char *, const char *>> files) {
    feed(":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n");
    for (const auto &file : files) {
      std::string body = file.second;
      for (char &c : body)
        if (c == '|') c = '\n';
      feed(std::string(":file:\n") + file.first + "\n" + body + "\n\n");
    }
    ASSERT_EQ(store->finish(), 0);
  }
  void feed(const std::string &snapshot) { testsupport::feedSnapshot(*store, snapshot); }
  // Compiles both masks and builds the selection for the path mask.
  int select(const char *findMask, const char *pathMask) {
    snprintf(find->maskText, sizeof find->maskText, "%s", findMask);
    context->prepareSearch(*find, *path, pathMask, false);
    return selection.build(*store, *context, *path, pathMask, values);
  }
  std::unique_ptr<TextStore> store;
  std::unique_ptr<SearchContext> context;
  std::unique_ptr<SearchExpression> find, path;
  FileSelection selection;
  FileMatchValues values;
};
