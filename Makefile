# The two commands of the README: `make run` and `make test`.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD = build/$(PRESET)

.PHONY: deps build run test asan sheet bench web serve clean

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

# The browser build: the site in build/web/site/, served on this machine (HOST=0.0.0.0 for a phone
# on the same network).
PORT ?= 8080
HOST ?= 127.0.0.1

web:
	@tools/install-deps.sh web
	@cmake --preset web -DTESELAS_WERROR=$(if $(CI),ON,OFF) >/dev/null
	@cmake --build --preset web -j $(JOBS)

serve: web
	@echo "Teselas at http://$(HOST):$(PORT)/"
	cd build/web/site && /usr/bin/python3 -m http.server --bind "$(HOST)" "$(PORT)"

clean:
	rm -rf build
