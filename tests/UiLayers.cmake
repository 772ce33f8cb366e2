# The window's folders stand in layers, each using only the ones below it:
#   look < controls < popups < displays < browser < editor
# The window's tests stand in the same folders and layers: a test in tests/ui/<folder> uses only the window's
# folders up to its own, also through the test kit's headers it includes (tests/support); a test directly in
# tests/ui uses none.
# Fails, naming the file and the include, when a file includes one from a folder above its own.
# Run: cmake -DUI_DIR=<source>/ui -DUI_TESTS_DIR=<source>/tests/ui -DTEST_KIT_DIR=<source>/tests/support -P UiLayers.cmake

set(layers look controls popups displays browser editor)
set(violations "")
set(unknown "")

# The window's headers a file includes, with those of the test kit's headers it includes, as "<line>" or
# "<line> (through support/<header>)".
function(window_includes file result)
    file(STRINGS "${file}" lines REGEX "^#include \"(ui|support)/")
    set(found "")

    foreach(line IN LISTS lines)
        if(line MATCHES "^#include \"ui/")
            list(APPEND found "${line}")
        elseif(DEFINED TEST_KIT_DIR AND line MATCHES "^#include \"support/([^\"]+)\"")
            set(header "${CMAKE_MATCH_1}")
            list(FIND seenKitHeaders "${header}" seen)
            if(seen EQUAL -1 AND EXISTS "${TEST_KIT_DIR}/${header}")
                list(APPEND seenKitHeaders "${header}")
                set(seenKitHeaders "${seenKitHeaders}" PARENT_SCOPE)
                window_includes("${TEST_KIT_DIR}/${header}" through)
                foreach(inner IN LISTS through)
                    if(inner MATCHES "\\(through ")
                        list(APPEND found "${inner}")
                    else()
                        list(APPEND found "${inner} (through support/${header})")
                    endif()
                endforeach()
            endif()
        endif()
    endforeach()

    set(${result} "${found}" PARENT_SCOPE)
endfunction()

# Checks every file below a folder against the layer of its first folder; files directly in it stand below
# every layer when rootLevel is -1, or are unknown when it is empty.
function(check_folder dir label rootLevel)
    file(GLOB_RECURSE sources RELATIVE "${dir}" "${dir}/*.h" "${dir}/*.cpp")

    if(NOT sources)
        message(FATAL_ERROR "no sources found in ${dir}")
    endif()

    foreach(source IN LISTS sources)
        if(source MATCHES "/")
            string(REGEX MATCH "^[^/]+" folder "${source}")
            list(FIND layers "${folder}" level)
            if(level EQUAL -1)
                list(APPEND unknown "${label}/${source}")
                continue()
            endif()
        elseif(rootLevel STREQUAL "")
            list(APPEND unknown "${label}/${source}")
            continue()
        else()
            set(folder "none")
            set(level ${rootLevel})
        endif()

        set(seenKitHeaders "")
        window_includes("${dir}/${source}" includes)

        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^#include \"ui/([^/\"]+)/?.*" "\\1" used "${line}")
            list(FIND layers "${used}" usedLevel)
            if(usedLevel EQUAL -1)
                list(APPEND unknown "${label}/${source}: ${line}")
            elseif(usedLevel GREATER level)
                list(APPEND violations "${label}/${source} (${folder}) includes ${line}")
            endif()
        endforeach()
    endforeach()

    list(LENGTH sources count)
    list(APPEND checked "${count} in ${label}")
    set(checked "${checked}" PARENT_SCOPE)
    set(unknown "${unknown}" PARENT_SCOPE)
    set(violations "${violations}" PARENT_SCOPE)
endfunction()

set(checked "")
check_folder("${UI_DIR}" "ui" "")

if(DEFINED UI_TESTS_DIR)
    check_folder("${UI_TESTS_DIR}" "tests/ui" -1)
endif()

if(unknown)
    list(JOIN unknown "\n  " text)
    message(FATAL_ERROR "outside the window's folders:\n  ${text}")
endif()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "includes from a lower folder to a higher one:\n  ${text}")
endif()

list(JOIN checked ", " text)
message(STATUS "files of the window and its tests (${text}), every include downward or within its folder")
