# The two commands a newcomer needs: `make run` and `make test`.
BUILD_DIR := build
FUZZ_DIR := build-fuzz
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test run bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh build

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
	@cd $(BUILD_DIR) && ./linewright

bench: build
	@bash scripts/install-deps.sh build bench
	@bash bench/run-all.sh $(BUILD_DIR)

fuzz:
	@bash scripts/install-deps.sh build fuzz
	@CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLNW_FUZZ=ON -DLNW_BUILD_GUI=OFF -DLNW_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target parse_transform_fuzzer
	@echo "Fuzzer built: $(FUZZ_DIR)/parse_transform_fuzzer (run: scripts/run-fuzzer.sh)"

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
