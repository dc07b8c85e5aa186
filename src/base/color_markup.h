#pragma once
#include <atomic>
#include <cstdint>

#include "base/printf_format.h"

// Colour output of the file-tool layer: colour codes, attribute letters and a markup of tags,
// written either in console colours or as HTML.
//
// A colour code's bits: 1 bright, 2 red, 4 green, 8 blue, 16 bold (HTML only); 0 is the normal
// colour, -1 returns to the default. So 3 is bright red, 5 bright green, 9 bright blue.

extern uint8_t colorsOn;    // console colours wanted
extern uint8_t helpColors;  // the tag <help> may switch colours on
extern uint8_t htmlMode;    // colours are written as HTML tags
// What the tags <not> and <run> print: the mask characters of the file-set layer, which points
// these at its own when it starts ('!' and '$' before that).
extern const char *markupNotChar;
extern const char *markupRunChar;
// Added to the colour of the upper-case and lower-case colour letters.
extern int32_t upperCaseBase;
extern int32_t lowerCaseBase;

// The colours of the named kinds of text.
struct ColorCodes {
  int32_t head = 5;
  int32_t examp = 11;
  int32_t file = 11;
  int32_t link = 12;
  int32_t hit = 5;
  int32_t rep = 7;
  int32_t err = 3;
  int32_t warn = 11;
  int32_t pre = 9;
  int32_t time = 9;
  int32_t traceinc = 12;
  int32_t traceexc = 11;
};
extern ColorCodes colorCodes;

// Applies colour words, for example the value of ZMT_COLORS: "on", "off", "bright", "dark",
// "theme:black", "theme:white" and "<kind>:<code>".
void parseColorConfig(const char *text);

// Switches the console or HTML colour for the following output; the flag has no effect.
void setTextColor(int code, int flag = 0);
// The console attributes for a code: the saved attributes with their low four bits replaced.
uint16_t consoleAttributesFor(int code, uint16_t saved);

// The colour code of an attribute letter; -1 (the default) for a blank and unknown letters.
int attrLetterToColor(char letter);
// The attribute letter of a colour name; the default letter for an unknown name.
char colorNameToCode(const char *name, char defaultLetter);

// Prints the text in the colours of its parallel attribute letters.
void printAttributed(const char *text, const char *attributes, int newline);
// Prints the characters with &, < and > as HTML entities.
void htmlEscapeOut(const char *text, int length);
// printf-style output with colour tags ("<file>", "<time>", "$" ... see printMarkup's rules).
void printMarkup(const char *format, ...) ZMT_PRINTF(1, 2);
// A help text, line by line, indented and coloured by its layout.
void printHelp(const char *format, ...) ZMT_PRINTF(1, 2);

// Prepares console output: ZMT_CONFIG, ZMT_COLORS, the console screen buffer and its colours.
void consoleSetup();
