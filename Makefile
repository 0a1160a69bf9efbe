# Tilvaro, for developers: `make play` builds the game alone and starts it, `make test`
# builds everything and runs the whole suite headless. Each target first installs,
# with apt-get, whatever Debian packages of its sets are missing (scripts/deps.sh:
# run, deb, test, autopkgtest, bench, fuzz, tidy, icons, distro, sbuild). ./play and ./check call them.

# The toolkit's tools (moc, uic, lrelease) warn at every run under a locale whose
# character set is not UTF-8, LANG unset included (a container, su -): the build
# runs in C.UTF-8 there.
ifneq ($(shell locale charmap 2>/dev/null),UTF-8)
export LC_ALL := C.UTF-8
endif

BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX   ?= /usr/local
DESTDIR  ?=

.PHONY: all deps build game play run install uninstall deb orig sbuild autopkgtest distro-check icons test bench screenshots pictures fuzz asan tidy clean

all: build

DEPS := @sh scripts/deps.sh

deps:
	$(DEPS) run

# The game alone needs no test tool, so a build folder made for it leaves the
# tests out; the first target that builds the tests turns them on. CMake's report
# of what it found is left out; its warnings and errors are not.
CONFIGURE := cmake --log-level=NOTICE -S . -B $(BUILD)
define configure_game
	@test -f $(BUILD)/CMakeCache.txt || $(CONFIGURE) -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
endef

build:
	$(DEPS) run deb test
	@grep -qsx 'BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt || $(CONFIGURE) -DBUILD_TESTING=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# The game alone, without the tests and the benchmarks. What is built is shown;
# the lines of steps that had nothing to do are not, so that a build with
# nothing to do says nothing. At a terminal make tells CMake so (MAKE_TERMOUT),
# even through this pipe, and CMake colours some of those lines.
NOTHING_DONE := sed -u -E "/^\[ *[0-9]+%\] (\x1b\[[0-9;]*m)*(Built target|Automatic MOC and UIC for target) /d"
game: deps
	$(configure_game)
	@bash -o pipefail -c 'cmake --build $(BUILD) --target tilvaro -j $(JOBS) -- --no-print-directory | $(NOTHING_DONE)'

play run: game
	@$(BUILD)/src/tilvaro

# `make install PREFIX=~/.local` installs for you alone; for all users, prefer the
# package. The lists of the files it installed and of the folders it made are
# kept for `make uninstall` (any later `cmake --install`, the install tests'
# included, writes install_manifest.txt anew).
install: game
	@DESTDIR="$(DESTDIR)" sh scripts/install.sh $(BUILD) "$(PREFIX)" $(BUILD)

# Removes what the last `make install` from this build folder installed, and the
# folders it made where they are left empty.
uninstall:
	@test -f $(BUILD)/installed-files.txt || { echo "uninstall: no $(BUILD)/installed-files.txt: nothing was installed from $(BUILD) by make install" >&2; exit 1; }
	@sh scripts/uninstall.sh $(BUILD)/installed-files.txt $(BUILD)/installed-folders.txt
	@rm -f $(BUILD)/installed-files.txt $(BUILD)/installed-folders.txt

# The Debian packages, source and binary (the game and its -dbgsym), built by
# dpkg-buildpackage from a copy of the sources: $(BUILD)/deb/tilvaro_1.00-1_amd64.deb
# and the rest, with the .changes and the build log, in $(BUILD)/deb/. The
# package's build runs the Qt Test programs; DEB_BUILD_OPTIONS=nocheck skips them.
deb:
	$(DEPS) run deb
	@JOBS=$(JOBS) sh scripts/deb.sh $(BUILD)/deb

# The release's upstream tarball, ../tilvaro_1.00.orig.tar.xz, from its tag v1.00
# (from HEAD's tree, said so, while the tag does not exist).
orig:
	$(DEPS) deb
	@sh scripts/orig.sh

# The source package built by sbuild in clean chroots of bookworm, trixie and
# unstable (DISTS), with each release's lintian, piuparts on bookworm and the
# autopkgtests: $(BUILD)/sbuild/<release>/. As root; see scripts/sbuild-check.sh.
DISTS ?= bookworm trixie unstable
sbuild:
	$(DEPS) run deb sbuild
	@JOBS=$(JOBS) sh scripts/sbuild-check.sh $(BUILD)/sbuild $(DISTS)

# The installed package tested as Debian tests it (debian/tests), on this machine:
# autopkgtest installs the package and what the tests need system-wide, so this
# is for a machine that may be changed (CI runs it as root on a throw-away one).
autopkgtest: deb
	$(DEPS) autopkgtest
	autopkgtest $(BUILD)/deb/tilvaro_*.changes -- null

# ./check on another Debian release (DIST: trixie, sid, bookworm...) as on a fresh
# machine: a minimal root made by debootstrap from this machine's apt mirror, with
# the last commit cloned into it; as root, for debootstrap and the namespaces.
# DISTRO_ROOT=DIR keeps the root in DIR (and uses one left there before).
DIST ?= trixie
distro-check:
	$(DEPS) distro
	@sh scripts/distro-check.sh $(DIST)

# Draws the menu icons again from their generator, for maintainers.
icons:
	$(DEPS) icons
	sh packaging/icons/make-icons.sh

# What this system cannot run (a display case that needs a namespace the kernel
# refuses, a Qt Test function that needs a tool not installed) is reported as
# skipped, each with why, under ctest's summary. The time of a run that passed is
# kept, with JOBS and the cores, for the check of the README's figures.
test: build
	@started=$$(date +%s); QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); status=$$?; \
		[ $$status -ne 0 ] || echo "$$(($$(date +%s) - started)) $(JOBS) $$(nproc)" >$(BUILD)/suite-time.txt; \
		grep -h '^SKIP ' $(BUILD)/Testing/Temporary/LastTest.log 2>/dev/null | sed 's/^/skipped: /'; exit $$status

# Start-up, memory, wake-ups and a click, side by side with sgt-puzzles' fifteen
# where it can be installed, and the clock against real time: about 4 minutes.
bench: build
	$(DEPS) bench || echo "bench: sgt-puzzles could not be installed: absolute figures only"
	python3 bench/run.py --build $(BUILD)

# Every window at its size, then again as a screen at twice the density shows it.
screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/screenshots $(BUILD)/screenshots
	QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 $(BUILD)/tests/screenshots $(BUILD)/screenshots/x2

# Draws the dialogs' background and the logo again, into resources/.
pictures: deps
	$(configure_game)
	cmake --build $(BUILD) --target makepictures -j $(JOBS) -- --no-print-directory
	$(BUILD)/src/makepictures resources

fuzz:
	$(DEPS) run fuzz
	cmake -S . -B build-fuzz -DTILVARO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz --target rankfile_fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	build-fuzz/fuzz/rankfile_fuzz -max_total_time=$${FUZZ_SECONDS:-60} -artifact_prefix=build-fuzz/ \
		build-fuzz/corpus tests/data/rankfiles

# The tests built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan,
# and with the standard library's own checks (an empty optional dereferenced, an index
# out of range): any report, a leak included, fails them. The display and install tests check the
# program from outside and are left to `make test`, as is the set-up script's test.
ASAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS
asan:
	$(DEPS) run deb test
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS="$(ASAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build build-asan -j $(JOBS) -- --no-print-directory
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --test-dir build-asan -LE 'display|install|scripts' --output-on-failure -j $(JOBS)

# clang-tidy over src/ with the checks in .clang-tidy; any finding fails it. Only
# the findings are shown, then one line with the result.
tidy:
	$(DEPS) run tidy
	$(configure_game)
	@$(CONFIGURE) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@cmake --build $(BUILD) --target tilvaro_windows_autogen -j $(JOBS) -- --no-print-directory >/dev/null
	@sh scripts/tidy.sh $(BUILD) $(JOBS) '^$(CURDIR)/src/'

clean:
	rm -rf $(BUILD) build-fuzz build-asan
