# JUCE 7.0.5 writes the scale points of choice parameters with normalised values (0, 0.5, 1),
# while the parameter's minimum, maximum and every value it exchanges with the host are plain
# choice indices (0, 1, 2). A host that offers the scale points would then pick the wrong choice
# ("Fuzz" would arrive as "Tube"). This rewrites each scale point's value as its index.
#   cmake -DTTL=<bundle>/dsp.ttl -P FixLv2ScalePoints.cmake

file(READ "${TTL}" text)
# Turtle is full of ";" and brackets, which CMake lists would split on or group by.
string(REPLACE ";" "<SEMICOLON>" text "${text}")
string(REPLACE "[" "<LBRACKET>" text "${text}")
string(REPLACE "]" "<RBRACKET>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(result "")
set(index -1)
foreach(line IN LISTS lines)
    if(line MATCHES "lv2:scalePoint")
        set(index 0)
    elseif(index GREATER_EQUAL 0 AND line MATCHES "^([ \t]*rdf:value )[^ \t]+( <SEMICOLON>)$")
        set(line "${CMAKE_MATCH_1}${index}${CMAKE_MATCH_2}")
        math(EXPR index "${index} + 1")
    elseif(line MATCHES "^plug:")
        set(index -1)
    endif()
    string(APPEND result "${line}\n")
endforeach()

string(REPLACE "<SEMICOLON>" ";" result "${result}")
string(REPLACE "<LBRACKET>" "[" result "${result}")
string(REPLACE "<RBRACKET>" "]" result "${result}")
# The last list element was the empty text after the final line break.
string(REGEX REPLACE "\n\n$" "\n" result "${result}")
file(WRITE "${TTL}" "${result}")
