# Test registration: one executable per unit, registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)
if(MARIVOLEN_BUILD_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Test)
endif()

# marivolen_add_gtest(name SOURCES ... [LIBS ...] [LABELS ...])
function(marivolen_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE marivolen_settings marivolen_core GTest::gtest GTest::gtest_main ${ARG_LIBS})
  set(labels core)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  # Named parameters name the cases; the printed parameter bytes would only add noise.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS "${labels}")
endfunction()

# marivolen_add_qtest(name SOURCES ... [LIBS ...]) - widget tests, offscreen.
function(marivolen_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE marivolen_settings marivolen_gui Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS gui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MARIVOLEN_SETTINGS_SANDBOX=1")
endfunction()
