rc_fuzzer(scene LABEL world SOURCES scene_fuzzer.cpp LIBS rc_world rc_platform_fake)
