# rctool vsl reads sound lists and checks their waves.
target_link_libraries(rctool PRIVATE rc_audio)
