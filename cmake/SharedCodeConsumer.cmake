# JUCE's modules are compiled once, into the plug-in's shared-code library (Korvanta), which holds
# nothing of ours but JUCE's plug-in client. Our code and everything beside the plug-in (tests,
# benchmarks, tools) take its include folders and definitions, but not the modules' sources.
# JUCE's and Csound's headers are system headers to our code: their warnings are not ours to mend.
function(korvanta_use_shared_code target scope)
    target_link_libraries(${target} ${scope} Korvanta korvanta::system)
    target_include_directories(${target} ${scope} "${PROJECT_SOURCE_DIR}/src")
    target_include_directories(${target} SYSTEM ${scope}
        $<TARGET_PROPERTY:Korvanta,INCLUDE_DIRECTORIES>
        "${CSOUND_INCLUDE_DIR}")
    target_compile_definitions(${target} ${scope}
        $<TARGET_PROPERTY:Korvanta,COMPILE_DEFINITIONS>)
endfunction()

# A layer of our code: a static library on JUCE and the layers it names. Its symbols stay inside the
# plug-in library, as JUCE's do: a host that loads the VST3 and the LV2 into one process would
# otherwise bind one library's inline variables (identifiers, guards) to the other library's copy.
function(korvanta_add_layer name)
    add_library(${name} STATIC)
    korvanta_use_shared_code(${name} PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARGN})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN TRUE)
    if(KORVANTA_WARNINGS_AS_ERRORS)
        target_compile_options(${name} PRIVATE -Werror)
    endif()
endfunction()

# A program with the whole plug-in: every layer, the editor joined to the engine.
function(korvanta_link_shared_code target)
    korvanta_use_shared_code(${target} PRIVATE)
    target_link_libraries(${target} PRIVATE KorvantaPlugin)
endfunction()
