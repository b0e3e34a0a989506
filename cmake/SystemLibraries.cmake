# Libraries from the system that Debian's JUCE does not bring itself: its codecs, and the sound engine.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVANTA_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)
pkg_check_modules(KORVANTA_SOUNDFILES REQUIRED IMPORTED_TARGET sndfile samplerate)

find_path(CSOUND_INCLUDE_DIR csound/csound.h REQUIRED)
find_library(CSOUND_LIBRARY NAMES csound64 REQUIRED)

add_library(korvanta_system INTERFACE)
add_library(korvanta::system ALIAS korvanta_system)
target_include_directories(korvanta_system INTERFACE "${CSOUND_INCLUDE_DIR}")
target_link_libraries(korvanta_system INTERFACE
    "${CSOUND_LIBRARY}" PkgConfig::KORVANTA_CODECS PkgConfig::KORVANTA_SOUNDFILES)
