# The shared fixtures as libraries of their own, for the tests, the benchmarks and the tools alike,
# so that each file is compiled once. Included from the top level: the benchmarks and tools use them
# in a build without tests too.
set(korvanta_fixtures "${CMAKE_CURRENT_LIST_DIR}")

# Headless hosts, projects, folders and sounds; no test framework, no window.
add_library(KorvantaFixtures STATIC
    ${korvanta_fixtures}/CapturedOutput.cpp
    ${korvanta_fixtures}/DenseProject.cpp
    ${korvanta_fixtures}/DrumSounds.cpp
    ${korvanta_fixtures}/FilledProject.cpp
    ${korvanta_fixtures}/HeadlessHost.cpp
    ${korvanta_fixtures}/HostileFiles.cpp
    ${korvanta_fixtures}/ListeningFolder.cpp
    ${korvanta_fixtures}/Loudness.cpp
    ${korvanta_fixtures}/MessageLoop.cpp
    ${korvanta_fixtures}/OrchestraRender.cpp
    ${korvanta_fixtures}/OutputChecks.cpp
    ${korvanta_fixtures}/PresetFixtures.cpp
    ${korvanta_fixtures}/ProcessorPlayback.cpp
    ${korvanta_fixtures}/RecordingProjectListener.cpp
    ${korvanta_fixtures}/RefusedRemoval.cpp
    ${korvanta_fixtures}/ReverbTail.cpp
    ${korvanta_fixtures}/SampleFolderFiles.cpp
    ${korvanta_fixtures}/SaveFailures.cpp
    ${korvanta_fixtures}/ScopedNumericLocale.cpp
    ${korvanta_fixtures}/SendBusReference.cpp
    ${korvanta_fixtures}/SequencerRig.cpp
    ${korvanta_fixtures}/SoundFolderTree.cpp
    ${korvanta_fixtures}/TemporaryUserFolder.cpp
    ${korvanta_fixtures}/TestWavFiles.cpp)
korvanta_use_shared_code(KorvantaFixtures PUBLIC)
target_link_libraries(KorvantaFixtures PUBLIC KorvantaExport)
target_include_directories(KorvantaFixtures PUBLIC "${korvanta_fixtures}/..")
# Fixtures of shipped content read it from the source tree.
target_compile_definitions(KorvantaFixtures PUBLIC KORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                   KORVANTA_BINARY_DIR="${PROJECT_BINARY_DIR}"
                                                   KORVANTA_PROJECT_VERSION="${PROJECT_VERSION}")
if(KORVANTA_SANITIZER)
    target_compile_definitions(KorvantaFixtures PUBLIC KORVANTA_SANITIZED=1)
endif()
korvanta_unity_build(KorvantaFixtures)

# The counters replace operator new, the C allocator and the file functions for the whole program:
# object files, linked whole into each program that counts, never picked from an archive by chance;
# with them the fixtures that count (a real-time audio thread, a host's life, a deletion watch).
add_library(KorvantaCounters OBJECT
    ${korvanta_fixtures}/AllocationCounter.cpp
    ${korvanta_fixtures}/DeletionWatch.cpp
    ${korvanta_fixtures}/FileAccessCounter.cpp
    ${korvanta_fixtures}/RealtimeAudioThread.cpp
    ${korvanta_fixtures}/RealtimeHostLife.cpp)
target_link_libraries(KorvantaCounters PUBLIC KorvantaFixtures)

# A bare X server of a test's own; Xlib's macros stay out of the unity batches.
add_library(KorvantaBareXServer OBJECT ${korvanta_fixtures}/BareXServer.cpp)
target_link_libraries(KorvantaBareXServer PUBLIC KorvantaFixtures X11)
