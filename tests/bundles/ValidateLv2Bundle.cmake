# Runs lv2_validate over every Turtle file of the LV2 bundle.
#   cmake -DVALIDATOR=<lv2_validate> -DBUNDLE=<Korvanta.lv2> -P ValidateLv2Bundle.cmake
#
# JUCE 7.0.5's bundle generator writes a few statements that the validator rejects and that this
# project cannot change: choice parameters marked lv2:enumeration (a port property), the doap
# maintainer and release on the plug-in, the options interface listed as a UI feature, and the
# preset's "Program" state key. Those are listed below; any other finding fails the test.

file(GLOB ttl_files "${BUNDLE}/*.ttl")
if(NOT ttl_files)
    message(FATAL_ERROR "No Turtle files in ${BUNDLE}")
endif()

execute_process(COMMAND "${VALIDATOR}" ${ttl_files}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(report "${out}\n${err}")

if(NOT report MATCHES "checked [0-9]+ restrictions")
    message(FATAL_ERROR "lv2_validate did not finish (exit ${rc}):\n${report}")
endif()

set(lv2 "http://lv2plug.in/ns/lv2core#")
set(plugin "https://ostrel.invalid/plugins/korvanta")
set(known
    "^Subject not in domain <${lv2}Port> ~ ${plugin}:[A-Za-z0-9_]+ ~ ${lv2}portProperty ~ ${lv2}enumeration$"
    "^Subject not in domain <http://usefulinc.com/ns/doap#Project> ~ ${plugin} ~ http://usefulinc.com/ns/doap#(maintainer|release) ~ [^~]+$"
    "^Object not in range <${lv2}ExtensionData> ~ ${plugin}:UI ~ ${lv2}extensionData ~ [^~]+$"
    "^Object not in range <${lv2}Feature> ~ ${plugin}:UI ~ ${lv2}optionalFeature ~ http://lv2plug.in/ns/ext/options#interface$"
    "^Use of undefined property ~ [^~]+ ~ ${plugin}:Program ~ [^~]+$"
    "^Property <${plugin}:Program> has no label ~ [^~]+ ~ ${plugin}:Program ~ [^~]+$")
# The validator prints URIs with regex characters in them; only "." and "#" matter here.
string(REPLACE "." "\\." known "${known}")

# One finding is an "error:" line followed by indented lines naming subject, property, object.
string(REPLACE ";" "," report "${report}")
string(REPLACE "\n" ";" lines "${report}")
set(findings)
set(current "")
foreach(line IN LISTS lines)
    if(line MATCHES "^error: (.*)$")
        if(NOT current STREQUAL "")
            list(APPEND findings "${current}")
        endif()
        set(current "${CMAKE_MATCH_1}")
    elseif(NOT current STREQUAL "" AND line MATCHES "^[ \t]+([^ \t].*)$")
        string(STRIP "${CMAKE_MATCH_1}" part)
        string(APPEND current " ~ ${part}")
    elseif(NOT current STREQUAL "" AND NOT line STREQUAL "")
        list(APPEND findings "${current}")
        set(current "")
    endif()
endforeach()
if(NOT current STREQUAL "")
    list(APPEND findings "${current}")
endif()

set(unexpected "")
set(tolerated 0)
foreach(finding IN LISTS findings)
    set(matched FALSE)
    foreach(pattern IN LISTS known)
        if(finding MATCHES "${pattern}")
            set(matched TRUE)
            break()
        endif()
    endforeach()
    if(matched)
        math(EXPR tolerated "${tolerated} + 1")
    else()
        string(APPEND unexpected "  ${finding}\n")
    endif()
endforeach()

if(NOT unexpected STREQUAL "")
    message(FATAL_ERROR "lv2_validate found problems in the bundle:\n${unexpected}")
endif()
if(NOT rc EQUAL 0 AND tolerated EQUAL 0)
    message(FATAL_ERROR "lv2_validate failed (exit ${rc}) without naming a problem:\n${report}")
endif()
message(STATUS "lv2_validate: no findings beyond the ${tolerated} known ones of the bundle generator")
