# Runs JUCE's LV2 manifest helper as the build does, on a copy of the plug-in's library, with a new
# empty home folder: the helper must write the bundle's Turtle files and leave the home empty, with
# and without a display.
#   cmake -DHELPER=<juce_lv2_helper> -DLIBRARY=<libKorvanta.so> -DWORK=<scratch folder> -P ...

get_filename_component(library_name "${LIBRARY}" NAME)
set(home "${WORK}/home")
set(bundle "${WORK}/Korvanta.lv2")

foreach(display IN ITEMS inherited none)
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${home}" "${bundle}")
    file(COPY "${LIBRARY}" DESTINATION "${bundle}")

    # Every user folder the program or JUCE reads falls back to one below the home.
    set(environment --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME --unset=XDG_CACHE_HOME)
    if(display STREQUAL "none")
        list(APPEND environment --unset=DISPLAY)
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment} "HOME=${home}"
                            "${HELPER}" "${bundle}/${library_name}"
        WORKING_DIRECTORY "${WORK}"
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "The helper failed (display ${display}, exit ${rc}):\n${err}")
    endif()
    foreach(ttl manifest.ttl dsp.ttl ui.ttl)
        if(NOT EXISTS "${bundle}/${ttl}")
            message(FATAL_ERROR "The helper wrote no ${ttl} (display ${display})")
        endif()
    endforeach()

    file(GLOB_RECURSE left LIST_DIRECTORIES true "${home}/*")
    if(left)
        list(JOIN left "\n" listing)
        message(FATAL_ERROR "The helper wrote into the home folder (display ${display}):\n${listing}")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
