#pragma once
#include <cstdint>

// The replace source and target texts that user commands expand as $repsrc and $repdst.
class FindReplaceRequest {
 public:
  static constexpr int32_t kTextMax = 490;
  static constexpr int32_t kLongMax = 4186;

  FindReplaceRequest();
  // A length of -1 takes the whole text: 9 above 490 characters (nothing changes), else 0.
  int setSource(const char *text, int32_t length);
  int setTarget(const char *text, int32_t length);
  // 9 above 4186 characters.
  int setText1(const char *text);
  int setText2(const char *text);
  bool hasSource() const { return sourceSet != 0; }
  bool hasTarget() const { return targetSet != 0; }

  char source[500] = {};
  uint8_t sourceSet = 0;
  char target[500] = {};
  uint8_t targetSet = 0;
  int32_t number = 0;
  char text1[kLongMax + 1] = {};
  char text2[kLongMax + 1] = {};
  uint8_t backwards = 0;
};
extern FindReplaceRequest findReplaceRequest;
