rc_fuzzer(scene LABEL world SOURCES scene_fuzzer.cpp LIBS rc_engine_items rc_platform_fake)
