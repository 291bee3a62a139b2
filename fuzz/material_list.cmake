rc_fuzzer(material_list LABEL world SOURCES material_list_fuzzer.cpp LIBS rc_engine_items rc_platform_fake)
