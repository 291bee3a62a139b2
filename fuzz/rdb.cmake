rc_fuzzer(rdb LABEL resources SOURCES rdb_fuzzer.cpp LIBS rc_resources rc_basics)
