rc_fuzzer(gui_texts LABEL gui SOURCES gui_texts_fuzzer.cpp LIBS rc_gui rc_world rc_platform_fake)
# The small test font of the GUI tests.
target_include_directories(fuzz_gui_texts PRIVATE ${CMAKE_SOURCE_DIR}/tests)
