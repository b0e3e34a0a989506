# Seals every file under resources/ into a generated source of the shared-code library, read back
# by quillon::readEmbeddedResource. The sealing tool is built for the build machine first.
find_package(ZLIB REQUIRED)

add_executable(KorvantaResourceSealer "${CMAKE_CURRENT_LIST_DIR}/sealer/SealResources.cpp")
target_include_directories(KorvantaResourceSealer PRIVATE "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(KorvantaResourceSealer PRIVATE ZLIB::ZLIB)
target_compile_features(KorvantaResourceSealer PRIVATE cxx_std_17)

# korvanta_add_sealed_resources(target folder [FOLDERS prefix folder ...] [DEPENDS file ...])
# FOLDERS adds folders that earlier build steps fill: each of their files is named by the prefix
# and its path inside the folder. DEPENDS names the outputs of those steps.
function(korvanta_add_sealed_resources target folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "FOLDERS;DEPENDS")
    file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS "${folder}/*")
    list(SORT resource_files)
    set(folder_arguments)
    while(arg_FOLDERS)
        list(POP_FRONT arg_FOLDERS prefix generated_folder)
        list(APPEND folder_arguments --folder "${prefix}" "${generated_folder}")
    endwhile()
    set(generated "${CMAKE_BINARY_DIR}/generated/SealedResources.cpp")
    add_custom_command(
        OUTPUT "${generated}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
        COMMAND KorvantaResourceSealer "${generated}" ${resource_files} ${folder_arguments}
        DEPENDS KorvantaResourceSealer ${resource_files} ${arg_DEPENDS}
        COMMENT "Sealing embedded resources"
        VERBATIM)
    # The rule belongs to a target of this folder; the library, made in another folder, waits for it
    # (without it a build of the library alone finds no rule for the file).
    add_custom_target(${target}SealedResources DEPENDS "${generated}")
    add_dependencies(${target} ${target}SealedResources)
    target_sources(${target} PRIVATE "${generated}")
    # The sealed files are string literals of up to a few hundred kilobytes, which both compilers
    # take; clang's -Wpedantic names each one past the 64 KB the standard promises.
    set_source_files_properties("${generated}" TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:Clang,AppleClang>:-Wno-overlength-strings>")
endfunction()
