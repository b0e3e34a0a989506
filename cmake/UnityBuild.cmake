# Compiles the shared code and the tests in batches of source files, so each batch parses the JUCE
# and GoogleTest headers once rather than each file doing so, which takes most of the CPU of a cold
# build. Off by default, so a developer's build compiles each file on its own, which is what shows
# a missing include and keeps a one-file change a one-file rebuild; ./scripts/test turns it on when
# it configures a fresh build folder, as on CI. Both ways are thus built regularly.
option(KORVANTA_UNITY_BUILD "Compile the shared code and the tests in batches of source files" OFF)
set(KORVANTA_UNITY_BATCH_SIZE 8 CACHE STRING "Most source files in one batch when KORVANTA_UNITY_BUILD is on")

# A batch holds files of one folder only: files of one role share their includes, and a file added
# to or taken out of the batches moves no file of another folder into new company. Files outside
# the source tree (JUCE's modules, which are batches already, and the generated resource table)
# compile on their own.
function(korvanta_unity_build target)
    if(NOT KORVANTA_UNITY_BUILD)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)

    get_target_property(sources ${target} SOURCES)
    set(folders "")
    foreach(source IN LISTS sources)
        get_source_file_property(skip "${source}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
        # A target's own sources may be named relative to the folder that adds it.
        get_filename_component(path "${source}" ABSOLUTE)
        if(NOT path MATCHES "\\.cpp$" OR skip OR NOT path MATCHES "^${PROJECT_SOURCE_DIR}/"
           OR path MATCHES "^${PROJECT_BINARY_DIR}/")
            continue()
        endif()
        get_filename_component(folder "${path}" DIRECTORY)
        file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}")
        string(MAKE_C_IDENTIFIER "${folder}" folder)
        if(NOT folder IN_LIST folders)
            list(APPEND folders ${folder})
            set(files_${folder} "")
        endif()
        list(APPEND files_${folder} "${source}")
    endforeach()

    foreach(folder IN LISTS folders)
        list(LENGTH files_${folder} count)
        math(EXPR batches "(${count} + ${KORVANTA_UNITY_BATCH_SIZE} - 1) / ${KORVANTA_UNITY_BATCH_SIZE}")
        set(index 0)
        foreach(source IN LISTS files_${folder})
            # Even batches: 9 files make batches of 5 and 4, not 8 and 1.
            math(EXPR batch "${index} * ${batches} / ${count}")
            set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
                PROPERTIES UNITY_GROUP "${folder}_${batch}")
            math(EXPR index "${index} + 1")
        endforeach()
    endforeach()
endfunction()
