# tessaly_core: storage, accounts, domain and request handling behind tessaly::Service.
file(GLOB tessaly_core_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/store/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/auth/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/api/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/domain/*.cpp)

# Migrations are compiled in, so a service binary always carries the schema it expects. The glob re-runs
# when a file is added; the custom command re-runs when one changes.
set(tessaly_migration_sources "")
foreach(dialect sqlite postgresql)
  file(GLOB migration_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/store/migrations/${dialect}/*.sql)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated/${dialect}_migrations.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DMIGRATION_DIR=${CMAKE_CURRENT_SOURCE_DIR}/store/migrations/${dialect}
            -DOUTPUT=${generated} -DFUNCTION=${dialect}_migrations
            -P ${CMAKE_CURRENT_SOURCE_DIR}/store/embed_migrations.cmake
    DEPENDS ${migration_files} ${CMAKE_CURRENT_SOURCE_DIR}/store/embed_migrations.cmake
    COMMENT "Embedding ${dialect} migrations"
    VERBATIM)
  list(APPEND tessaly_migration_sources ${generated})
endforeach()

add_library(tessaly_core STATIC ${tessaly_core_sources} ${CMAKE_CURRENT_SOURCE_DIR}/service.cpp
            ${tessaly_migration_sources})
target_include_directories(tessaly_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET GLOBAL libpq)

target_link_libraries(tessaly_core
  PUBLIC tessaly_common tessaly_http tessaly_analysis Boost::json
  PRIVATE SQLite::SQLite3 PkgConfig::LIBPQ PkgConfig::SODIUM OpenSSL::Crypto CURL::libcurl Threads::Threads)
target_compile_options(tessaly_core PRIVATE ${TESSALY_WARNINGS})
