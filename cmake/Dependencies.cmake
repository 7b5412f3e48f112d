# Every outside library comes from Debian's packages (scripts/deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# Crypto++ is linked from its archive where there is one: the few ciphers the store uses come in,
# not the relocations of the whole shared library (over 3 MB of memory at run time).
find_library(CRYPTOPP_ARCHIVE NAMES libcrypto++.a)
if(CRYPTOPP_ARCHIVE)
  add_library(ufocat_cryptopp INTERFACE)
  target_include_directories(ufocat_cryptopp SYSTEM INTERFACE ${CRYPTOPP_INCLUDE_DIRS})
  target_link_libraries(ufocat_cryptopp INTERFACE ${CRYPTOPP_ARCHIVE})
else()
  add_library(ufocat_cryptopp ALIAS PkgConfig::CRYPTOPP)
endif()

add_library(ufocat_thirdparty INTERFACE)
target_link_libraries(ufocat_thirdparty INTERFACE
  SDL2::SDL2 SDL2_ttf::SDL2_ttf SQLite::SQLite3 nlohmann_json::nlohmann_json
  PkgConfig::EPOXY PkgConfig::STB PkgConfig::BULLET ufocat_cryptopp PkgConfig::FONTCONFIG
  Threads::Threads)
# Outside headers are not ours to warn about.
get_target_property(_inc PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(ufocat_thirdparty SYSTEM INTERFACE ${_inc} /usr/include/glm)
