# link_bench: processor time of the receive worker and the time of a full port search.
add_executable(link_bench ${CMAKE_CURRENT_LIST_DIR}/link_bench.cpp)
# The pseudo-terminal that plays the thermometer is the tests' own.
target_include_directories(link_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(link_bench PRIVATE zek_link Threads::Threads)
