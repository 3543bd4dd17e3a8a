# The chart's core: reading a full table once, then laying out one drawing.
add_executable(chart_bench ${CMAKE_CURRENT_LIST_DIR}/chart_bench.cpp)
target_link_libraries(chart_bench PRIVATE zek_chart)
