rc_fuzzer(config LABEL app SOURCES config_fuzzer.cpp LIBS rc_game_app)
