# The chart's core: reading a full table once, then laying out one drawing.
add_executable(chart_bench ${CMAKE_CURRENT_LIST_DIR}/chart_bench.cpp)
target_link_libraries(chart_bench PRIVATE zek_chart)

# The wx redraw of the largest table beside gnuplot; run under xvfb-run.
add_executable(chart_render_bench ${CMAKE_CURRENT_LIST_DIR}/chart_render_bench.cpp)
target_link_libraries(chart_render_bench PRIVATE zek_ui zek_emu_records)
