# cmake -DINPUT=file -DOUTPUT=file.cpp -DHEADER=include -DFUNCTION=name -P EmbedBytes.cmake
# Writes a C++ source whose function FUNCTION (declared in HEADER, namespace vitrina) returns the
# bytes of INPUT as a std::span<const unsigned char>.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line (CMake's regular expressions have no counted repetition).
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time by EmbedBytes.cmake; do not edit.
#include \"${HEADER}\"

namespace vitrina {

namespace {

const unsigned char kBytes[] = {
    ${bytes}
};

}  // namespace

std::span<const unsigned char> ${FUNCTION}() { return kBytes; }

}  // namespace vitrina
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
