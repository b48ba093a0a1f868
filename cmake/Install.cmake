# Installation and the .deb package.
#
# The programs keep the layout they have in build/bin/, in a folder of their own: the panel starts the
# configurator beside itself, the configurator and the simulator read plugins/ beside themselves, and every
# program finds the two link libraries beside itself through the run path $ORIGIN, wherever the prefix is.
# The commands in bin/ are relative links into that folder. Desktop entries, icons, manual pages and the
# package's documents go under share/.
include(GNUInstallDirs)

set(VKP_INSTALL_DIR lib/vkp417)
set(VKP_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vkp417)
set(vkp_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(vkp_staged_dir ${PROJECT_BINARY_DIR}/packaging)

set(vkp_programs CPL_VKP417_Lift configurator vkp417-sim vkp-archive vkp-scan vkp-monitor vkp-config)
set_target_properties(${vkp_programs} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${vkp_programs} RUNTIME DESTINATION ${VKP_INSTALL_DIR})
# The link libraries are private to these programs: their run-time names only, no development links.
install(TARGETS VKP417DLL tarvesk_io LIBRARY DESTINATION ${VKP_INSTALL_DIR} NAMELINK_SKIP)
install(TARGETS VKP417L VKP417 LIBRARY DESTINATION ${VKP_INSTALL_DIR}/plugins)

# Commands: the program's name, or a less generic one where the program's own would crowd bin/.
set(vkp_commands CPL_VKP417_Lift:CPL_VKP417_Lift vkp417-configurator:configurator vkp417-sim:vkp417-sim
                 vkp-archive:vkp-archive vkp-scan:vkp-scan vkp-monitor:vkp-monitor vkp-config:vkp-config)
file(MAKE_DIRECTORY ${vkp_staged_dir}/bin)
foreach(entry IN LISTS vkp_commands)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 command)
  list(GET entry 1 program)
  file(CREATE_LINK ../${VKP_INSTALL_DIR}/${program} ${vkp_staged_dir}/bin/${command} SYMBOLIC)
  install(FILES ${vkp_staged_dir}/bin/${command} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

install(FILES ${vkp_packaging_dir}/vkp417-control-panel.desktop ${vkp_packaging_dir}/vkp417-configurator.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/control_panel/resources/icons/128.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME vkp417-control-panel.svg)
install(FILES ${PROJECT_SOURCE_DIR}/configurator/resources/icons/128.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME vkp417-configurator.svg)

# Manual pages and the change log are installed compressed (gzip -9n: no name, no time stamp).
function(vkp_compressed source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${source} ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
set(vkp_compressed_files)
foreach(page vkp417-sim.1 vkp-archive.1 vkp-scan.1 vkp-monitor.1 vkp-config.1)
  vkp_compressed(${vkp_packaging_dir}/man/${page} ${vkp_staged_dir}/${page}.gz)
  list(APPEND vkp_compressed_files ${vkp_staged_dir}/${page}.gz)
  install(FILES ${vkp_staged_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
vkp_compressed(${vkp_packaging_dir}/changelog ${vkp_staged_dir}/changelog.gz)
list(APPEND vkp_compressed_files ${vkp_staged_dir}/changelog.gz)
add_custom_target(vkp_packaging_files ALL DEPENDS ${vkp_compressed_files})
install(FILES ${vkp_staged_dir}/changelog.gz ${vkp_packaging_dir}/copyright ${vkp_packaging_dir}/README.Debian
        DESTINATION ${VKP_DOC_DIR})

# udev: the FTDI latency timer and ModemManager's hands off the common RS-485 adapters (README.Debian).
install(FILES ${vkp_packaging_dir}/60-vkp417-serial.rules DESTINATION lib/udev/rules.d)

# vkp-monitor's service, installed but not enabled (the package has no maintainer scripts), and its example
# configuration.
install(FILES ${vkp_packaging_dir}/vkp-monitor.service DESTINATION lib/systemd/system)
install(FILES ${vkp_packaging_dir}/vkp-monitor.ini DESTINATION ${VKP_DOC_DIR}/examples)

# The installation test: installs into a temporary prefix and checks the programs from there.
if(BUILD_TESTING)
  add_test(NAME install_prefix
           COMMAND ${vkp_packaging_dir}/check-install.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(install_prefix PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endif()

# The .deb: cpack in the build folder (scripts/package.sh). Dependencies come from the staged binaries
# (dpkg-shlibdeps); the menu and icon caches are refreshed by the desktop's own dpkg triggers and the
# libraries are private, so the package needs no maintainer scripts.
set(VKP_PACKAGE_MAINTAINER "VKP417 developers <vkp417-dev@example.org>"
    CACHE STRING "Maintainer field of the .deb package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vkp417)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control panel and configurator for VKP-417 motor protection relays")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${vkp_packaging_dir}/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT ${VKP_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VKP_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Qt's own Russian texts for the standard dialogs; without them those dialogs stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_PRE_BUILD_SCRIPTS ${vkp_packaging_dir}/Shlibdeps.cmake)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
