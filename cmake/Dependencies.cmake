# Debian 12 packages; see README for the list ./test.sh installs.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(OpenAL REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(TinyGLTF CONFIG REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# Only engine/ and tools/ see these.
add_library(velmora_platform_deps INTERFACE)
target_link_libraries(velmora_platform_deps INTERFACE
  SDL2::SDL2 PkgConfig::EPOXY PkgConfig::STB OpenAL::OpenAL pugixml::pugixml CURL::libcurl
  SQLite::SQLite3 TinyGLTF::TinyGLTF OpenSSL::Crypto PkgConfig::IMGUI nlohmann_json::nlohmann_json
  Threads::Threads)
target_compile_definitions(velmora_platform_deps INTERFACE AL_ALEXT_PROTOTYPES)
