# Executables beside the plug-in (tests, benchmarks) link the plug-in's shared-code library, which
# already holds the compiled JUCE modules. They take its include folders and definitions, but not
# the modules' sources, so JUCE is compiled once.
function(korvanta_link_shared_code target)
    target_link_libraries(${target} PRIVATE Korvanta korvanta::system)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:Korvanta,INCLUDE_DIRECTORIES>
        "${CSOUND_INCLUDE_DIR}")
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:Korvanta,COMPILE_DEFINITIONS>)
endfunction()
