# rctool map reads terrain files and writes PNG top views.
target_link_libraries(rctool PRIVATE rc_height_map rc_pixels)
