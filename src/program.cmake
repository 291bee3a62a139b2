# The levels and the game application (game code living beside the game
# world's library), and the program rcssaver, placed at the top of the build
# folder.
rc_add_subdirectories(game/levels game/app)
add_executable(rcssaver ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(rcssaver PRIVATE rc_game_app rc_app rc_platform_sdl rc_platform_gl rc_platform_openal)
set_target_properties(rcssaver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
