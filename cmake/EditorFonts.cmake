# Copies the editor's Roboto Condensed faces from Debian's fonts-roboto-unhinted into the build
# folder under the names the editor reads (its Medium stands in for SemiBold). Sets, in the caller:
#   KORVANTA_FONTS_FOLDER  the folder holding the three .ttf files
#   KORVANTA_FONTS_STAMP   the output to depend on
find_path(KORVANTA_ROBOTO_FOLDER RobotoCondensed-Regular.ttf
    PATHS /usr/share/fonts/truetype/roboto/unhinted
    NO_DEFAULT_PATH REQUIRED)

set(KORVANTA_FONTS_FOLDER "${CMAKE_BINARY_DIR}/generated/fonts")
set(KORVANTA_FONTS_STAMP "${CMAKE_BINARY_DIR}/generated/fonts.stamp")

set(font_sources
    "${KORVANTA_ROBOTO_FOLDER}/RobotoCondensed-Regular.ttf"
    "${KORVANTA_ROBOTO_FOLDER}/RobotoCondensed-Medium.ttf"
    "${KORVANTA_ROBOTO_FOLDER}/RobotoCondensed-Bold.ttf")

add_custom_command(
    OUTPUT "${KORVANTA_FONTS_STAMP}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${KORVANTA_FONTS_FOLDER}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${KORVANTA_FONTS_FOLDER}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${KORVANTA_ROBOTO_FOLDER}/RobotoCondensed-Regular.ttf"
            "${KORVANTA_FONTS_FOLDER}/RobotoCondensedRegular.ttf"
    COMMAND "${CMAKE_COMMAND}" -E copy "${KORVANTA_ROBOTO_FOLDER}/RobotoCondensed-Medium.ttf"
            "${KORVANTA_FONTS_FOLDER}/RobotoCondensedSemiBold.ttf"
    COMMAND "${CMAKE_COMMAND}" -E copy "${KORVANTA_ROBOTO_FOLDER}/RobotoCondensed-Bold.ttf"
            "${KORVANTA_FONTS_FOLDER}/RobotoCondensedBold.ttf"
    COMMAND "${CMAKE_COMMAND}" -E touch "${KORVANTA_FONTS_STAMP}"
    DEPENDS ${font_sources}
    COMMENT "Copying the editor fonts"
    VERBATIM)
