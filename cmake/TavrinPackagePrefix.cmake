# Run by CPack before it packs: refuses a program built for another prefix than the package's.
if(NOT CPACK_TAVRIN_BUILD_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
    message(FATAL_ERROR "This build installs to ${CPACK_TAVRIN_BUILD_PREFIX}, the package to "
                        "${CPACK_PACKAGING_INSTALL_PREFIX}: configure with "
                        "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} (make deb does).")
endif()
