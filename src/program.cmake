# The program rcssaver, placed at the top of the build folder.
add_executable(rcssaver ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(rcssaver PRIVATE rc_app rc_platform_sdl)
set_target_properties(rcssaver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
