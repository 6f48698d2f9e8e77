# The two commands of the README: `make run` plays, `make test` tests. Both set the machine up first.
.PHONY: all deps configure run test bench asan fuzz soak screenshots clean

ARGS ?=

all: deps configure
	cmake --build --preset release

deps:
	scripts/install-deps

configure: deps
	@test -f build/build.ninja || cmake --preset release

run: deps all
	./build/numroll $(ARGS)

test: deps all
	ctest --preset release

bench: deps all
	@for b in build/bench_*; do echo "== $$b"; $$b; done

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# 1,000 autoplayed levels in one process; peak RSS after 100 and after 1,000 must stay within 10 %.
soak: deps all
	scripts/soak build/numroll

# docs/screens/*.png: every main-mode screen from the real window build, under Xvfb.
screenshots: deps all
	scripts/screenshots build/numroll

# The balancing report: the bot over 1,000 levels for each of 3 seeds, plots in build/balance/index.html.
balance: deps all
	tools/balance --levels 1000 --seeds 3 --out build/balance

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz --target fuzz_all
	@for f in build-fuzz/fuzz_*; do echo "== $$f"; $$f -max_total_time=60 || exit 1; done

clean:
	rm -rf build build-asan build-fuzz
