cmake_minimum_required(VERSION 3.25)
# Installs the build as the package does (prefix /usr) into a scratch folder and checks the tree: each
# file an installed program needs, where Debian and the desktops look for it, nothing else; the names
# the files give each other; the version the program prints.
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DVERSION=... [-DBROWSER=1] -P installtree.cmake
set(root ${WORK_DIR}/root)
file(REMOVE_RECURSE ${root})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "cmake --install failed")
endif()

set(id io.github.tavrin.Tavrin)
set(expected
    usr/bin/tavrin
    usr/share/applications/${id}.desktop
    usr/share/icons/hicolor/scalable/apps/tavrin.svg
    usr/share/metainfo/${id}.metainfo.xml
    usr/share/man/man1/tavrin.1.gz
    usr/share/bash-completion/completions/tavrin
    usr/share/zsh/vendor-completions/_tavrin
    usr/share/doc/tavrin/copyright
    usr/share/doc/tavrin/changelog.gz)
# The browser helper, where Qt WebEngine was there to build it.
if(BROWSER)
    list(APPEND expected usr/libexec/tavrin/tavrin-browser)
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${expected})
if(missing OR unexpected)
    message(FATAL_ERROR "missing from the tree: ${missing}\nnot expected in it: ${unexpected}")
endif()

function(expect_in file text why)
    file(READ ${root}/${file} content)
    string(FIND "${content}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${file} lacks \"${text}\": ${why}")
    endif()
endfunction()
expect_in(usr/share/applications/${id}.desktop "\nExec=tavrin\n" "the program it starts is usr/bin/tavrin")
expect_in(usr/share/applications/${id}.desktop "\nIcon=tavrin\n" "its icon is tavrin.svg")
expect_in(usr/share/metainfo/${id}.metainfo.xml "<launchable type=\"desktop-id\">${id}.desktop</launchable>"
          "software centres find the desktop entry by its file name")
expect_in(usr/share/metainfo/${id}.metainfo.xml "<release version=\"${VERSION}\"" "the release is this version")

# The manual and the changelog are gzip files (1f 8b).
foreach(file usr/share/man/man1/tavrin.1.gz usr/share/doc/tavrin/changelog.gz)
    file(READ ${root}/${file} magic LIMIT 2 HEX)
    if(NOT magic STREQUAL "1f8b")
        message(FATAL_ERROR "${file} is not gzip-compressed")
    endif()
endforeach()

execute_process(COMMAND ${root}/usr/bin/tavrin --version OUTPUT_VARIABLE printed RESULT_VARIABLE failed)
if(failed OR NOT printed STREQUAL "tavrin ${VERSION}\n")
    message(FATAL_ERROR "tavrin --version printed \"${printed}\", the package is ${VERSION}")
endif()
message(STATUS "${root}: ${expected}")
