#pragma once
#include <cstdint>

class StringTable;

// The tokens of the last flat parameter text, with an array of pointers to them; replaced (and
// the old ones freed) by every processFlatDirParms.
extern StringTable *flatParmTokens;
extern const char **flatParmArgs;
extern int32_t flatParmCount;

// Set when the flat text had tokens and every one was an absolute path; changes the short form.
extern uint8_t allAbsoluteFlag;
// -any was given (layer 0 may stay without a root); a '+' folder mask was given (the walk skips
// the files directly in the root); the viewer's wording of mask-order warnings.
extern uint8_t anyFlag;
extern uint8_t rootMaskFlag;
extern uint8_t strictOrderWording;
// Words of -pat and extensions of -addbin, for the file commands.
extern StringTable patternWords;
extern StringTable extraBinaryExtensions;

// processDirParms flags: bits 1 and 2 are FileSet::autocomplete's; restricted mode keeps -copy,
// -zip, -pat and -addbin from being keywords.
enum : int { PARMS_COMPLETE_MASKS = 1, PARMS_COMPLETE_ROOT = 2, PARMS_RESTRICTED = 4 };

// Splits the text (cut at 4096 characters) into tokens, the optional first token first, and
// parses them into fileSet; 0 or 9.
int processFlatDirParms(const char *firstToken, const char *text, int flags);
// Parses argv from start on; nextIndex receives where a command's own parameters go on, added
// whether any root, mask or file was taken. 0 or 9.
int processDirParms(const char *commandName, int argc, const char *const *argv, int start,
                    int flags, int *nextIndex = nullptr, uint8_t *added = nullptr);
// fileSet for one folder or http/ftp address; 0, or 9 when a local folder does not exist.
int setupSingleDir(const char *name);
// Empties fileSet, flist and the per-parse flags before a new parse.
void resetFileSet();
// Frees the token table of the last flat text (library shutdown).
void freeFlatParmTokens();

// -dir, -file, -fileset, -view and -from=...
bool isDirParm(const char *token);
// Moves over blanks, TABs, CRs, LFs and comment lines ('#' or ';' where a token would start).
void skipBlanksAndComments(char **cursor);
bool hasWildcard(const char *text);
void stripTrailingBackslashes(char *text);
bool endsWithBackslash(const char *text);
