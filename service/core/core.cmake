# tessaly_core: storage, accounts, domain and request handling behind tessaly::Service.
file(GLOB tessaly_core_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/store/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/auth/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/api/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/domain/*.cpp)

# Migrations are compiled in, so a service binary always carries the schema it expects. The glob re-runs
# when a file is added; the custom command re-runs when one changes.
file(GLOB tessaly_sqlite_migrations CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/store/migrations/sqlite/*.sql)
set(tessaly_migrations_cpp ${CMAKE_CURRENT_BINARY_DIR}/generated/sqlite_migrations.cpp)
add_custom_command(
  OUTPUT ${tessaly_migrations_cpp}
  COMMAND ${CMAKE_COMMAND} -DMIGRATION_DIR=${CMAKE_CURRENT_SOURCE_DIR}/store/migrations/sqlite
          -DOUTPUT=${tessaly_migrations_cpp} -DFUNCTION=sqlite_migrations
          -P ${CMAKE_CURRENT_SOURCE_DIR}/store/embed_migrations.cmake
  DEPENDS ${tessaly_sqlite_migrations} ${CMAKE_CURRENT_SOURCE_DIR}/store/embed_migrations.cmake
  COMMENT "Embedding SQLite migrations"
  VERBATIM)

add_library(tessaly_core STATIC ${tessaly_core_sources} ${CMAKE_CURRENT_SOURCE_DIR}/service.cpp
            ${tessaly_migrations_cpp})
target_include_directories(tessaly_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)

target_link_libraries(tessaly_core
  PUBLIC tessaly_common tessaly_http tessaly_analysis Boost::json
  PRIVATE SQLite::SQLite3 PkgConfig::SODIUM OpenSSL::Crypto CURL::libcurl Threads::Threads)
target_compile_options(tessaly_core PRIVATE ${TESSALY_WARNINGS})
