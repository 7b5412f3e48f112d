# ufocat: make play opens the game, make test runs every test (normal and sanitizer builds).
JOBS ?= $(shell nproc)
BUILD ?= build/release
ASAN_BUILD ?= build/asan
FUZZ_BUILD ?= build/fuzz
CMAKE_FLAGS ?=

.PHONY: deps build build-asan build-fuzz play test test-release test-asan test-fuzz test-package package bench fuzz clean

deps:
	@bash scripts/deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DUFOCAT_SANITIZE=ON \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 $(CMAKE_FLAGS)

# The fuzz targets need clang and libFuzzer: a build of their own, with the sanitizers.
$(FUZZ_BUILD)/build.ninja:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUFOCAT_FUZZ=ON -DUFOCAT_SANITIZE=ON \
	  -DUFOCAT_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)

play: build
	$(BUILD)/ufocat $(ARGS)

test-release: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 900

# A few seconds of each fuzz target over its seed corpus.
test-fuzz: build-fuzz
	cd $(FUZZ_BUILD) && ctest -j $(JOBS) -L fuzz --output-on-failure --timeout 300

test: deps
	$(MAKE) test-release
	$(MAKE) test-asan
	$(MAKE) test-fuzz
	$(MAKE) test-package

# The Debian package in $(BUILD)/package (CPack, cmake/Package.cmake).
package: build
	rm -f $(BUILD)/package/*.deb
	cd $(BUILD) && cpack -G DEB

# The package checked by lintian and the desktop's validators, unpacked into a scratch root and
# played from there (scripts/package-test.sh).
test-package: package
	bash scripts/package-test.sh $(BUILD)/package/ufocat_*.deb

bench: build
	$(BUILD)/bench/ufocat_bench --benchmark_min_time=0.2

# Each fuzz target for FUZZ_SECONDS (60 s); what it finds stays in $(FUZZ_BUILD)/corpus.
FUZZ_TARGETS = fuzz_protected_reads fuzz_string_array fuzz_records fuzz_replay
FUZZ_SECONDS ?= 60
fuzz: build-fuzz
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t && \
	  $(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf build

# The browser version: the page, its worker, manifest and icons and the program's files, with
# their compressed copies, in build/web/site (scripts/web.sh). The desktop program draws the icons.
WEB_BUILD ?= build/web
web-icon-program: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target ufocat -j $(JOBS)

web: web-icon-program
	UFOCAT_PROGRAM=$(BUILD)/ufocat bash scripts/web.sh $(WEB_BUILD)

# The page in headless Chromium through Playwright (scripts/web-test.sh).
test-web: web-icon-program
	UFOCAT_PROGRAM=$(BUILD)/ufocat bash scripts/web-test.sh $(WEB_BUILD)

# The browser version's figures: bytes and time to the menu on a slow link, Lighthouse's scores.
measure-web: web
	bash scripts/web-measure.sh $(WEB_BUILD)

.PHONY: web test-web web-icon-program measure-web

# Proof under load and faults (scripts/soak/proof.py): 2,000 headless games with advert faults in
# the sanitizer build, 200 runs killed at random moments, and the resident memory of 500 games in
# one launch. SOAK_JOBS programs run at once. The soak also plays on a full disk, with an unusable
# journal and at the top of the balance; the kill runs also race a second launch on the folder
# and damage the store's index, FAULT_ROUNDS times each.
SOAK_JOBS ?= 2
SOAK_GAMES ?= 2000
KILLS ?= 200
FAULT_ROUNDS ?= 20
PROOF = python3 scripts/soak/proof.py
soak: build-asan
	$(PROOF) soak --ufocat $(ASAN_BUILD)/ufocat --report $(ASAN_BUILD)/tests/proof/proof_store_report \
	  --games $(SOAK_GAMES) --jobs $(SOAK_JOBS) --work $(ASAN_BUILD)/soak
	$(PROOF) faults --ufocat $(ASAN_BUILD)/ufocat --report $(ASAN_BUILD)/tests/proof/proof_store_report \
	  --cases disk-full,journal,overflow --rounds $(FAULT_ROUNDS) --jobs $(SOAK_JOBS) --work $(ASAN_BUILD)/soak-faults

soak-short: build-asan
	$(PROOF) soak --ufocat $(ASAN_BUILD)/ufocat --report $(ASAN_BUILD)/tests/proof/proof_store_report \
	  --games 50 --games-per-launch 25 --launches-per-chain 1 --jobs $(SOAK_JOBS) --work $(ASAN_BUILD)/soak-short

killtest: build
	$(PROOF) kill --ufocat $(BUILD)/ufocat --report $(BUILD)/tests/proof/proof_store_report \
	  --kills $(KILLS) --jobs $(SOAK_JOBS) --work $(BUILD)/killtest
	$(PROOF) faults --ufocat $(BUILD)/ufocat --report $(BUILD)/tests/proof/proof_store_report \
	  --cases lock,salvage --rounds $(FAULT_ROUNDS) --jobs $(SOAK_JOBS) --work $(BUILD)/killtest-faults

memtest: build
	$(PROOF) memory --ufocat $(BUILD)/ufocat --games 500 --early 10 --work $(BUILD)/memtest

.PHONY: soak soak-short killtest memtest

# The game's window side by side with the floor program (../shared/bench/glfloor.c, built into
# the build folder, never copied here), as ratios: scripts/bench/window.py. Minutes, not seconds.
FLOOR_SRC ?= $(firstword $(wildcard ../shared/bench/glfloor.c ../../shared/bench/glfloor.c))
BENCH_ROUNDS ?= 3
bench-window: build
	cc -O2 -o $(BUILD)/glfloor $(FLOOR_SRC) -lSDL2 -lepoxy
	xvfb-run -a -s "-screen 0 2048x2048x24" python3 scripts/bench/window.py --game $(BUILD)/bench/ufocat_window_bench \
	  --floor $(BUILD)/glfloor --rounds $(BENCH_ROUNDS)

.PHONY: bench-window
