# The two commands of the README: `make run` and `make test` (and `make bench`).
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/scrivona

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 600

bench: build
	$(BUILD)/bin/scrivona-bench

clean:
	rm -rf $(BUILD)
