# Tilvaro, for developers: `make play` builds the game alone and starts it, `make test`
# builds everything and runs the whole suite headless. Both first install, with
# apt-get, whatever Debian packages are missing. ./play and ./check call them.

BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX   ?= /usr/local
DESTDIR  ?=

.PHONY: all deps build game play run install deb icons test bench screenshots pictures fuzz asan tidy clean

all: build

deps:
	@sh scripts/deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# The game alone, without the tests and the benchmarks.
game: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target tilvaro -j $(JOBS) -- --no-print-directory

play run: game
	@$(BUILD)/src/tilvaro

# `make install PREFIX=~/.local` installs for you alone; for all users, prefer the package.
install: game
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# The Debian package $(BUILD)/tilvaro_1.0_amd64.deb.
deb: game
	cd $(BUILD) && cpack -G DEB

# Draws the menu icons again from their generator (for maintainers; needs librsvg2-bin).
icons:
	@sh scripts/deps.sh librsvg2-bin
	sh packaging/icons/make-icons.sh

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Start-up, memory, wake-ups and a click, side by side with sgt-puzzles' fifteen
# where it can be installed, and the clock against real time: about 4 minutes.
bench: build
	@sh scripts/deps.sh sgt-puzzles || echo "bench: sgt-puzzles could not be installed: absolute figures only"
	python3 bench/run.py --build $(BUILD)

# Every window at its size, then again as a screen at twice the density shows it.
screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/screenshots $(BUILD)/screenshots
	QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 $(BUILD)/tests/screenshots $(BUILD)/screenshots/x2

# Draws the dialogs' background and the logo again, into resources/.
pictures: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target makepictures -j $(JOBS) -- --no-print-directory
	$(BUILD)/src/makepictures resources

fuzz:
	@sh scripts/deps.sh clang libclang-rt-dev
	cmake -S . -B build-fuzz -DTILVARO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz --target rankfile_fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	build-fuzz/fuzz/rankfile_fuzz -max_total_time=$${FUZZ_SECONDS:-60} -artifact_prefix=build-fuzz/ \
		build-fuzz/corpus tests/data/rankfiles

# The tests built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan:
# any report, a leak included, fails them. The display and install tests check the
# program from outside and are left to `make test`.
ASAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS="$(ASAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build build-asan -j $(JOBS) -- --no-print-directory
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --test-dir build-asan -LE 'display|install' --output-on-failure -j $(JOBS)

# clang-tidy over src/ with the checks in .clang-tidy; any finding fails it.
tidy: deps
	@sh scripts/deps.sh clang-tidy
	cmake -S . -B $(BUILD) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target tilvaro_core_autogen -j $(JOBS) -- --no-print-directory
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '^$(CURDIR)/src/'

clean:
	rm -rf $(BUILD) build-fuzz build-asan
