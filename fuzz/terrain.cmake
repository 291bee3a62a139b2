rc_fuzzer(terrain LABEL terrain SOURCES terrain_fuzzer.cpp LIBS rc_height_map)
