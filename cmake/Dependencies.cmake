# Every outside library comes from Debian's packages (scripts/deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(OpenAL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

add_library(ufocat_thirdparty INTERFACE)
target_link_libraries(ufocat_thirdparty INTERFACE
  SDL2::SDL2 SDL2_ttf::SDL2_ttf OpenAL::OpenAL SQLite::SQLite3 nlohmann_json::nlohmann_json
  PkgConfig::EPOXY PkgConfig::STB PkgConfig::BULLET PkgConfig::CRYPTOPP PkgConfig::FONTCONFIG
  Threads::Threads)
# Outside headers are not ours to warn about.
get_target_property(_inc PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(ufocat_thirdparty SYSTEM INTERFACE ${_inc} /usr/include/glm)
