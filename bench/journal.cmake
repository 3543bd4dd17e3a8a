# journal_bench: the GUI thread's added time per tick and the processor time with the journal.
add_executable(journal_bench ${CMAKE_CURRENT_LIST_DIR}/journal_bench.cpp)
target_link_libraries(journal_bench PRIVATE zek_measure)

# The same hand-off beside the real tick's work in the main window; run under xvfb-run.
add_executable(journal_tick_bench ${CMAKE_CURRENT_LIST_DIR}/journal_tick_bench.cpp)
target_link_libraries(journal_tick_bench PRIVATE zek_ui)
