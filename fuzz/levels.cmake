rc_fuzzer(campaigns LABEL app SOURCES campaigns_fuzzer.cpp LIBS rc_levels)
rc_fuzzer(level_file LABEL app SOURCES level_file_fuzzer.cpp LIBS rc_levels)
