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

# The sanitizers' instrumentation, on every target; tests/CMakeLists.txt leaves two checks out of the
# test code.
if(MIRELUNE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# LLVM's linker, where the machine has it, links the programs in a third of the time of the default one
# (bench/README.md, "The CI run on two processors").
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" MIRELUNE_LINKER_LLD)
if(MIRELUNE_LINKER_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# mirelune_add_header_target(<target> HEADER <header> [LINKS ...] [OPTIONS ...])
# Precompiles <header> once, with Mirelune's compiler settings, the compile definitions that LINKS bring
# and OPTIONS; targets take it with mirelune_use_header_target(). A target may take it only when it is
# compiled with the same flags and at least the same definitions with the same values (GCC's rule);
# a definition that only the taker has must not be named in the header, which is why a header target
# holds external headers only.
function(mirelune_add_header_target target)
  cmake_parse_arguments(ARG "" "HEADER" "LINKS;OPTIONS" ${ARGN})
  # A target needs a source of its own besides its precompiled header.
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Compiled only for the precompiled header of ${target}.\n")
  add_library(${target} OBJECT "${source}")
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  set_source_files_properties("${source}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} mirelune_build_settings)
  target_compile_options(${target} PRIVATE ${ARG_OPTIONS})
  target_precompile_headers(${target} PRIVATE "${ARG_HEADER}")
endfunction()

# mirelune_use_header_target(<target> <header target>)
# Compiles every source of <target> over the header precompiled by <header target>. GCC silently parses
# the header again when it refuses a precompiled one made with other settings: here that fails the build.
function(mirelune_use_header_target target header_target)
  target_precompile_headers(${target} REUSE_FROM ${header_target})
  target_compile_options(${target} PRIVATE -Werror=invalid-pch)
endfunction()

# The external headers of the libraries with screens, parsed once for all of them.
mirelune_add_header_target(mirelune_screen_headers
  HEADER "${CMAKE_CURRENT_LIST_DIR}/ScreenLibraryHeaders.h"
  LINKS Qt6::Quick)

# mirelune_add_library(<target> SOURCES ... [LINKS ...])
# A static library of one area with Mirelune's compiler settings. A library with screens (one that
# links Qt Quick) is compiled over the shared precompiled Qt Quick headers.
function(mirelune_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE mirelune_build_settings)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if("Qt6::Quick" IN_LIST ARG_LINKS)
    mirelune_use_header_target(${target} mirelune_screen_headers)
  endif()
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
  # The QML files are compiled ahead to byte code alone, without their functions and bindings written
  # out as C++, in every build: the tests run the QML as the application ships it. The application
  # reaches its first and its complete frame as soon as with the C++, and its build takes about a
  # quarter less time (bench/README.md).
  set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS "--only-bytecode")
endfunction()

# mirelune_compile_as_test(<target>)
# Test code is compiled with MIRELUNE_TEST_OPTIMIZATION (the CI build: -O0, since most of a test
# program's compile time goes into optimising code that runs once) over the external headers that
# every test program shares, precompiled once (tests/support). The target must link
# mirelune_test_support, which brings the definitions that the shared header was made with.
function(mirelune_compile_as_test target)
  target_compile_options(${target} PRIVATE ${MIRELUNE_TEST_OPTIMIZATION})
  mirelune_use_header_target(${target} mirelune_test_headers)
  # A test program's moc output is usually empty: loading the header would cost more than it saves.
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# mirelune_add_test(<target> SOURCES ... LINKS ... [GUI [X_SERVER [ACCESSIBILITY_BUS]]] [TIMEOUT <seconds>]
#                   [COST <seconds>])
# One GoogleTest executable of an area; every case becomes a CTest test. The screens of a GUI program
# render offscreen; with X_SERVER each case runs in a virtual X server of its own on the xcb platform,
# one case at a time; with ACCESSIBILITY_BUS also in a session bus of its own where the desktop's
# accessibility bus starts on demand, with Qt's bridge to it always on. TIMEOUT replaces the preset's limit for each case of a program whose cases walk
# a table of hundreds of processes. COST tells a run with no timings of its own yet (a fresh clone) how
# long each case takes, so that a case far longer than the rest starts first instead of last.
function(mirelune_add_test target)
  cmake_parse_arguments(ARG "GUI;X_SERVER;ACCESSIBILITY_BUS" "TIMEOUT;COST" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} mirelune_test_support mirelune_build_settings)
  mirelune_compile_as_test(${target})
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE mirelune_test_main_gui)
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
  if(ARG_X_SERVER)
    find_program(MIRELUNE_XVFB_RUN xvfb-run REQUIRED)
    # Discovery and every case run through the virtual server. xvfb-run -a picks a free display by
    # looking for one, which two servers starting at once can both pick: the cases take turns.
    set(emulator "${MIRELUNE_XVFB_RUN};-a;-s;-screen 0 1600x1200x24")
    if(ARG_ACCESSIBILITY_BUS)
      # The session bus starts the accessibility bus launcher when Qt's bridge first asks for it.
      find_program(MIRELUNE_DBUS_RUN_SESSION dbus-run-session REQUIRED)
      list(APPEND emulator "${MIRELUNE_DBUS_RUN_SESSION};--;env;QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")
    endif()
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
    set(platform xcb)
    set(lock RESOURCE_LOCK x_server)
  else()
    set(platform offscreen)
    set(lock)
  endif()
  if(ARG_TIMEOUT)
    list(APPEND lock TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(ARG_COST)
    list(APPEND lock COST ${ARG_COST})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    # One variable only: discovery cuts a list value at its first ';'. The test main chooses the
    # software Quick backend itself, the QML modules are linked in, and sanitizer builds keep
    # looking for leaks.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}" ${lock}
    DISCOVERY_TIMEOUT 60)
endfunction()
