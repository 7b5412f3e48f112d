#!/usr/bin/env bash
# Builds Bullet, SQLite and Crypto++ for the browser from the fetched Debian source packages into
# BUILD_DIR/thirdparty/prefix. Each library is built once; a later run finds its stamp and skips it.
set -euo pipefail
BUILD_DIR=$(realpath "${1:?build folder}")
JOBS=${JOBS:-$(nproc)}
TP="$BUILD_DIR/thirdparty"
SRC="$TP/src"
WORK="$TP/work"
PREFIX="$TP/prefix"
mkdir -p "$WORK" "$PREFIX/include" "$PREFIX/lib"
# A node of another origin on PATH needs Debian's modules for the optimised link steps.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
FLAGS="-O2 -DNDEBUG -fexceptions"

unpack() {  # unpack NAME: the Debian source tree, patches applied, in $WORK/NAME
  local name=$1
  rm -rf "$WORK/$name"
  (cd "$WORK" && dpkg-source --no-check -x "$SRC"/${name}_*.dsc "$name" >/dev/null)
}

if [ ! -f "$PREFIX/.bullet" ]; then
  echo "web: building Bullet"
  unpack bullet
  emcmake cmake -S "$WORK/bullet" -B "$WORK/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON >/dev/null
  cmake --build "$WORK/bullet-build" -j "$JOBS" --target LinearMath BulletCollision BulletDynamics >/dev/null
  cp "$WORK"/bullet-build/src/LinearMath/libLinearMath.a "$WORK"/bullet-build/src/BulletCollision/libBulletCollision.a \
    "$WORK"/bullet-build/src/BulletDynamics/libBulletDynamics.a "$PREFIX/lib/"
  rm -rf "$PREFIX/include/bullet" && mkdir -p "$PREFIX/include/bullet"
  (cd "$WORK/bullet/src" && find . \( -name '*.h' -o -name '*.hpp' \) -exec cp --parents {} "$PREFIX/include/bullet" \;)
  touch "$PREFIX/.bullet"
fi

if [ ! -f "$PREFIX/.sqlite" ]; then
  echo "web: building SQLite"
  unpack sqlite3
  # The one-file amalgamation is made on the host (it needs tclsh), then compiled for the browser.
  (cd "$WORK/sqlite3" && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  emcc $FLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$WORK/sqlite3/sqlite3.c" -o "$WORK/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/sqlite3.o"
  cp "$WORK/sqlite3/sqlite3.h" "$PREFIX/include/"
  touch "$PREFIX/.sqlite"
fi

if [ ! -f "$PREFIX/.cryptopp" ]; then
  echo "web: building Crypto++"
  unpack libcrypto++
  (cd "$WORK/libcrypto++" && make -f GNUmakefile-cross -j "$JOBS" static CXX=em++ AR=emar RANLIB=emranlib \
    CXXFLAGS="$FLAGS -DCRYPTOPP_DISABLE_ASM" >/dev/null)
  cp "$WORK/libcrypto++/libcryptopp.a" "$PREFIX/lib/libcrypto++.a"
  rm -rf "$PREFIX/include/cryptopp" && mkdir -p "$PREFIX/include/cryptopp"
  cp "$WORK"/libcrypto++/*.h "$PREFIX/include/cryptopp/"
  touch "$PREFIX/.cryptopp"
fi

# Header-only libraries come from the host's Debian packages.
for d in glm nlohmann stb; do
  [ -e "$PREFIX/include/$d" ] || ln -s "/usr/include/$d" "$PREFIX/include/$d"
done
