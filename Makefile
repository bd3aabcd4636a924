# The two commands of the README: `make run` and `make test`.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD = build/$(PRESET)

.PHONY: deps configure build run test asan sheet bench fuzz soak web serve bench-web bench-saves test-kills \
	a11y-orca install package package-check fresh-debian clean

# The Debian packages (and npm packages) of DEPS, the desktop set unless a target asks for more.
deps:
	@tools/install-deps.sh $(DEPS)

configure: deps
	@cmake --preset $(PRESET) -DTESELAS_WERROR=$(if $(CI),ON,OFF) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game: the tests and benchmarks wait for make build or make test.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target teselas
	$(BUILD)/teselas

# The release suite also builds the browser site and plays it in headless Chromium (WEB=0: not).
WEB ?= 1
# Both package sets before anything is built, so a password is asked at most once.
test: DEPS = desktop $(if $(filter release,$(PRESET)),$(if $(filter 1,$(WEB)),web))
test: build $(if $(filter release,$(PRESET)),$(if $(filter 1,$(WEB)),web))
	ctest --preset $(PRESET) -j $(JOBS)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

sheet: build
	tools/level-sheet.sh $(BUILD)/teselas sheet

bench: build
	tools/bench.sh $(BUILD)

# libFuzzer over niveles.ini for FUZZ_SECONDS; new inputs it finds stay in build/fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz -DTESELAS_WERROR=$(if $(CI),ON,OFF) >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@mkdir -p build/fuzz/corpus
	build/fuzz/teselas_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=build/fuzz/ \
	  build/fuzz/corpus fuzz/corpus

# The random-input soak for SOAK_EVENTS events from SOAK_SEED (a new seed each run unless given).
SOAK_EVENTS ?= 200000
soak: build
	TESELAS_SOAK_EVENTS=$(SOAK_EVENTS) TESELAS_SOAK_SEED=$(SOAK_SEED) \
	  $(BUILD)/teselas_tests --gtest_filter='Soak.*' --gtest_brief=1

# The browser build: the site in build/web/site/, served on this machine (HOST=0.0.0.0 for a phone
# on the same network).
PORT ?= 8080
HOST ?= 127.0.0.1

web:
	@tools/install-deps.sh web
	@cmake --preset web -DTESELAS_WERROR=$(if $(CI),ON,OFF) >/dev/null
	@cmake --build --preset web -j $(JOBS)

serve: web
	@node tools/web/serve.mjs --root build/web/site --host "$(HOST)" --port "$(PORT)"

bench-web: web
	@node tests/web/bench.mjs build/web/site

# The site played by ear with Orca on a virtual display (not part of make test: it installs Orca,
# speech-dispatcher and their bus, and takes about a minute).
a11y-orca: web
	@tools/a11y-orca.sh build/web/site

# One save's time to disk in Chromium, IndexedDB against the origin-private file system.
bench-saves: web
	@node tests/web/save-bench.mjs

# The browser killed 20 times, 0 to 15 s after the last of a few solves (slow: some 8 minutes).
test-kills: web
	TESELAS_KILLS=full node tests/web/saves.test.mjs

# Installing on a Linux desktop: PREFIX (/usr/local) and DESTDIR as usual; the program goes to bin/,
# or games/ when PREFIX is /usr. make package: the Debian package in $(BUILD)/package/, checked by
# lintian; make package-check: that package installed into a clean Debian 12 root and started there.
PREFIX ?= /usr/local
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target teselas teselas_desktop
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: configure
	@tools/install-deps.sh package
	@cmake --build $(BUILD) -j $(JOBS) --target teselas teselas_desktop
	@rm -rf $(BUILD)/package
	@cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/package/*.deb

package-check: package
	tools/package-check.sh $(BUILD)/package/*.deb $(BUILD)/package-check

# The two commands on a fresh Debian 12 root made by debootstrap (slow; needs root): see the script.
fresh-debian:
	tools/fresh-debian.sh $(CASES)

clean:
	rm -rf build
