# Writes a C++ source that holds files as byte arrays: for each input NAME.EXT the arrays
# embedded_NAME_EXT (bytes) and embedded_NAME_EXT_size, names made C identifiers.
# cmake -DOUTPUT=file.cpp -DHEADER=include/name.h -DINPUTS="a|b" -P embed-files.cmake
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(text "// Written by the build from the files it names; do not edit.\n#include \"${HEADER}\"\n")
foreach(input ${INPUTS})
  get_filename_component(name ${input} NAME)
  string(MAKE_C_IDENTIFIER "embedded_${name}" id)
  file(READ ${input} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # 32 bytes to a line.
  string(REGEX REPLACE "(................................................................)" "\\1\n"
         hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND text "\nconst uint8_t ${id}[] = {\n${bytes}};\nconst size_t ${id}_size = ${size};\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
