# Install rules and the Debian package: the programs, the icon, the desktop entry, the AppStream
# metadata, the manuals and the bash completion. `cmake --install` and cpack (DEB) use the same
# rules.
include(GNUInstallDirs)

# The date of the release that PROJECT_VERSION names; the AppStream metadata carries it.
set(MARIVOLEN_RELEASE_DATE "2026-01-01")

set(packaging_dir "${PROJECT_SOURCE_DIR}/packaging")
set(generated_dir "${PROJECT_BINARY_DIR}/packaging")
set(icon_svg "${PROJECT_SOURCE_DIR}/resources/icons/marivolen.svg")

set(installed_programs marivolen-cli marivolen-devsim)
if(TARGET marivolen)
  list(PREPEND installed_programs marivolen)
endif()
install(TARGETS ${installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manuals and the icon sizes are made by Debian tools. A build without them still works; only
# installing then stops, naming the missing tool.
find_program(MARIVOLEN_HELP2MAN help2man)
find_program(MARIVOLEN_RSVG_CONVERT rsvg-convert)
find_program(MARIVOLEN_GZIP gzip)
set(missing_tools "")
foreach(tool HELP2MAN RSVG_CONVERT GZIP)
  if(NOT MARIVOLEN_${tool})
    string(TOLOWER "${tool}" name)
    string(REPLACE "_" "-" name "${name}")
    list(APPEND missing_tools "${name}")
  endif()
endforeach()

if(missing_tools)
  message(WARNING "Not found: ${missing_tools}; the build works, installing and packaging do not "
                  "(scripts/setup.sh installs them)")
  install(CODE "message(FATAL_ERROR \"Cannot install: ${missing_tools} not found when the build \
was configured (scripts/setup.sh installs them)\")")
else()
  set(generated_files "")
  set(man_pages "")

  # Manuals from the programs' own --help, so they never disagree with it. The program is run by
  # name from its build folder, so its usage line shows the name and not a build path. gzip -n
  # leaves out the time stamp, so an unchanged manual gives an unchanged package.
  set(man_summaries
      "marivolen-cli|find network appliances and set them up from the command line"
      "marivolen-devsim|simulate network appliances that answer the locator protocol")
  foreach(entry IN LISTS man_summaries)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 summary)
    set(page "${generated_dir}/${program}.1")
    add_custom_command(
      OUTPUT "${page}.gz"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${generated_dir}"
      COMMAND ${CMAKE_COMMAND} -E env "PATH=$<TARGET_FILE_DIR:${program}>:$ENV{PATH}"
        "${MARIVOLEN_HELP2MAN}" --no-info --no-discard-stderr --section=1
        "--version-string=${PROJECT_VERSION}" "--name=${summary}"
        "--source=Marivolen ${PROJECT_VERSION}" "--output=${page}" ${program}
      COMMAND "${MARIVOLEN_GZIP}" -9nf "${page}"
      DEPENDS ${program}
      COMMENT "Writing the manual of ${program} from its --help"
      VERBATIM)
    list(APPEND man_pages "${page}.gz")
  endforeach()
  if(TARGET marivolen)
    # The window program has no --help to read without a display: its manual is written by hand.
    set(page "${generated_dir}/marivolen.1")
    add_custom_command(
      OUTPUT "${page}.gz"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${generated_dir}"
      COMMAND ${CMAKE_COMMAND} -E copy "${packaging_dir}/marivolen.1" "${page}"
      COMMAND "${MARIVOLEN_GZIP}" -9nf "${page}"
      DEPENDS "${packaging_dir}/marivolen.1"
      VERBATIM)
    list(APPEND man_pages "${page}.gz")
  endif()
  list(APPEND generated_files ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # Fixed sizes for desktops and menus that do not draw SVG.
  foreach(size 16 22 24 32 48 64 128 256)
    set(png "${generated_dir}/icons/${size}x${size}/marivolen.png")
    add_custom_command(
      OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${generated_dir}/icons/${size}x${size}"
      COMMAND "${MARIVOLEN_RSVG_CONVERT}" --width=${size} --height=${size} --format=png
        --output=${png} "${icon_svg}"
      DEPENDS "${icon_svg}"
      VERBATIM)
    list(APPEND generated_files "${png}")
    install(FILES "${png}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()

  # The package changelog (a native package: no Debian revision), compressed the same way.
  set(changelog "${generated_dir}/changelog")
  add_custom_command(
    OUTPUT "${changelog}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${generated_dir}"
    COMMAND ${CMAKE_COMMAND} -E copy "${generated_dir}/changelog.in" "${changelog}"
    COMMAND "${MARIVOLEN_GZIP}" -9nf "${changelog}"
    DEPENDS "${generated_dir}/changelog.in"
    VERBATIM)
  list(APPEND generated_files "${changelog}.gz")

  add_custom_target(marivolen_install_data ALL DEPENDS ${generated_files})
endif()

install(FILES "${icon_svg}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(TARGET marivolen)
  install(FILES "${packaging_dir}/marivolen.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
configure_file("${packaging_dir}/marivolen.metainfo.xml.in"
               "${generated_dir}/org.marivolen.Marivolen.metainfo.xml" @ONLY)
install(FILES "${generated_dir}/org.marivolen.Marivolen.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${packaging_dir}/marivolen-cli.bash"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME marivolen-cli)

# Debian wants a copyright file and a changelog in the package's doc folder.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/marivolen)
install(FILES "${packaging_dir}/copyright" DESTINATION ${doc_dir})
configure_file("${packaging_dir}/changelog.in" "${generated_dir}/changelog.in" @ONLY)
if(NOT missing_tools)
  install(FILES "${generated_dir}/changelog.gz" DESTINATION ${doc_dir})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marivolen)
set(CPACK_PACKAGE_VENDOR "Marivolen Project")
# The project has no public address or web site yet: the contact is a reserved name that never
# reaches anyone, and the package carries no homepage rather than a placeholder.
set(CPACK_PACKAGE_CONTACT "Marivolen Project <packaging@marivolen.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find network appliances on the local network and set them up")
set(CPACK_PACKAGE_INSTALL_DIRECTORY marivolen)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET marivolen)
  # The window shows the buttons of Qt's own dialogs in the user's language from these; the
  # libraries' dependencies come from dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# No maintainer scripts: installing starts no service and reaches no network; the icon cache, menu
# and manual index are refreshed by the triggers of the packages that own them.
# CPack puts the summary above this text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Marivolen lists the network appliances on the local network with their name,
type, IP address and MAC address, found by a UDP broadcast. From the list it
changes a device's network settings, opens its web pages, upgrades its
firmware, starts its SSH service and prints a barcode label of its MAC
address.
.
The package holds the window program, marivolen-cli for terminals and
scripts, and marivolen-devsim, a device simulator for trying them without
hardware.")
include(CPack)
