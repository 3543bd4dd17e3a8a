# Load, save and memory figures of the measurement table; prints, asserts nothing.
add_executable(measure_bench ${CMAKE_CURRENT_LIST_DIR}/measure_bench.cpp)
target_link_libraries(measure_bench PRIVATE zek_measure)
