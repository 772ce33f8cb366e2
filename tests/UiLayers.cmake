# The window's folders stand in layers, each using only the ones below it:
#   look < controls < popups < displays < browser < editor
# Fails, naming the file and the include, when a file includes one from a folder above its own.
# Run: cmake -DUI_DIR=<source>/ui -P UiLayers.cmake

set(layers look controls popups displays browser editor)

file(GLOB_RECURSE sources RELATIVE "${UI_DIR}" "${UI_DIR}/*.h" "${UI_DIR}/*.cpp")
set(violations "")
set(unknown "")

foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${source}")
    list(FIND layers "${folder}" level)
    if(level EQUAL -1)
        list(APPEND unknown "${source}")
        continue()
    endif()

    file(STRINGS "${UI_DIR}/${source}" includes REGEX "^#include \"ui/")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"ui/([^/\"]+)/?.*" "\\1" used "${line}")
        list(FIND layers "${used}" usedLevel)
        if(usedLevel EQUAL -1)
            list(APPEND unknown "${source}: ${line}")
        elseif(usedLevel GREATER level)
            list(APPEND violations "${source} (${folder}) includes ${line}")
        endif()
    endforeach()
endforeach()

if(NOT sources)
    message(FATAL_ERROR "no sources found in ${UI_DIR}")
endif()

if(unknown)
    list(JOIN unknown "\n  " text)
    message(FATAL_ERROR "outside the window's folders:\n  ${text}")
endif()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "includes from a lower folder to a higher one:\n  ${text}")
endif()

list(LENGTH sources count)
message(STATUS "${count} files of the window, every include downward or within its folder")
