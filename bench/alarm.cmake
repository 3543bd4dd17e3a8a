# The alarm check per record beside the tick's own work on it.
add_executable(alarm_bench ${CMAKE_CURRENT_LIST_DIR}/alarm_bench.cpp)
target_link_libraries(alarm_bench PRIVATE zek_alarm)
