# Helpers shared by every CMakeLists of the tree.

# Adds each listed subdirectory that has a CMakeLists.txt.
function(rc_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# rc_library(name SOURCES ... [HEADERS ...] [LIBS ...]): a static library.
# Its headers (by default every .h of its folder) are reached as
# "<folder under src>/<name>.h" through an include root of its own in the
# build folder, which only the library and whoever links it have: an include
# without a link edge does not compile. The link edges are recorded for the
# library graph check (rc_write_library_graph).
function(rc_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  rc_include_root(${name} PUBLIC "${ARG_HEADERS}")
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY RC_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY RC_LIBRARY_LINKS_${name} ${ARG_LIBS})
endfunction()

# Gives target (of a folder under src/) an include root holding links to the headers (the .h files of
# the current folder when none are named), under the folder's path below src/.
function(rc_include_root target scope headers)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^\\.\\.")
    return()  # a library of the tools: its folder is its include root
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  if(NOT headers)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS headers)
    get_filename_component(header ${header} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${file} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Writes the link edges between the project's libraries into FILE, one
# "library dependency" pair a line.
function(rc_write_library_graph file)
  get_property(libraries GLOBAL PROPERTY RC_LIBRARIES)
  set(lines "")
  foreach(library IN LISTS libraries)
    get_property(links GLOBAL PROPERTY RC_LIBRARY_LINKS_${library})
    foreach(link IN LISTS links)
      if(link IN_LIST libraries)
        string(APPEND lines "${library} ${link}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()

# rc_test(name LABEL label SOURCES ... [LIBS ...] [ENVIRONMENT VAR=value]
#         [PROPERTIES name value ...]): one GoogleTest executable, every test in it
# labelled with its subsystem, run with the given environment variable and given
# the further test properties.
function(rc_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;ENVIRONMENT;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(CMAKE_CROSSCOMPILING)
    # Built for another system and run there (the Windows build's suites run under
    # Wine as tests of the Linux build): nothing to discover here.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    return()
  endif()
  set(properties LABELS ${ARG_LABEL})
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT ${ARG_ENVIRONMENT})
  endif()
  list(APPEND properties ${ARG_PROPERTIES})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60)
endfunction()
