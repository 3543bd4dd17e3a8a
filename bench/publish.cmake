# publish_bench: a record's way to a subscriber through a real Mosquitto broker on 127.0.0.1,
# and the caller's cost of handing it over.
add_executable(publish_bench ${CMAKE_CURRENT_LIST_DIR}/publish_bench.cpp)
target_include_directories(publish_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(publish_bench PRIVATE zek_publish PkgConfig::MOSQUITTO Threads::Threads)
