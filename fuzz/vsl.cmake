rc_fuzzer(vsl LABEL audio SOURCES vsl_fuzzer.cpp LIBS rc_audio rc_platform_fake)
