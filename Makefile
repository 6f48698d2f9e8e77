# The two commands of the README: `make run` plays, `make test` tests. Both set the machine up first.
.PHONY: all deps profile configure run test bench asan fuzz crashtest soak screenshots clean web web-deps serve-web test-web

ARGS ?=
# make fuzz: seconds per target, and which targets (a shell pattern of their names).
FUZZ_S ?= 60
FUZZ_ONLY ?= fuzz_*
# make crashtest: how many times the autoplaying game is killed.
KILLS ?= 100

all: deps configure
	cmake --build --preset release

deps:
	scripts/install-deps

# The optimised build is guided by a profile of the bot playing (scripts/train-profile), made once
# before the first build. A new profile guides only what is compiled after it (objects do not depend
# on it; results never do): `make clean` and `make` to have it guide everything.
profile: deps
	@test -f build-train/profile/complete || scripts/train-profile

configure: deps profile
	@test -f build/build.ninja || cmake --preset release

run: deps all
	./build/numroll $(ARGS)

test: deps all
	ctest --preset release
	@# The browser test joins in where the web libraries are already built (scripts/install-web-deps).
	@if scripts/install-web-deps --check; then $(MAKE) --no-print-directory test-web; \
	  else echo "make test: no web libraries cached; the browser test is skipped (see README: the web build)"; fi

bench: deps all
	@for b in build/bench_*; do echo "== $$b"; $$b; done

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# 1,000 autoplayed levels in one process; peak RSS after 100 and after 1,000 must stay within 10 %,
# and under 40 MB (LIMIT_MB).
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
	@# Each target first replays its kept regression inputs and its corpus, then fuzzes; a crash
	@# leaves its input under build-fuzz/artifacts/.
	@mkdir -p build-fuzz/artifacts
	@for f in build-fuzz/$(FUZZ_ONLY); do n=$$(basename $$f); echo "== $$n"; mkdir -p build-fuzz/corpus/$$n; \
	  $$f -max_total_time=$(FUZZ_S) -artifact_prefix=build-fuzz/artifacts/$$n- build-fuzz/corpus/$$n \
	    $$(test -d fuzz/regressions/$$n && echo fuzz/regressions/$$n) || exit 1; done

crashtest: all
	scripts/crashtest --kills $(KILLS)

# The browser build in build-web/ (numroll.html, .js, .wasm, .data), with Debian's emscripten and
# the libraries scripts/install-web-deps built from Debian's sources.
WEB_CACHE ?= $(or $(NUMROLL_WEB_CACHE),$(HOME)/.cache/numroll-web)
web-deps:
	scripts/install-web-deps

web: web-deps
	@test -f build-web/build.ninja || NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DNUMROLL_WEB_PREFIX=$(WEB_CACHE)/prefix
	NODE_PATH=/usr/share/nodejs cmake --build build-web --target numroll

serve-web: web
	/usr/bin/python3 web/serve.py build-web

test-web: web
	/usr/bin/python3 web/test_web.py build-web

clean:
	rm -rf build build-train build-asan build-fuzz build-web
