# Renders the factory drum samples with the csound command into the build folder. The synthesis
# document seeds its noise, so every build writes the same files. Sets, in the caller:
#   KORVANTA_FACTORY_SAMPLES_FOLDER  one folder per track, each holding its .wav one-shots
#   KORVANTA_FACTORY_SAMPLES_STAMP   the output to depend on
find_program(KORVANTA_CSOUND_COMMAND csound REQUIRED)

set(KORVANTA_FACTORY_SAMPLES_SOURCE "${PROJECT_SOURCE_DIR}/resources-src/factory-samples/drums.csd")
set(KORVANTA_FACTORY_SAMPLES_FOLDER "${CMAKE_BINARY_DIR}/generated/factory-samples")
set(KORVANTA_FACTORY_SAMPLES_STAMP "${CMAKE_BINARY_DIR}/generated/factory-samples.stamp")

# The document writes into these; it cannot make folders itself.
set(track_folders KICK RIM SNARE CLAP HAT O_HAT L_TOM M_TOM H_TOM RIDE CRASH CABASA)
set(make_track_folders)
foreach(track IN LISTS track_folders)
    list(APPEND make_track_folders "${KORVANTA_FACTORY_SAMPLES_FOLDER}/${track}")
endforeach()

# The folder is made anew so a renamed sound never leaves its old file behind to be sealed.
add_custom_command(
    OUTPUT "${KORVANTA_FACTORY_SAMPLES_STAMP}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${KORVANTA_FACTORY_SAMPLES_FOLDER}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory ${make_track_folders}
    COMMAND "${CMAKE_COMMAND}" -E chdir "${KORVANTA_FACTORY_SAMPLES_FOLDER}"
            "${KORVANTA_CSOUND_COMMAND}" --nosound --nodisplays --messagelevel=0 "${KORVANTA_FACTORY_SAMPLES_SOURCE}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${KORVANTA_FACTORY_SAMPLES_STAMP}"
    DEPENDS "${KORVANTA_FACTORY_SAMPLES_SOURCE}"
    COMMENT "Rendering factory samples"
    VERBATIM)
