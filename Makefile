# The two commands of the README: `make run` and `make test`.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD = build/$(PRESET)

.PHONY: deps configure build run test asan sheet bench clean

deps:
	@tools/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) -DTESELAS_WERROR=$(if $(CI),ON,OFF) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game: the tests and benchmarks wait for make build or make test.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target teselas
	$(BUILD)/teselas

test: build
	ctest --preset $(PRESET) -j $(JOBS)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

sheet: build
	tools/level-sheet.sh $(BUILD)/teselas sheet

bench: build
	tools/bench.sh $(BUILD)

clean:
	rm -rf build
