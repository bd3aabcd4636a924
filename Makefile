# The two commands of the README: `make run` and `make test`.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD = build/$(PRESET)

.PHONY: deps build run test asan sheet bench clean

deps:
	@tools/install-deps.sh

build: deps
	@cmake --preset $(PRESET) -DTESELAS_WERROR=$(if $(CI),ON,OFF) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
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
