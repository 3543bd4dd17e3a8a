# logger_bench: the logger process's processor time and resident memory on the emulator.
add_executable(logger_bench ${CMAKE_CURRENT_LIST_DIR}/logger_bench.cpp)
target_include_directories(logger_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(logger_bench PRIVATE
    ZEK_EMULATOR_PATH="$<TARGET_FILE:zek6418-emu>"
    ZEK_LOGGER_PATH="$<TARGET_FILE:zek6418-logger>")
add_dependencies(logger_bench zek6418-emu zek6418-logger)
