# Cache compiler output across build folders and clean builds when ccache is present.
find_program(KORVANTA_CCACHE ccache)
if(KORVANTA_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${KORVANTA_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${KORVANTA_CCACHE}")
endif()
