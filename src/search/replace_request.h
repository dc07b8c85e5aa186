#pragma once
#include <cstdint>

// The replace source and target that the find dialog keeps for user commands ($repsrc,
// $repdst).
class FindReplaceRequest {
 public:
  FindReplaceRequest() : number(-1) {}
  // 9 when the text is longer than 490 characters (length -1: the whole text), else 0.
  int setSource(const char *text, int32_t length);
  int setTarget(const char *text, int32_t length);
  int setText1(const char *text);
  int setText2(const char *text);
  bool hasSource() const { return sourceSet != 0; }
  bool hasTarget() const { return targetSet != 0; }

  char source[500] = {};
  uint8_t sourceSet = 0;
  char target[500] = {};
  uint8_t targetSet = 0;
  int32_t number;
  char text1[4187] = {};
  char text2[4187] = {};
  uint8_t backwards = 0;
};
extern FindReplaceRequest findReplaceRequest;
