# Debian 12 packages (scripts/deps.sh installs them). Only what some layer uses is found here;
# CMakeLists.txt links each library to the layer that uses it. pugixml, curl, tinygltf, OpenSSL,
# cpp-httplib and zstd are installed but used by nothing yet: they are found and linked by the
# change that first uses them.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(OpenAL REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
