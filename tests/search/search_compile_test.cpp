/*
 * Checks what a mask text turns into when it is compiled: the terms, their kinds, the flags
 * derived from them and the class signature. The find mask is read from the expression's own
 * maskText, while the path mask is passed to prepareSearch, which compiles both. A table covers
 * the operators by comparing the text of describeSearch and the term kinds; the tests after it
 * cover what survives a second compile, the length limits and the trace output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "log_capture.h"
#include "text/char_classes.h"
#include "search/search_context.h"
#include "search/search_expression.h"
#include "text/neighbours.h"

namespace {

enum : unsigned { PATH = 1, OPS_OFF = 2 };

struct CompileCase {
  const char *mask;
  unsigned options;
  const char *description;  // as logged with "[blue] using: "
  // The low digit tells how a term joins: 1 for AND, 2 for OR, 3 for NOT. Position words add a
  // bit: 20 for WORD, 40 for LEND, 80 for LS and LSTART, so "LEND b" after an OR gives 42.
  const char *kinds;        // termKinds in hex
  // A bare NEAR gives the distance 100 and NEAR7 gives 7; without NEAR it is 0. useSignature is 0
  // in the rows that have an OR term, path masks joined by AND included, because a line may then
  // match without holding the letters of every term.
  int nearDistance, hasTab, hasColumn, useSignature;
};

// clang-format off
const CompileCase kCases[] = {
  {"foo AND bar", 0, "AND \"foo\" AND \"bar\" ", "1 1", 0, 0, 0, 1},
  {".cpp AND .h", PATH, "AND \".cpp\" OR \".h\" ", "1 2", 0, 0, 0, 0},
  {"FOO*Bar", 0, "AND \"foo\" AND \"bar\" ", "1 1", 0, 0, 0, 1},
  {"a OR b NOT c", 0, "AND \"a\" OR \"b\" NOT \"c\" ", "1 2 3", 0, 0, 0, 0},
  {"NOT x", 0, "NOT \"x\" ", "3", 0, 0, 0, 1},
  {"cat NEAR dog", 0, "AND \"cat\" OR \"dog\" ", "1 2", 100, 0, 0, 0},
  {"cat NEAR7 dog", 0, "AND \"cat\" OR \"dog\" ", "1 2", 7, 0, 0, 0},
  {"cat NEAR", 0, "AND \"cat near\" ", "1", 0, 0, 0, 1},
  {"COL1 foo AND COL2START bar*123 NOT COL3FULL hoo", 0,
   "AND COL1 \"foo\" AND COL2START \"bar\" AND COL2 \"123\" NOT COL3FULL \"hoo\" ", "1 1 1 3",
   0, 0, 1, 1},
  {"a OR COL2END b", 0, "AND \"a\" OR COL2END \"b\" ", "1 2", 0, 0, 1, 0},
  {"LS a OR LEND b AND WORD c*d", 0, "AND \"a\" OR \"b\" AND \"c*d\" ", "81 42 21", 0, 0, 0, 0},
  {"WORD x AND y*z", 0, "AND \"x\" AND \"y\" AND \"z\" ", "21 1 1", 0, 0, 0, 1},
  {"a AND LSTART b", 0, "AND \"a\" AND \"b\" ", "1 81", 0, 0, 0, 1},
  {"a OR *b", 0, "AND \"a\" OR \"b\" ", "1 2", 0, 0, 0, 0},
  {"a AND *b", 0, "AND \"a\" AND \"b\" ", "1 1", 0, 0, 0, 1},
  {"TAB x", 0, "AND \"\tx\" ", "1", 0, 1, 0, 1},
  {"\\TAB x", 0, "AND \"tab x\" ", "1", 0, 0, 0, 1},
  {"a \\TAB b", 0, "AND \"a tab b\" ", "1", 0, 0, 0, 1},
  {"a \\AND TAB b", 0, "AND \"a and\tb\" ", "1", 0, 1, 0, 1},
  {"x TAB  TAB y", 0, "AND \"x\t\ty\" ", "1", 0, 1, 0, 1},
  {"a AND b", OPS_OFF, "AND \"a and b\" ", "1", 0, 0, 0, 1},
  {"", 0, "", "", 0, 0, 0, 1},
  {"*", 0, "", "", 0, 0, 0, 1},
};
// clang-format on

std::string kindsOf(const SearchExpression &e) {
  std::string out;
  for (uint32_t i = 0; i < e.termCount; i++) {
    char hex[8];
    snprintf(hex, sizeof hex, "%s%x", i ? " " : "", e.termKinds[i]);
    out += hex;
  }
  return out;
}

class SearchCompile : public testing::Test {
 protected:
  void SetUp() override { initCodePage(1252); }
  std::unique_ptr<SearchContext> ctx = std::make_unique<SearchContext>();
  std::unique_ptr<SearchExpression> find = std::make_unique<SearchExpression>();
  std::unique_ptr<SearchExpression> path = std::make_unique<SearchExpression>();
};

TEST_F(SearchCompile, Table) {
  for (const CompileCase &c : kCases) {
    SCOPED_TRACE(c.mask);
    // The rows share one context, so the switch is set anew for each; otherwise the row with
    // operators off would leave them off for the rows after it.
    ctx->allowops = !(c.options & OPS_OFF);
    *find = SearchExpression();
    LogCapture log;
    SearchExpression &e = c.options & PATH ? *path : *find;
    if (c.options & PATH) {
      ctx->prepareSearch(*find, *path, c.mask, false);
    } else {
      snprintf(find->maskText, sizeof find->maskText, "%s", c.mask);
      ctx->prepareSearch(*find, *path, "", false);
    }
    char description[501];
    describeSearch(e, description, sizeof description);
    EXPECT_EQ(std::string(description), c.description);
    EXPECT_EQ(kindsOf(e), c.kinds);
    EXPECT_EQ(e.nearDistance, c.nearDistance);
    EXPECT_EQ(e.hasTab, c.hasTab);
    EXPECT_EQ(e.hasColumn, c.hasColumn);
    EXPECT_EQ(e.useSignature, c.useSignature);
    EXPECT_EQ(log.joined(), "");
  }
}

TEST_F(SearchCompile, SignatureHoldsOnlyTheRequiredTermsOfThisCompile) {
  snprintf(find->maskText, sizeof find->maskText, "foo");
  ctx->prepareSearch(*find, *path, "", false);
  EXPECT_EQ(find->signature, charClassSignature("foo"));
  // The excluded word, the group behind a NOT and the blank are not required.
  snprintf(find->maskText, sizeof find->maskText, "bar x*q NOT baz*uvw");
  ctx->prepareSearch(*find, *path, "", false);
  // "bar x*q" makes the terms "bar x" and "q". The expression is the one that held "foo" before,
  // so this also shows that no bits of the earlier compile remain.
  EXPECT_EQ(find->signature, charClassSignature("barxq"));
  EXPECT_EQ(find->useSignature, 1);
}

TEST_F(SearchCompile, CompileKeepsCaseSwitchAndMaskText) {
  find->caseSensitive = 1;
  snprintf(find->maskText, sizeof find->maskText, "Foo OR bar");
  ctx->prepareSearch(*find, *path, "", false);
  EXPECT_EQ(find->caseSensitive, 1);
  EXPECT_STREQ(find->maskText, "Foo OR bar");
  EXPECT_STREQ(find->terms[0], "Foo");
  // The path map folds case whatever the find switch says.
  ctx->prepareSearch(*find, *path, "SRC", false);
  EXPECT_STREQ(path->terms[0], "src");
  EXPECT_EQ(ctx->matchPath("x/src/a.c", *path), 1);
  // An empty path mask leaves a cleared path expression that passes every name.
  path->caseSensitive = 1;
  // The path switch set to 1 just before must come back as 0: compiling clears the path
  // expression, whereas the find expression keeps its switch.
  ctx->prepareSearch(*find, *path, "", false);
  EXPECT_EQ(path->termCount, 0u);
  EXPECT_EQ(path->caseSensitive, 0);
  EXPECT_EQ(ctx->matchPath("anything", *path), 1);
}

TEST_F(SearchCompile, TermsAreCutAt299Characters) {
  std::string mask(304, 'k');
  snprintf(find->maskText, sizeof find->maskText, "%s", mask.c_str());
  ctx->prepareSearch(*find, *path, "", false);
  ASSERT_EQ(find->termCount, 1u);
  EXPECT_EQ(strlen(find->terms[0]), 299u);
}

TEST_F(SearchCompile, VerboseTraceLogsTheDescriptionCutAt500) {
  LogCapture log;
  snprintf(find->maskText, sizeof find->maskText, "foo OR COL2FULL bar NOT baz");
  ctx->prepareSearch(*find, *path, "", true);
  EXPECT_EQ(log.joined(), "");
  traceMode = 1;
  // The description is logged only when traceMode and the last argument are both set. Of the three
  // calls in this test just this one meets both, hence the single line expected.
  ctx->prepareSearch(*find, *path, "", true);
  ctx->prepareSearch(*find, *path, "", false);
  traceMode = 0;
  EXPECT_EQ(log.joined(), "[blue] using: AND \"foo\" OR COL2FULL \"bar\" NOT \"baz\" \n");

  // Each term of 40 letters takes 47 characters: after ten the eleventh is cut at 500.
  auto describeTerms = [&](int firstLength, int otherLength) {
    // The eleven terms are runs of the letters a to k, one letter each, so a 'k' in the
    // description can only come from the eleventh.
    std::string mask;
    for (int i = 0; i < 11; i++)
      mask +=
          (i ? "*" : "") + std::string(i ? otherLength : firstLength, static_cast<char>('a' + i));
    ctx->compileSearch(mask.c_str(), false, *find, ctx->searchMap);
    char description[501];
    describeSearch(*find, description, sizeof description);
    return std::string(description);
  };
  std::string cut = describeTerms(40, 40);
  EXPECT_EQ(cut.size(), 500u);
  // Ten terms of 47 characters fill 470, so the eleventh starts at offset 470 and only its first
  // 30 characters fit.
  EXPECT_EQ(cut.substr(470, 6), "AND \"k");
  // With 491 characters written fewer than 10 remain, so the eleventh term is left out.
  std::string stopped = describeTerms(43, 42);
  // The first term takes 43 + 7 = 50 characters and the next nine take 42 + 7 = 49 each: 50 + 441
  // = 491.
  EXPECT_EQ(stopped.size(), 491u);
  EXPECT_EQ(stopped.find('k'), std::string::npos);
}

}  // namespace
