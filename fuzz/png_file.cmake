rc_fuzzer(png_file LABEL resources SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_file_fuzz.cpp LIBS rc_pixels)
