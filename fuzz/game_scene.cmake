rc_fuzzer(game_scene LABEL game SOURCES game_scene_fuzzer.cpp LIBS rc_levels rc_platform_fake)
