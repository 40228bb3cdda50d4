# One INTERFACE target carries the compile settings that every target links.
add_library(marivolen_settings INTERFACE)
target_compile_features(marivolen_settings INTERFACE cxx_std_20)
target_compile_definitions(marivolen_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER)
target_compile_options(marivolen_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Woverloaded-virtual -Wcast-align -Wnull-dereference -Werror)

if(MARIVOLEN_SANITIZE)
  target_compile_options(marivolen_settings INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(marivolen_settings INTERFACE -fsanitize=address,undefined)
endif()
if(MARIVOLEN_BUILD_FUZZERS)
  # Coverage for the fuzzers; the fuzz targets themselves add -fsanitize=fuzzer.
  target_compile_options(marivolen_settings INTERFACE -fsanitize=fuzzer-no-link)
endif()
