# Compiler settings for Mirelune's own targets, kept in one INTERFACE target.
add_library(mirelune_build_settings INTERFACE)
target_compile_options(mirelune_build_settings INTERFACE
  -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
# A unity build compiles several sources as one: a type of a file's anonymous namespace then sits in an
# included file, and GCC warns about every class or coroutine frame that uses it, though nothing is
# shared across translation units.
if(CMAKE_UNITY_BUILD)
  target_compile_options(mirelune_build_settings INTERFACE -Wno-subobject-linkage)
endif()
if(MIRELUNE_WARNINGS_AS_ERRORS)
  target_compile_options(mirelune_build_settings INTERFACE -Werror)
endif()
target_compile_definitions(mirelune_build_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)

if(MIRELUNE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# mirelune_add_library(<target> SOURCES ... [LINKS ...])
# A static library of one area with Mirelune's compiler settings.
function(mirelune_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE mirelune_build_settings)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# mirelune_add_qml_module(<target> URI <uri> [QML_FILES ...] [RESOURCES ...] [DEPENDENCIES ...])
# Turns an area library into a QML module under MIRELUNE_QML_OUTPUT, embedded at qrc:/qt/qml.
function(mirelune_add_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "QML_FILES;RESOURCES;DEPENDENCIES" ${ARGN})
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY "${MIRELUNE_QML_OUTPUT}/${uri_path}"
    IMPORT_PATH "${MIRELUNE_QML_OUTPUT}"
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES}
    DEPENDENCIES QtQuick ${ARG_DEPENDENCIES})
  target_link_libraries(${target}plugin PRIVATE mirelune_build_settings)
endfunction()

# mirelune_add_test(<target> SOURCES ... LINKS ... [GUI])
# One GoogleTest executable of an area; every case becomes a CTest test.
function(mirelune_add_test target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} mirelune_test_support mirelune_build_settings)
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE mirelune_test_main_gui)
    # Screen tests write pictures a person can look at here (tests/support/TestPictures.h).
    target_compile_definitions(${target} PRIVATE MIRELUNE_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screens")
    # With MIRELUNE_PICTURES_ON_BOTH_BACKENDS on, every picture the program writes is drawn on both
    # Qt Quick backends and compared (tests/support/PictureComparison.h); the default renderer needs
    # OpenGL, so this runs under a virtual X server. Off by default: it runs the whole program twice
    # more, and the timing of some screen tests still differs between the backends (bench/README.md).
    find_program(MIRELUNE_XVFB_RUN xvfb-run)
    if(MIRELUNE_PICTURES_ON_BOTH_BACKENDS AND MIRELUNE_XVFB_RUN)
      add_test(NAME ${target}.pictures_on_both_backends
        COMMAND ${MIRELUNE_XVFB_RUN} -a -s "-screen 0 1920x1080x24"
                $<TARGET_FILE:mirelune_picture_backend_check> $<TARGET_FILE:${target}>
                "${CMAKE_CURRENT_BINARY_DIR}/screens-on-both-backends")
      set_tests_properties(${target}.pictures_on_both_backends PROPERTIES TIMEOUT 3600)
    endif()
  else()
    target_link_libraries(${target} PRIVATE mirelune_test_main)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    # One variable only: discovery cuts a list value at its first ';'. The test main chooses the
    # software Quick backend itself, the QML modules are linked in, and sanitizer builds keep
    # looking for leaks.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
