# The main window with a 10 MB cell: load, page switches and memory; run under xvfb-run.
add_executable(long_cell_bench ${CMAKE_CURRENT_LIST_DIR}/long_cell_bench.cpp)
target_link_libraries(long_cell_bench PRIVATE zek_ui zek_emu_records)
