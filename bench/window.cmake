# The main window with a 10 MB cell: load, page switches and memory; run under xvfb-run.
add_executable(long_cell_bench ${CMAKE_CURRENT_LIST_DIR}/long_cell_bench.cpp)
target_link_libraries(long_cell_bench PRIVATE zek_ui zek_emu_records)

# The main window under the emulator's full-rate stream: processor time, every record in.
add_executable(stream_window_bench ${CMAKE_CURRENT_LIST_DIR}/stream_window_bench.cpp)
target_include_directories(stream_window_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(stream_window_bench PRIVATE
    ZEK_EMULATOR_PATH="$<TARGET_FILE:zek6418-emu>")
target_link_libraries(stream_window_bench PRIVATE zek_ui zek_emu_records)
add_dependencies(stream_window_bench zek6418-emu zek_ikony)
