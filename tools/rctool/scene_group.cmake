# rctool scene and vml work in a world of the engine's and the game's item
# classes with a renderer that has no device (its clock comes from the
# scripted window system and is never read).
target_sources(rctool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/scene_workspace.cpp)
target_link_libraries(rctool PRIVATE rc_world rc_game rc_platform_fake)
