# The Debian package (make deb), made by CPack from the install rules: tavrin_<version>_<arch>.deb.
# Nothing is bundled; the package depends on the Debian 12 packages of what the program links and
# loads. A library newly linked goes into this list too (the test package_depends checks).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TAVRIN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "downloader for web comics, a chapter at a time")
# Lines of at most 79 characters, as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Tavrin walks a web comic's chapter page by page from the address of its"
       "first page, collects the comic images, saves their list and downloads them"
       "with progress, speed and pause, or only saves the list for another tool."
       "It works on any site by one rule: the comic image is wrapped in the link to"
       "the next page. Its window has a Chinese user interface, and the same"
       "program runs from a terminal too.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    # linked
    "libqt6core6 (>= 6.4)" "libqt6gui6 (>= 6.4)" "libqt6network6 (>= 6.4)" "libqt6widgets6 (>= 6.4)"
    "libqt6sql6 (>= 6.4)" "libicu72" "libzip4 (>= 1.7)" "libstdc++6 (>= 12)" "libgcc-s1" "libc6 (>= 2.36)"
    # loaded: the display plugins, the SQLite driver, TLS, the certificates https is checked against
    "qt6-qpa-plugins (>= 6.4)" "libqt6sql6-sqlite (>= 6.4)" "libssl3" "ca-certificates"
    # the fonts the windows ask for
    "fonts-wqy-microhei" "fonts-wqy-zenhei")
list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The Browser mode's browser (linked by the helper, and Chromium's own process): recommended, so the
# program installs and its other modes work without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libqt6webenginecore6 (>= 6.4), libqt6webenginewidgets6 (>= 6.4), libqt6webenginecore6-bin (>= 6.4)")
# Debian's own rules: stripped program, root-owned files, 0755 folders, control files as dpkg wants.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The program knows it is installed by the folder it was built for, so a package must come from a
# build configured for /usr (make deb does that).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_TAVRIN_BUILD_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/TavrinPackagePrefix.cmake)
